// The tolerant search through the installed engine: real messages damaged the
// way mail programs damage them. Its candidates and the decoding of mail
// sources are tested in the portable core's tests.
#include "BlockFinder.h"
#include "MessagePipeline.h"
#include "SharedPipelineTest.h"

#include <QStringList>

#include <gtest/gtest.h>


using namespace tessaline;
using namespace Qt::StringLiterals;

namespace {

const QString kCrLf = u"\r\n"_s;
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
