// The Encrypt and Decrypt buttons end to end, through the installed engine
// library: refusals, round trips, pasted mail, damaged or foreign messages,
// records made by other programs, and large texts that compress well.
#include "BlockFinder.h"
#include "KeyRules.h"
#include "MessagePipeline.h"
#include "MessageRecord.h"
#include "SharedPipelineTest.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

const QString kKey = QStringLiteral("Correct Horse Battery Staple");
const QString kCrLf = QStringLiteral("\r\n");

// Every test here uses the shared pipeline(). Any setting changed on it (tolerant search, line
// ends) is set back before the test ends, so later tests see the defaults.
class PipelineTest : public SharedPipelineTest {
protected:
    static QString encrypt(const QString &text, const QString &key = kKey) { return encryptWith(text, key); }

    // A message from any record, as another program might have made it.
    static QString messageFromRecord(const QByteArray &record, const QString &key = kKey) {
        // Enciphers raw record bytes through RunEngine, bypassing the pipeline's record building.
        // This lets malformed or foreign records be turned into real messages.
        QByteArray ciphertext;
        const int r = pipeline().RunEngine(record, ciphertext, EngineKey(key), true);
        EXPECT_GT(r, 0);
        // cob is given the ciphertext length but reads from a copy with five zero bytes to spare.
        // Its destination is twice the ciphertext plus 9,000 bytes.
        std::vector<unsigned char> source(static_cast<std::size_t>(ciphertext.size()) + 5);
        std::copy(ciphertext.begin(), ciphertext.end(), source.begin());
        std::vector<unsigned char> lines(static_cast<std::size_t>(ciphertext.size()) * 2 + 9000);
        const int n = pipeline().engineLibrary().exports().cob(
            source.data(), static_cast<std::uint32_t>(ciphertext.size()), lines.data(),
            static_cast<std::uint32_t>(lines.size()));
        EXPECT_GT(n, 0);
        // cob returns the number of line bytes written; only those become the Latin-1 message.
        return QString::fromLatin1(reinterpret_cast<const char *>(lines.data()), n);
    }

    // The record inside a message, read with the engine directly.
    static QByteArray recordOf(const QString &message, const QString &key = kKey) {
        // Reverses a message by hand. oi with mode 0 readies dcob, which turns lines into
        // ciphertext; oi with mode 1 and the ciphertext length c readies db, which yields the
        // record.
        const EngineExports &engine = pipeline().engineLibrary().exports();
        const QByteArray engineKey = EngineKey(key);
        const auto *keyBytes = reinterpret_cast<const unsigned char *>(engineKey.constData());
        QByteArray lines = message.toLatin1();
        std::vector<unsigned char> ciphertext(static_cast<std::size_t>(lines.size()));
        engine.oi(keyBytes, 0, 0);
        const int c = engine.dcob(reinterpret_cast<unsigned char *>(lines.data()),
                                  static_cast<std::uint32_t>(lines.size()), ciphertext.data(),
                                  static_cast<std::uint32_t>(ciphertext.size()));
        EXPECT_GT(c, 0);
        std::vector<unsigned char> record(static_cast<std::size_t>(kMaxMessageSize) * 2);
        engine.oi(keyBytes, 1, c);
        // std::max keeps a negative c from becoming a huge unsigned length; the EXPECT above has
        // already flagged that failure.
        const int n = engine.db(ciphertext.data(), static_cast<std::uint32_t>(std::max(c, 0)), record.data(),
                                static_cast<std::uint32_t>(record.size()));
        EXPECT_GT(n, 0);
        return QByteArray(reinterpret_cast<const char *>(record.data()), std::max(n, 0));
    }

};

// Lines of 44, 48, 52 or 56 symbols, the last 8 to 60, each ended by CR LF.
void ExpectMessageShape(const QString &message) {
    // The final CR LF is removed before splitting, so the split yields no empty last line.
    ASSERT_TRUE(message.endsWith(kCrLf));
    const QStringList lines = message.chopped(2).split(kCrLf);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (i + 1 < lines.size())
            EXPECT_TRUE(line.size() == 44 || line.size() == 48 || line.size() == 52 || line.size() == 56)
                << "line " << i << " has " << line.size();
        else
            EXPECT_TRUE(line.size() >= 8 && line.size() <= 60) << "last line has " << line.size();
        // Every character of every line, short last line included, must be a message symbol.
        for (const QChar ch : line)
            ASSERT_TRUE(IsMessageSymbol(ch.unicode())) << "line " << i;
    }
}

// Prose of exactly n characters, not ending in a space.
QString Prose(qsizetype n) {
    // Repeats a 56-character sentence until it reaches n, cuts it to n − 1 and adds a full stop.
    // For n = 100, two copies (112) are cut to 99, and the '.' makes 100.
    QString text;
    while (text.size() < n)
        text += QStringLiteral("The quick brown fox, as usual, jumps over the lazy dog. ");
    text.truncate(n - 1);
    return text + QLatin1Char('.');
}

// A text drawn from a handful of words: it compresses to far less than half.
QString SmallVocabulary(qsizetype n) {
    static const char *const words[] = {"alpha", "beta", "gamma", "delta", "echo", "fox", "golf", "hotel"};
    QString text;
    // A fixed seed makes this linear congruential sequence, and so the text, the same on every
    // run.
    quint32 state = 12345;
    while (text.size() < n) {
        state = state * 1103515245u + 12345u;
        // Bits from 16 up pick one of the eight words. Separate bits make about one separator in
        // eleven a CR LF rather than a space.
        text += QString::fromLatin1(words[(state >> 16) % 8]);
        text += (state >> 8) % 11 == 0 ? kCrLf : QStringLiteral(" ");
    }
    // The same ending as Prose, so the length is exactly n.
    text.truncate(n - 1);
    return text + QLatin1Char('.');
}

TEST_F(PipelineTest, EncryptRefusesBeforeTheEngineRuns) {
    struct Case {
        const char *name;
        QString text;
        QString key;
        OutcomeReason reason;
        int entry;
        int title;
        NoticeForm form;
        QString keptText;
    };
    const Case cases[] = {
        {"empty", QString(), kKey, OutcomeReason::EmptyText, entries::kEmptyText, entries::kEncryptTitle,
         NoticeForm::Plain, QString()},
        {"only spaces", QStringLiteral("     "), kKey, OutcomeReason::EmptyText, entries::kEmptyText,
         entries::kEncryptTitle, NoticeForm::Plain, QString()},
        {"no key", QStringLiteral(" Hi "), QString(), OutcomeReason::NoKey, entries::kNoKey, entries::kEncryptTitle,
         NoticeForm::Exclaimed, QStringLiteral("Hi")},
        {"too long", Prose(kMaxMessageSize + 1), kKey, OutcomeReason::TextTooLong, entries::kTextTooLarge,
         entries::kTooLargeTitle, NoticeForm::OverSize, Prose(kMaxMessageSize + 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // result 0 shows the engine never ran. The kept text is trimmed of spaces: " Hi " keeps
        // "Hi", while empty or all-space text keeps nothing. Too-long text is kept whole.
        const EncryptOutcome outcome = pipeline().EncryptMessage(c.text, c.key);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_TRUE(outcome.messageText.empty());
        EXPECT_EQ(outcome.text, c.keptText);
        EXPECT_EQ(outcome.notice.textEntry, c.entry);
        EXPECT_EQ(outcome.notice.titleEntry, c.title);
        EXPECT_EQ(outcome.notice.form, c.form);
    }
    // Only the no-key notice goes without an icon. The over-size notice carries the limit,
    // kMaxMessageSize, as its number.
    const EncryptOutcome noKey = pipeline().EncryptMessage(QStringLiteral("Hi"), QString());
    EXPECT_EQ(noKey.notice.icon, NoticeIcon::None);
    EXPECT_EQ(pipeline().EncryptMessage(Prose(kMaxMessageSize + 1), kKey).notice.number, kMaxMessageSize);
}

TEST_F(PipelineTest, DecryptRefusesBeforeTheEngineRuns) {
    const QString message = encrypt(QStringLiteral("Hi"));
    struct Case {
        const char *name;
        QString clipboard;
        QString key;
        OutcomeReason reason;
        int entry;
        int title;
        bool looksQuoted;
    };
    // Replacing each CR LF with LF + "> " quotes every line as a mail reply does. This also turns
    // the line ends into LF and leaves a trailing "> ".
    QString quoted = QStringLiteral("> ") + message;
    quoted.replace(kCrLf, QStringLiteral("\n> "));
    // 299 characters is refused as too short, while 300 passes the length check. 300 characters of
    // prose then fail only because no block is found.
    const Case cases[] = {
        {"empty clipboard", QString(), kKey, OutcomeReason::ClipboardEmpty, entries::kClipboardEmpty,
         entries::kMessageTitle, false},
        {"299 characters", Prose(299), kKey, OutcomeReason::ClipboardTooShort, entries::kClipboardTooShort,
         entries::kMessageTitle, false},
        {"300 characters of prose", Prose(300), kKey, OutcomeReason::NoBlock, entries::kNoMessageBlock,
         entries::kMessageTitle, false},
        {"no key", message, QString(), OutcomeReason::NoKey, entries::kNoKey, entries::kDecryptTitle, false},
        {"every line indented", QStringLiteral("  ") + QString(message).replace(kCrLf, QStringLiteral("\r\n  ")),
         kKey, OutcomeReason::NoBlock, entries::kNoMessageBlock, entries::kMessageTitle, true},
        {"quoted in a reply", quoted, kKey, OutcomeReason::NoBlock, entries::kNoMessageBlock,
         entries::kMessageTitle, true},
    };
    // The block search on its own: the tolerant search reads past indentation.
    pipeline().setTolerantSearch(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DecryptOutcome outcome = pipeline().DecryptMessage(c.clipboard, c.key);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(outcome.looksQuotedOrIndented, c.looksQuoted);
        EXPECT_FALSE(outcome.textRead);
        EXPECT_EQ(outcome.engineCode, 0);
        EXPECT_EQ(outcome.notice.textEntry, c.entry);
        EXPECT_EQ(outcome.notice.titleEntry, c.title);
    }
    // Restored so that later tests on the shared pipeline search tolerantly again.
    pipeline().setTolerantSearch(true);
}

TEST_F(PipelineTest, TextsComeBackUnchanged) {
    // A single character, TABs with CR LF, accented and typographic characters the record can hold
    // (the unmappable count stays 0), and prose exactly at the size limit.
    const QString texts[] = {
        QStringLiteral("H"),
        QStringLiteral("Hi"),
        QStringLiteral("\t\tIndented by TABs,\r\nwith\tTABs and CR LF inside.\r\n\r\n"),
        QStringLiteral("Grüße aus Köln – 5 € für das Café, naïve «quotes» ÿ"),
        Prose(kMaxMessageSize),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        const EncryptOutcome encrypted = pipeline().EncryptMessage(text, kKey);
        ASSERT_TRUE(encrypted.succeeded);
        EXPECT_EQ(encrypted.text, text);
        EXPECT_EQ(encrypted.unmappableCount, 0);
        // On success, result is the length of the produced message text.
        EXPECT_EQ(encrypted.result, encrypted.messageText.size());
        EXPECT_EQ(encrypted.notice.textEntry, entries::kEncrypted);
        EXPECT_EQ(encrypted.notice.titleEntry, entries::kEncryptTitle);
        EXPECT_EQ(encrypted.notice.icon, NoticeIcon::None);
        const QString message = QString::fromLatin1(encrypted.messageText);
        ExpectMessageShape(message);

        const DecryptOutcome decrypted = pipeline().DecryptMessage(message, kKey);
        EXPECT_TRUE(decrypted.succeeded);
        EXPECT_EQ(decrypted.reason, OutcomeReason::Succeeded);
        EXPECT_TRUE(decrypted.textRead);
        EXPECT_EQ(decrypted.text, text);
        // A record written by EncryptMessage carries text only, so no files come back.
        EXPECT_TRUE(decrypted.files.empty());
        EXPECT_EQ(decrypted.recordError, 0);
        EXPECT_EQ(decrypted.notice.textEntry, entries::kDecrypted);
        EXPECT_EQ(decrypted.notice.titleEntry, entries::kDecryptTitle);
        EXPECT_EQ(decrypted.notice.icon, NoticeIcon::None);
    }
}

TEST_F(PipelineTest, SpacesAreTrimmedButTabsStay) {
    // Only spaces are trimmed. The record "4\t\tHi\t\t" reads as length 4, a TAB, the text
    // "\tHi\t", then the closing TAB.
    const EncryptOutcome outcome = pipeline().EncryptMessage(QStringLiteral("  \tHi\t  "), kKey);
    ASSERT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.text, QStringLiteral("\tHi\t"));
    EXPECT_EQ(recordOf(QString::fromLatin1(outcome.messageText)), QByteArray("4\t\tHi\t\t"));
    EXPECT_EQ(pipeline().DecryptMessage(QString::fromLatin1(outcome.messageText), kKey).text,
              QStringLiteral("\tHi\t"));
}

TEST_F(PipelineTest, OneCharacterGivesMoreThan300Characters) {
    const QString message = encrypt(QStringLiteral("x"));
    // Even one character yields more than 300 symbols. That is the clipboard minimum seen in the
    // refusal test, so any message passes it.
    EXPECT_GT(message.size(), 300);
    // The record for "x" is its length 1, a TAB, the text and a closing TAB.
    EXPECT_EQ(recordOf(message), QByteArray("1\tx\t"));
}

TEST_F(PipelineTest, SameTextAndKeyGiveTheSameMessage) {
    const QString text = QStringLiteral("Meet me at the station at noon.");
    const QString first = encrypt(text);
    // Other work in between leaves the engine in another state.
    EXPECT_TRUE(pipeline().DecryptMessage(encrypt(QStringLiteral("something else")), kKey).succeeded);
    // Encryption depends only on text and key, not on the engine state that the decryption in
    // between left behind.
    EXPECT_EQ(encrypt(text), first);
    EXPECT_NE(encrypt(text, QStringLiteral("another key of enough length")), first);
}

TEST_F(PipelineTest, KeysDifferingInCaseAndSpacingAreTheSameKey) {
    const QString text = QStringLiteral("Same key, typed differently.");
    // Keys are compared without regard to case or whitespace. All three variants decrypt the
    // message, and the upper-case, unspaced key even encrypts to the same message.
    const QString message = encrypt(text, QStringLiteral("Correct Horse Battery Staple"));
    for (const QString &key : {QStringLiteral("correcthorsebatterystaple"),
                              QStringLiteral(" CORRECT  horse\tBattery   staple "),
                              QStringLiteral("correct horse battery staple")}) {
        const DecryptOutcome outcome = pipeline().DecryptMessage(message, key);
        EXPECT_TRUE(outcome.succeeded) << key.toStdString();
        EXPECT_EQ(outcome.text, text);
    }
    EXPECT_EQ(encrypt(text, QStringLiteral("CORRECTHORSEBATTERYSTAPLE")), message);
}

TEST_F(PipelineTest, WrongKeyOrDamagedTextNeverSucceeds) {
    const QString text = Prose(2000);
    const QString message = encrypt(text);
    QStringList attempts;
    // The first key differs from the right one by a single letter.
    for (const char *key : {"Correct Horse Battery Stable", "an entirely different key", "0123456789abcdefXYZ"})
        attempts.append(QString::fromLatin1(key));
    for (const QString &key : attempts) {
        const DecryptOutcome outcome = pipeline().DecryptMessage(message, key);
        EXPECT_FALSE(outcome.succeeded) << key.toStdString();
        EXPECT_FALSE(outcome.textRead);
        EXPECT_TRUE(outcome.text.empty());
        EXPECT_EQ(outcome.reason, OutcomeReason::WrongKeyOrDamage) << outcome.notice.textEntry;
        // Whether the lines decoded to nothing or the digest failed, the
        // person reads that the key is wrong or the message damaged.
        EXPECT_EQ(outcome.notice.textEntry, entries::kDecipherFailed) << outcome.engineCode;
        EXPECT_EQ(outcome.notice.titleEntry, entries::kErrorTitle);
    }

    // One symbol changed in the enciphered body (the header around the two
    // hidden length bytes is filler that deciphering never reads).
    for (qsizetype at : {message.size() / 2, message.size() * 3 / 4}) {
        QString damaged = message;
        // Steps back past line breaks, so the change always lands on a symbol.
        while (!IsMessageSymbol(damaged[at].unicode()))
            --at;
        const QChar original = damaged[at];
        // Swapping between 'A' and 'B' guarantees the symbol actually changes.
        damaged[at] = original == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        const DecryptOutcome outcome = pipeline().DecryptMessage(damaged, kKey);
        EXPECT_FALSE(outcome.succeeded) << at;
        EXPECT_EQ(outcome.reason, OutcomeReason::WrongKeyOrDamage) << outcome.notice.textEntry;
    }
}

TEST_F(PipelineTest, MessageIsFoundInPastedMail) {
    const QString text = QStringLiteral("The crate arrives on Tuesday.");
    const QString message = encrypt(text);
    const QString other = encrypt(QStringLiteral("A second message."));
    struct Case {
        const char *name;
        QString clipboard;
    };
    const Case cases[] = {
        {"as copied", message},
        {"LF line ends", QString(message).replace(kCrLf, QStringLiteral("\n"))},
        {"CR line ends", QString(message).replace(kCrLf, QStringLiteral("\r"))},
        {"between paragraphs",
         QStringLiteral("Dear Ann,\r\n\r\nhere it is, as agreed.\r\n\r\n") + message +
             QStringLiteral("\r\nRegards, Bob\r\n\r\n> earlier mail\r\n")},
        {"after Regards and an empty line", QStringLiteral("Regards\r\n\r\n") + message},
        {"first of two", message + kCrLf + other},
        {"rewrapped lines",
         QString(message).replace(kCrLf, QString()).insert(100, kCrLf).insert(250, kCrLf)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DecryptOutcome outcome = pipeline().DecryptMessage(c.clipboard, kKey);
        EXPECT_TRUE(outcome.succeeded) << outcome.notice.textEntry;
        EXPECT_EQ(outcome.text, text);
    }

    // A signature of letters only directly above joins the block, which the
    // block search on its own then cannot decrypt.
    pipeline().setTolerantSearch(false);
    // Without the tolerant search, "Regards" joins the block and spoils the ciphertext. The result
    // reads as a wrong key or damage, not as quoting.
    const DecryptOutcome spoiled = pipeline().DecryptMessage(QStringLiteral("Regards\r\n") + message, kKey);
    pipeline().setTolerantSearch(true);
    EXPECT_FALSE(spoiled.succeeded);
    EXPECT_EQ(spoiled.reason, OutcomeReason::WrongKeyOrDamage) << spoiled.notice.textEntry;
    EXPECT_FALSE(spoiled.looksQuotedOrIndented);
}

TEST_F(PipelineTest, RecordsFromOtherProgramsReachTheRows) {
    const QByteArray blob(2048, '\x7f');
    struct Case {
        const char *name;
        QByteArray record;
        bool succeeded;
        int error;
        bool textRead;
        QString text;
        QStringList names;
    };
    // A record is the text length, TAB and text, then per file its name, TAB, size, TAB and
    // contents; a TAB where a name would start ends the list. Errors 1, 11 and -1 come from
    // reading the record, which is why engineCode stays 0.
    const Case cases[] = {
        {"two files", "2\tHia.txt\t3\tabcb.bin\t2048\t" + blob + "\t", true, 0, true,
         QStringLiteral("Hi"), {QStringLiteral("a.txt"), QStringLiteral("b.bin")}},
        {"three files and trailing bytes", "1\t!a\t1\txb\t1\tyc\t1\tzignored", true, 0, true,
         QStringLiteral("!"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"no end-of-list TAB", "5\tHello", false, 1, true, QStringLiteral("Hello"), {}},
        {"second file cut short", "2\tHia.txt\t3\tabcb.bin", false, 11, true, QStringLiteral("Hi"),
         {QStringLiteral("a.txt")}},
        {"no TAB at all", "Hello, world", false, -1, false, QString(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DecryptOutcome outcome = pipeline().DecryptMessage(messageFromRecord(c.record), kKey);
        EXPECT_EQ(outcome.succeeded, c.succeeded);
        EXPECT_EQ(outcome.reason, c.succeeded ? OutcomeReason::Succeeded : OutcomeReason::RecordDamaged);
        EXPECT_EQ(outcome.engineCode, 0);
        EXPECT_EQ(outcome.recordError, c.error);
        EXPECT_EQ(outcome.textRead, c.textRead);
        EXPECT_EQ(outcome.text, c.text);
        QStringList names;
        for (const AttachedFile &file : outcome.files)
            names.append(ToQString(file.name));
        EXPECT_EQ(names, c.names);
        if (c.succeeded) {
            EXPECT_EQ(outcome.notice.textEntry, entries::kDecrypted);
        } else {
            EXPECT_EQ(outcome.notice.textEntry, entries::kRecordError);
            EXPECT_EQ(outcome.notice.titleEntry, entries::kErrorTitle);
            EXPECT_EQ(outcome.notice.form, NoticeForm::WithNumber);
            EXPECT_EQ(outcome.notice.number, c.error);
        }
    }

    const DecryptOutcome twoFiles = pipeline().DecryptMessage(messageFromRecord(cases[0].record), kKey);
    // Besides the names, both contents and the 2,048-byte size come back intact.
    ASSERT_EQ(twoFiles.files.size(), 2);
    EXPECT_EQ(ToQByteArray(twoFiles.files[0].contents), QByteArray("abc"));
    EXPECT_EQ(ToQByteArray(twoFiles.files[1].contents), blob);
    EXPECT_EQ(twoFiles.files[1].size, 2048);
}

TEST_F(PipelineTest, TextsThatCompressWellDecrypt) {
    const QString texts[] = {QString(20000, QLatin1Char('e')), SmallVocabulary(kMaxMessageSize)};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.left(20).toStdString());
        const EncryptOutcome encrypted = pipeline().EncryptMessage(text, kKey);
        ASSERT_TRUE(encrypted.succeeded);
        // The ciphertext is so short that twice its length, or 12,000 bytes,
        // cannot hold the record.
        const qsizetype ciphertext = encrypted.messageText.size() * 3 / 4;
        // The record exceeds both twice the ciphertext and 12,000 bytes. Decryption below can then
        // succeed only through the larger retry destination tested in RunEngineRetryTest.
        ASSERT_GT(BuildMessageRecord(text.toLatin1()).size(), 2 * std::max<qsizetype>(ciphertext, 6000));

        const DecryptOutcome decrypted = pipeline().DecryptMessage(QString::fromLatin1(encrypted.messageText), kKey);
        EXPECT_TRUE(decrypted.succeeded) << decrypted.notice.textEntry << " " << decrypted.engineCode;
        EXPECT_EQ(decrypted.text, text);
    }
}

TEST_F(PipelineTest, UnmappableCharactersAreCountedAndConfirmed) {
    const QString text = QStringLiteral("Привет, Hi 🙂");
    // Six Cyrillic letters plus one emoji make 7. The emoji is a surrogate pair in the QString but
    // counts once.
    EXPECT_EQ(CountUnmappable(text), 7);

    int asked = -1;
    QString named;
    // The callback receives the count and the distinct characters. Returning false cancels with an
    // empty notice, so nothing is shown.
    const EncryptOutcome declined = pipeline().EncryptMessage(text, kKey, [&](int count, const QString &characters) {
        asked = count;
        named = characters;
        return false;
    });
    EXPECT_EQ(asked, 7);
    // Each character once, in the order of its first appearance.
    EXPECT_EQ(named, QStringLiteral("Привет🙂"));
    EXPECT_TRUE(declined.cancelled);
    EXPECT_EQ(declined.reason, OutcomeReason::Cancelled);
    EXPECT_FALSE(declined.succeeded);
    EXPECT_TRUE(declined.messageText.empty());
    EXPECT_TRUE(declined.notice.isEmpty());

    const EncryptOutcome accepted = pipeline().EncryptMessage(text, kKey, [](int, const QString &) { return true; });
    ASSERT_TRUE(accepted.succeeded);
    EXPECT_EQ(accepted.unmappableCount, 7);
    // Each unmappable character becomes one '?', the two-unit emoji included.
    EXPECT_EQ(pipeline().DecryptMessage(QString::fromLatin1(accepted.messageText), kKey).text,
              QStringLiteral("??????, Hi ?"));

    // Nothing to confirm: the question is not asked.
    asked = -1;
    // With nothing unmappable the callback must not run, so asked stays at -1.
    EXPECT_TRUE(pipeline().EncryptMessage(QStringLiteral("plain"), kKey, [&](int count, const QString &) {
        asked = count;
        return false;
    }).succeeded);
    EXPECT_EQ(asked, -1);
}

// A line break goes into the record as CR LF, whichever form it came in, so
// that the same text gives the same message from the text box (LF), a Linux
// file (LF), a Windows file (CR LF) or an old Mac file (CR); the limit counts
// the record's characters.
TEST_F(PipelineTest, LineBreaksGoIntoTheRecordAsCrLf) {
    const QString crLf = QStringLiteral("Dear Ann,\r\n\r\nsee you\r\nat noon.");
    const QString reference = encrypt(crLf);
    // 30 is the record length with CR LF: 9 + 4 + 7 + 2 + 8.
    EXPECT_EQ(recordOf(reference), QByteArray("30\tDear Ann,\r\n\r\nsee you\r\nat noon.\t"));
    for (const QString &text : {QStringLiteral("Dear Ann,\n\nsee you\nat noon."),
                                QStringLiteral("Dear Ann,\r\rsee you\rat noon."),
                                QStringLiteral("Dear Ann,\n\r\nsee you\rat noon.")}) {
        SCOPED_TRACE(text.toStdString());
        const EncryptOutcome outcome = pipeline().EncryptMessage(text, kKey);
        ASSERT_TRUE(outcome.succeeded);
        // The text box keeps its own form.
        EXPECT_EQ(outcome.text, text);
        EXPECT_EQ(QString::fromLatin1(outcome.messageText), reference);
    }

    // As given, the bytes stay as they are.
    pipeline().setLineEnds(LineEnds::AsGiven);
    const QString asGiven = encrypt(QStringLiteral("Dear Ann,\n\nsee you\nat noon."));
    pipeline().setLineEnds(LineEnds::CrLf);
    // As given, the LF form's record is 27 characters: 9 + 2 + 7 + 1 + 8.
    EXPECT_EQ(recordOf(asGiven), QByteArray("27\tDear Ann,\n\nsee you\nat noon.\t"));

    // At the limit: every LF counts as the two characters it becomes.
    const QString lines = QString(u'x').repeated(3) + u'\n';  // 5 in the record
    // Each "xxx\n" takes 4 characters but 5 in the record. (kMaxMessageSize / 5 − 1) of them plus
    // five 'y' make exactly kMaxMessageSize, as the ASSERT checks.
    const QString atLimit = lines.repeated(kMaxMessageSize / 5 - 1) + QString(5, u'y');
    ASSERT_EQ(RecordLength(atLimit), kMaxMessageSize);
    EXPECT_TRUE(EncryptTextRefusal(atLimit).isEmpty());
    EXPECT_TRUE(pipeline().EncryptMessage(atLimit, kKey).succeeded);
    // One more LF adds two record characters, passing the limit although the QString is still
    // shorter than it. As given, the LF counts once, so no refusal follows.
    const QString overLimit = atLimit + u'\n';
    EXPECT_LT(overLimit.size(), kMaxMessageSize);
    EXPECT_EQ(EncryptTextRefusal(overLimit).textEntry, entries::kTextTooLarge);
    EXPECT_EQ(pipeline().EncryptMessage(overLimit, kKey).reason, OutcomeReason::TextTooLong);
    EXPECT_TRUE(EncryptTextRefusal(overLimit, LineEnds::AsGiven).isEmpty());
}

// Decrypted texts keep the line ends their record holds, whichever they are;
// the text box shows each kind as a line break.
TEST_F(PipelineTest, DecryptedLineEndsComeBackAsSent) {
    for (const QByteArray &text : {QByteArray("one\r\ntwo"), QByteArray("one\ntwo"), QByteArray("one\rtwo")}) {
        // Record built by hand as byte count, TAB, text, TAB, so each kind of line end reaches
        // decryption untouched.
        const QByteArray record = QByteArray::number(text.size()) + '\t' + text + '\t';
        const DecryptOutcome outcome = pipeline().DecryptMessage(messageFromRecord(record), kKey);
        ASSERT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.text, QString::fromLatin1(text));
    }
}

TEST_F(PipelineTest, RunEngineRoundTripsInPlace) {
    const QByteArray key = EngineKey(kKey);
    QByteArray buffer("5\tHello\t");
    // The same buffer serves as input and output. After enciphering, its size is the ciphertext
    // length, and deciphering gives back the 8-byte record.
    const int enciphered = pipeline().RunEngine(buffer, buffer, key, true);
    ASSERT_GT(enciphered, 256);
    EXPECT_EQ(buffer.size(), enciphered);
    EXPECT_EQ(pipeline().RunEngine(buffer, buffer, key, false), 8);
    EXPECT_EQ(buffer, QByteArray("5\tHello\t"));
}

// A stand-in engine that scripts db's results, to watch the retry after -7.
struct ScriptedEngine {
    // All state is static because the exports are plain function pointers with no context. results
    // scripts each db call in turn, capacities logs each destination size, and calls logs 'o' per
    // oi and 'd' per db.
    static inline std::vector<int> results;
    static inline std::vector<std::uint32_t> capacities;
    static inline std::string calls;
    static inline bool sourceWasFresh = true;

    static void oi(const unsigned char *, std::int32_t, std::int32_t) { calls += 'o'; }
    static std::int32_t db(unsigned char *source, std::uint32_t length, unsigned char *destination,
                           std::uint32_t capacity) {
        calls += 'd';
        capacities.push_back(capacity);
        sourceWasFresh = sourceWasFresh && std::memcmp(source, "cipher", 6) == 0;
        // Wiping the source means a retry still sees "cipher" only if the pipeline hands db a
        // fresh copy of the ciphertext.
        std::memset(source, 0, length);  // db uses its source as working storage
        const int r = results.at(capacities.size() - 1);
        if (r > 0)
            std::memcpy(destination, "record", static_cast<std::size_t>(r));
        return r;
    }
    static void reset(std::vector<int> scripted) {
        results = std::move(scripted);
        capacities.clear();
        calls.clear();
        sourceWasFresh = true;
    }
};

TEST(RunEngineRetryTest, OnlyTooSmallDestinationsAreRetriedWithTheBound) {
    EngineExports exports;
    exports.oi = &ScriptedEngine::oi;
    exports.db = &ScriptedEngine::db;
    // Only oi and db are given, the two exports that deciphering in RunEngine calls.
    MessagePipeline pipeline(exports);
    const QByteArray key(64, 'K');
    QByteArray output;

    // 5,000 bytes of ciphertext: 12,000 first, then 20 blocks' worth.
    const QByteArray ciphertext = QByteArray("cipher") + QByteArray(4994, 'c');
    ScriptedEngine::reset({-7, 6});
    EXPECT_EQ(pipeline.RunEngine(ciphertext, output, key, false), 6);
    EXPECT_EQ(output, QByteArray("record"));
    // "odod" shows oi is called again before the retried db, not just once.
    EXPECT_EQ(ScriptedEngine::calls, "odod");
    EXPECT_EQ(ScriptedEngine::capacities, (std::vector<std::uint32_t>{12000, 20 * 10232}));
    EXPECT_TRUE(ScriptedEngine::sourceWasFresh);

    // Any other failure is final.
    for (const int failure : {-6, -8, -9, -21}) {
        ScriptedEngine::reset({failure});
        // Each of these codes is returned after a single attempt, and the output stays empty.
        EXPECT_EQ(pipeline.RunEngine(ciphertext, output, key, false), failure);
        EXPECT_EQ(ScriptedEngine::calls, "od");
        EXPECT_TRUE(output.isEmpty());
    }

    // Where the bound is no larger than the first destination, -7 stands.
    ScriptedEngine::reset({-7});
    // 257 bytes of ciphertext give a bound no larger than 12,000, so the -7 is returned without a
    // second db call.
    EXPECT_EQ(pipeline.RunEngine(QByteArray("cipher") + QByteArray(251, 'c'), output, key, false), -7);
    EXPECT_EQ(ScriptedEngine::calls, "od");

    // A retry that cannot get its memory is out of memory, not -7.
    ScriptedEngine::reset({-7, 6});
    // 12,000 admits the first destination but not the larger one the retry needs.
    pipeline.setBufferLimit(12000);
    EXPECT_EQ(pipeline.RunEngine(ciphertext, output, key, false), kEngineOutOfMemory);
    EXPECT_EQ(ScriptedEngine::calls, "od");
}

}  // namespace
