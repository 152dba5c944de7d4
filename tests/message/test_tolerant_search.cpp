// The tolerant search: which candidate blocks it proposes for mail text the
// block search cannot use, within which bounds, and how mail sources are
// decoded; then, through the installed engine, real messages damaged the way
// mail programs damage them.
#include "BlockFinder.h"
#include "TolerantSearch.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

using namespace tessaline;
using namespace Qt::StringLiterals;


namespace {

const QString kCrLf = u"\r\n"_s;

// Symbol lines shaped as the encoder writes them, each ended by CR LF.
QByteArray shapedBlock(std::initializer_list<int> lineLengths, std::uint32_t seed) {
    QByteArray block;
    std::uint32_t state = seed;
    for (int length : lineLengths) {
        for (int i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            block.append(strSymbols[(state >> 24) % strSymbols.size()]);
        }
        block.append("\r\n");
    }
    return block;
}

const QByteArray &fakeMessage() {
    static const QByteArray block = shapedBlock({56, 44, 52, 48, 56, 56, 44, 48, 28}, 7);
    return block;
}

QByteArray symbolsOf(const QByteArray &block) {
    QByteArray s;
    for (const char c : block)
        if (c != '\r' && c != '\n') s.append(c);
    return s;
}

// Every line of the block with prefix in front.
QString prefixed(const QByteArray &block, const QString &prefix) {
    QString out;
    for (const QByteArray &line : block.split('\n'))
        if (!line.isEmpty()) out += prefix + QString::fromLatin1(line.chopped(1)) + kCrLf;
    return out;
}

TEST(TolerantCandidates, QuotedReplyGivesTheBlockFirstAndExactly) {
    const QString mail = u"On Monday, Ann wrote:\r\n> Regards\r\n> "_s +
                         prefixed(fakeMessage(), u"> > "_s).mid(2) + u"> Tom\r\n>\r\n> Thanks, bye.\r\n"_s;
    const QList<QByteArray> candidates = TolerantSearch(mail).Candidates();
    ASSERT_FALSE(candidates.isEmpty());
    EXPECT_EQ(candidates.first(), fakeMessage());
}

// The shapes of every candidate, on a text holding blocks, prose, symbol
// words and glued runs: lines of symbols only, a whole number of groups, at
// least a message's worth, and never the same symbols twice.
TEST(TolerantCandidates, EveryCandidateIsPlausibleAndNew) {
    const QByteArray other = shapedBlock({48, 48, 52, 56, 44, 56, 52, 20}, 9);
    QString mail = u"Regards\r\nTom\r\n"_s + QString::fromLatin1(fakeMessage()) + u"Talk to you soon.\r\n\r\n"_s;
    mail += u"soon."_s + QString::fromLatin1(symbolsOf(other)) + u"Regards\r\n\r\n"_s;
    mail += QString::fromLatin1(symbolsOf(fakeMessage())).replace(u'A', u' ');
    const QList<QByteArray> candidates = TolerantSearch(mail).Candidates();
    ASSERT_GT(candidates.size(), 3);
    QList<QByteArray> seen;
    for (const QByteArray &block : candidates) {
        const QByteArray symbols = symbolsOf(block);
        EXPECT_TRUE(block.endsWith("\r\n"));
        EXPECT_FALSE(block.contains("\r\n\r\n"));
        for (const char c : symbols) ASSERT_TRUE(IsMessageSymbol(static_cast<unsigned char>(c)));
        EXPECT_EQ(symbols.size() % 4, 0);
        EXPECT_GE(symbols.size(), kMinMessageSymbols);
        EXPECT_FALSE(seen.contains(symbols));
        seen.append(symbols);
    }
    EXPECT_TRUE(seen.contains(symbolsOf(fakeMessage())));
    EXPECT_TRUE(seen.contains(symbolsOf(other)));
}

TEST(TolerantCandidates, TheBlockAlreadyTriedIsNotProposedAgain) {
    const QString mail = u"Regards\r\n"_s + QString::fromLatin1(fakeMessage());
    const TolerantSearch search(mail);
    int offered = 0;
    search.Propose(
        [&](const QByteArray &block) {
            EXPECT_NE(symbolsOf(block), symbolsOf(fakeMessage()));
            ++offered;
            return false;
        },
        fakeMessage());
    EXPECT_GT(offered, 0);
    // Accepting a candidate ends the search at once.
    offered = 0;
    EXPECT_TRUE(search.Propose([&](const QByteArray &) { return ++offered == 2; }));
    EXPECT_EQ(offered, 2);
}

TEST(TolerantCandidates, WorkStaysWithinTheBounds) {
    // Thousands of message-shaped blocks, each its own stretch.
    QString many;
    for (std::uint32_t i = 0; i < 3000; ++i)
        many += QString::fromLatin1(shapedBlock({56, 56, 56, 56, 56, 56, 56, 20}, i)) + u"--\r\n"_s;
    EXPECT_EQ(TolerantSearch(many).Candidates().size(), kMaxTolerantCandidates);

    // One run of symbols far longer than a message: no candidate may copy it
    // whole, and all of them together stay within the symbol budget.
    const QString huge = QString(kMaxCandidateSymbols + 40, u'x') + u" Regards"_s;
    qsizetype total = 0;
    int count = 0;
    TolerantSearch(huge).Propose([&](const QByteArray &block) {
        EXPECT_LE(block.size(), kMaxCandidateSymbols + 2);
        total += block.size();
        ++count;
        return false;
    });
    EXPECT_LE(count, kMaxTolerantCandidates);
    EXPECT_LE(total, kMaxTolerantSymbols + 2 * kMaxTolerantCandidates);
}

TEST(MailSource, EncodedTextPartsAreDecodedInPlace) {
    struct Case {
        const char *name;
        QString source;
        QString expected;
    };
    const QString head = u"From: ann@example.org\r\nMIME-Version: 1.0\r\n"_s
                         u"Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n--b1\r\n"_s;
    const Case cases[] = {
        {"quoted-printable, UTF-8",
         head + u"Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"_s
                u"=C2=A0=C2=A0ABCD=\r\nEFGH a=3Db caf=C3=A9 =\r\n\r\n--b1--\r\n"_s,
         head + u"Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"_s
                u"\u00A0\u00A0ABCDEFGH a=b caf\u00E9 \r\n--b1--\r\n"_s},
        {"quoted-printable, Latin-1",
         head + u"Content-Type: text/plain; charset=ISO-8859-1\r\nContent-Transfer-Encoding: Quoted-Printable\r\n\r\n"_s
                u"=A0caf=E9\r\n--b1--\r\n"_s,
         head + u"Content-Type: text/plain; charset=ISO-8859-1\r\nContent-Transfer-Encoding: Quoted-Printable\r\n\r\n"_s
                u"\u00A0caf\u00E9\r\n--b1--\r\n"_s},
        {"base64 text",
         head + u"Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\nSGVsbG8s\r\nIEFubg==\r\n--b1--\r\n"_s,
         head + u"Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\nHello, Ann\r\n--b1--\r\n"_s},
        {"base64 image stays",
         head + u"Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\nSGVsbG8s\r\n--b1--\r\n"_s,
         QString()},
        {"broken base64 stays",
         head + u"Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\nSGV=sbG8\r\n--b1--\r\n"_s,
         QString()},
        {"no transfer encoding", u"Content-Type: text/plain\r\n\r\n=C2=A0 SGVsbG8s\r\n"_s, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeMailSource(c.source).toStdString(), (c.expected.isNull() ? c.source : c.expected).toStdString());
    }
}

}  // namespace
