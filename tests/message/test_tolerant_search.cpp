// The tolerant search: which candidate blocks it proposes for mail text the
// block search cannot use, within which bounds, and how mail sources are
// decoded; then, through the installed engine, real messages damaged the way
// mail programs damage them.
#include "BlockFinder.h"
#include "MessagePipeline.h"
#include "SharedPipelineTest.h"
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
    EXPECT_LE(total, TolerantSymbolBudget(huge.size()) + 2 * kMaxTolerantCandidates);

    // A long run copied onto line after line offers what one copy offers.
    const QString run = QString::fromLatin1(shapedBlock({4000}, 7)).trimmed();
    QString copies;
    for (int i = 0; i < 2000; ++i) copies += run + u"\r\n"_s;
    EXPECT_EQ(TolerantSearch(copies).Candidates(), TolerantSearch(run).Candidates());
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

TEST(MailSource, APartEndsAtItsBoundaryAmongThousands) {
    QString declarations;
    for (int b = 0; b < 5000; ++b) declarations += u"Content-Type: multipart/mixed; boundary=\"=_%1\"\r\n"_s.arg(b);
    const QString part = u"\r\n--=_4711\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"_s;
    // A word that only begins with a boundary is text; the boundary itself
    // may have blanks behind it.
    const QString source = declarations + part + u"caf=C3=A9\r\n--=_47110 stays\r\n--=_12 \r\nnot=20decoded\r\n"_s;
    EXPECT_EQ(DecodeMailSource(source).toStdString(),
              (declarations + part + u"caf\u00E9\r\n--=_47110 stays\r\n--=_12 \r\nnot=20decoded\r\n"_s).toStdString());
}

}  // namespace

namespace {

const QString kKey = u"Correct Horse Battery Staple"_s;
const QString kOtherKey = u"an entirely different key"_s;
const QString kText = u"Meet me at the old harbour at six.\r\n\tBring the charts, and the brass lamp."_s;

class TolerantDecryptTest : public SharedPipelineTest {
protected:
    static QString encrypt(const QString &text, const QString &key = kKey) { return encryptWith(text, key); }

    static DecryptOutcome decrypt(const QString &clipboard, bool tolerant, const QString &key = kKey) {
        pipeline().setTolerantSearch(tolerant);
        DecryptOutcome outcome = pipeline().DecryptMessage(clipboard, key);
        pipeline().setTolerantSearch(true);
        return outcome;
    }

};

QStringList linesOf(const QString &message) { return message.chopped(2).split(kCrLf); }

// The lines of message, each with prefix in front and lineEnd behind.
QString relined(const QString &message, const QString &prefix, const QString &lineEnd) {
    QString out;
    for (const QString &line : linesOf(message)) out += prefix + line + lineEnd;
    return out;
}

// Every tenth character of each line followed by mark.
QString sprinkled(const QString &message, const QString &mark) {
    QString out;
    for (const QString &line : linesOf(message)) {
        for (qsizetype i = 0; i < line.size(); ++i) out += (i % 10 == 9 ? line[i] + mark : QString(line[i]));
        out += kCrLf;
    }
    return out;
}

// Quoted-printable of text's UTF-8, lines broken softly at 76 characters.
QString quotedPrintable(const QString &text) {
    QString out;
    qsizetype column = 0;
    for (const char byte : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(byte);
        QString piece = (b >= 33 && b <= 126 && b != '=') || b == ' '
                            ? QString(QLatin1Char(byte))
                            : u"=%1"_s.arg(b, 2, 16, QLatin1Char('0')).toUpper();
        if (column + piece.size() > 75) {
            out += u"=\r\n"_s;
            column = 0;
        }
        out += piece;
        column += piece.size();
    }
    return out;
}

QString base64Lines(const QString &text) {
    const QString encoded = QString::fromLatin1(text.toUtf8().toBase64());
    QString out;
    for (qsizetype i = 0; i < encoded.size(); i += 76) out += encoded.mid(i, 76) + kCrLf;
    return out;
}

QString mailSource(const QString &encoding, const QString &body) {
    return u"From: Ann <ann@example.org>\r\nTo: Tom <tom@example.org>\r\nSubject: the figures\r\n"_s
           u"MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"=_b7\"\r\n\r\n"_s
           u"--=_b7\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "_s +
           encoding + u"\r\n\r\n"_s + body + u"\r\n--=_b7--\r\n"_s;
}

void expectSameNotice(const MessageNotice &a, const MessageNotice &b) {
    EXPECT_EQ(a.textEntry, b.textEntry);
    EXPECT_EQ(a.titleEntry, b.titleEntry);
    EXPECT_EQ(a.icon, b.icon);
    EXPECT_EQ(a.form, b.form);
    EXPECT_EQ(a.number, b.number);
}

// Real messages damaged as mail programs damage them. `tolerant` says whether
// the block search alone fails there, so that the recovery is owed to the
// tolerant search.
TEST_F(TolerantDecryptTest, DamagedMailStillDecryptsToTheSentText) {
    const QString m = encrypt(kText);
    const QString symbols = QString(m).remove(kCrLf);
    const QString other = encrypt(u"Not for you."_s, kOtherKey);
    struct Case {
        const char *name;
        QString clipboard;
        bool tolerant;
    };
    const Case cases[] = {
        {"undamaged, between paragraphs", u"Hi Tom,\r\n\r\n"_s + m + u"\r\nRegards, Ann\r\n"_s, false},
        {"quoted with \"> \"",
         u"On Monday, Ann wrote:\r\n> Hi Tom,\r\n>\r\n"_s + relined(m, u"> "_s, kCrLf) + u">\r\n> Ann\r\n"_s, true},
        {"quoted twice", u"Tom wrote:\r\n> Ann wrote:\r\n> >\r\n"_s + relined(m, u"> > "_s, kCrLf) + u"> >\r\n"_s, true},
        {"quoted with \">\" alone", u"Ann wrote:\r\n>\r\n"_s + relined(m, u">"_s, kCrLf), true},
        {"indented by a TAB", u"Here:\r\n\r\n"_s + relined(m, u"\t"_s, kCrLf), true},
        {"non-breaking spaces around the lines (HTML as text)",
         relined(m, u"\u00A0\u00A0"_s, u"\u00A0\r\n"_s), true},
        {"blanks behind every line", relined(m, QString(), u"  \r\n"_s), true},
        {"soft hyphens inside the lines", sprinkled(m, u"\u00AD"_s), true},
        {"zero-width spaces and a byte-order mark", u"\uFEFF"_s + sprinkled(m, u"\u200B"_s), true},
        {"LF CR line ends", u"Hi,\n\r\n\r"_s + relined(m, QString(), u"\n\r"_s) + u"\n\rAnn"_s, true},
        {"CR CR LF line ends", u"Hi,\r\r\n\r\r\n"_s + relined(m, QString(), u"\r\r\n"_s) + u"\r\r\nAnn"_s, true},
        {"lone CR line ends", u"Hi,\r\r"_s + relined(m, QString(), u"\r"_s) + u"\rAnn"_s, false},
        {"double-spaced lines", u"Hi,\r\n\r\n"_s + relined(m, QString(), u"\r\n\r\n"_s) + u"Ann\r\n"_s, true},
        {"line breaks turned into spaces",
         u"Hi Tom,\r\nhere it is:\r\n"_s + linesOf(m).join(u' ') + u"\r\nRegards\r\n"_s, true},
        {"line breaks lost inside a line of prose", u"Here it is: "_s + symbols + u" Regards, Ann"_s, true},
        {"every line end removed, words glued on both sides",
         u"Hi Tom,Talk to you soon."_s + symbols + u"RegardsAnn"_s, true},
        {"signature directly below", m + u"Regards\r\nAnn\r\n"_s, true},
        {"short lines directly above", u"Best wishes\r\nRegards\r\nTom\r\n"_s + m, true},
        {"second of two messages, the first for another key", other + kCrLf + m, true},
        {"mail source, quoted-printable",
         mailSource(u"quoted-printable"_s, quotedPrintable(u"\u00A0Hi Tom, here it is: "_s + symbols + u" Ann"_s)), true},
        {"mail source, base64",
         mailSource(u"base64"_s, base64Lines(u"Hi Tom,\r\n\r\n"_s + m + u"Ann\r\n"_s)), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DecryptOutcome outcome = decrypt(c.clipboard, true);
        ASSERT_TRUE(outcome.succeeded) << outcome.notice.textEntry;
        EXPECT_EQ(outcome.text, kText);
        EXPECT_EQ(outcome.notice.textEntry, entries::kDecrypted);
        EXPECT_EQ(outcome.recoveredTolerantly, c.tolerant);
        EXPECT_EQ(decrypt(c.clipboard, false).succeeded, !c.tolerant);
        if (c.tolerant) {
            EXPECT_EQ(outcome.recoveryNotice.textEntry, entries::kRecoveredTolerantly);
            EXPECT_EQ(outcome.recoveryNotice.titleEntry, entries::kDecryptTitle);
            EXPECT_EQ(outcome.recoveryNotice.icon, NoticeIcon::Information);
        } else {
            EXPECT_TRUE(outcome.recoveryNotice.isEmpty());
        }
    }
}

// SMTP doubles a full stop that begins a line; a message has such a line
// now and then, so take the first text whose message does. The texts differ in
// length, as the line lengths and the header are drawn from it.
TEST_F(TolerantDecryptTest, DotStuffingIsUndone) {
    QString text;
    QString m;
    for (int i = 0; i < 400 && !m.contains(u"\r\n."_s); ++i) {
        text = u"Dot"_s + QString(i, u'.');
        m = encrypt(text);
    }
    ASSERT_TRUE(m.contains(u"\r\n."_s));
    const QString stuffed = u"Hi,\r\n\r\n"_s + QString(m).replace(u"\r\n."_s, u"\r\n.."_s) + u"\r\n.\r\n"_s;
    const DecryptOutcome outcome = decrypt(stuffed, true);
    ASSERT_TRUE(outcome.succeeded) << outcome.notice.textEntry;
    EXPECT_EQ(outcome.text, text);
    EXPECT_TRUE(outcome.recoveredTolerantly);
}

// What must not decrypt still fails, and with exactly the message the block
// search on its own leads to.
TEST_F(TolerantDecryptTest, WhatCannotBeReadFailsAsBefore) {
    // Letters that hardly compress: the enciphered body then spans most of the
    // message, and the symbols changed below lie in it rather than in the
    // header's filler, which deciphering never reads.
    QString text;
    for (std::uint32_t state = 1; text.size() < 1500;) {
        state = state * 1664525u + 1013904223u;
        text += QChar(u'a' + (state >> 24) % 26);
    }
    const QString m = encrypt(text);
    const QString quoted = relined(m, u"> "_s, kCrLf);
    QString changed = quoted;
    qsizetype at = changed.size() * 3 / 4;
    while (!IsMessageSymbol(changed[at].unicode())) ++at;
    changed[at] = changed[at] == u'A' ? u'B' : u'A';
    QStringList shortened = linesOf(quoted);
    shortened.removeAt(3);
    const QString otherA = encrypt(u"First, not for you."_s, kOtherKey);
    const QString otherB = encrypt(u"Second, not for you either."_s, u"yet another key of ours"_s);
    struct Case {
        const char *name;
        QString clipboard;
        QString key;
    };
    const Case cases[] = {
        {"a symbol changed", changed, kKey},
        {"a line lost", shortened.join(kCrLf), kKey},
        {"wrong key", m, kOtherKey},
        {"wrong key, quoted", quoted, kOtherKey},
        {"two messages, none for this key", otherA + u"\r\nand\r\n\r\n"_s + relined(otherB, u"> "_s, kCrLf), kKey},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DecryptOutcome plain = decrypt(c.clipboard, false, c.key);
        const DecryptOutcome outcome = decrypt(c.clipboard, true, c.key);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_FALSE(outcome.textRead);
        EXPECT_FALSE(outcome.recoveredTolerantly);
        EXPECT_TRUE(outcome.recoveryNotice.isEmpty());
        EXPECT_EQ(outcome.engineCode, plain.engineCode);
        expectSameNotice(outcome.notice, plain.notice);
    }
}

}  // namespace
