// Files sent with a message: what may be attached, and the record that
// carries them. The record is built here byte by byte from the format's
// layout (text length, TAB, text, then name TAB size TAB contents per file,
// then the end-of-list TAB unless three files precede it), never with the
// code under test, and the message is opened with the engine's exports
// directly: so the writer is checked against the layout, not against its own
// reader.
#include "KeyRules.h"
#include "MessageRecord.h"
#include "OutgoingFiles.h"
#include "SharedPipelineTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

using namespace tessaline;

namespace {

const QString kKey = QStringLiteral("Correct Horse Battery Staple");

// One attached file, spelled as the expected record holds it.
struct Sent {
    QByteArray name;  // Windows-1252, as the record holds it
    QByteArray contents;
};

// The record as the format lays it out.
QByteArray LaidOut(const QByteArray &text, const std::vector<Sent> &files) {
    // The text's length in decimal, a TAB, then the text: "Hi" gives "2\tHi".
    QByteArray record = QByteArray::number(text.size()) + '\t' + text;
    for (const Sent &file : files) record += file.name + '\t' + QByteArray::number(file.contents.size()) + '\t' + file.contents;
    // With no files, "Hi" ends as "2\tHi\t", which the last check of WriterFollowsTheLayout
    // expects.
    if (files.size() < 3) record += '\t';
    return record;
}

// Builds an AttachedFile as if it had already been read from disk. The size is taken from the
// contents and contentsRead is set, so the writer needs no file.
AttachedFile Attached(const QString &name, const QByteArray &contents) {
    AttachedFile file;
    file.name = CoreView(name);
    file.contents = CoreView(contents);
    file.size = contents.size();
    file.contentsRead = true;
    return file;
}

// Bytes that compress poorly, the same on every run.
QByteArray Noise(qsizetype n, quint32 seed) {
    QByteArray bytes(n, Qt::Uninitialized);
    for (char &b : bytes) {
        // One linear congruential step per byte, keeping only the top byte of the new state; the
        // seed alone decides the sequence.
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<char>(seed >> 24);
    }
    return bytes;
}

class AttachmentRecordTest : public SharedPipelineTest {
protected:
    // The record inside a message, deciphered with the engine's exports
    // alone: oi, dcob, oi, db.
    static QByteArray recordOf(const QByteArray &message) {
        const EngineExports &engine = pipeline().engineLibrary().exports();
        const QByteArray engineKey = EngineKey(kKey);
        const auto *keyBytes = reinterpret_cast<const unsigned char *>(engineKey.constData());
        QByteArray lines = message;
        std::vector<unsigned char> ciphertext(static_cast<std::size_t>(lines.size()));
        // The key is loaded with 0, 0 before dcob and again with 1 and the ciphertext length c
        // before db, in the order oi, dcob, oi, db.
        engine.oi(keyBytes, 0, 0);
        const int c = engine.dcob(reinterpret_cast<unsigned char *>(lines.data()),
                                  static_cast<std::uint32_t>(lines.size()), ciphertext.data(),
                                  static_cast<std::uint32_t>(ciphertext.size()));
        EXPECT_GT(c, 0);
        // Every block carries at most TSN_MAX_BLOCK_BODY bytes of record.
        const std::size_t bound = (static_cast<std::size_t>(std::max(c, 0)) / TSN_MIN_BLOCK_CIPHERTEXT + 1) *
                                  TSN_MAX_BLOCK_BODY;
        std::vector<unsigned char> record(bound);
        engine.oi(keyBytes, 1, c);
        // std::max(c, 0) stops a failed dcob's negative result from becoming a huge unsigned
        // length. The failure has already been reported by EXPECT_GT.
        const int n = engine.db(ciphertext.data(), static_cast<std::uint32_t>(std::max(c, 0)), record.data(),
                                static_cast<std::uint32_t>(record.size()));
        EXPECT_GT(n, 0);
        return QByteArray(reinterpret_cast<const char *>(record.data()), std::max(n, 0));
    }
};

}  // namespace

TEST(AttachmentRecord, WriterFollowsTheLayout) {
    // These contents hold TAB, CR and LF. They must go into the record as they are, counted by
    // their length and not escaped.
    const QByteArray tabs("a\tb\r\n", 5);
    struct Case {
        const char *what;
        QList<AttachedFile> files;
        std::vector<Sent> laidOut;
    };
    // In the last case the TAB inside a name becomes '_', because TAB separates the fields. The
    // other non-ASCII characters become single Windows-1252 bytes.
    const Case cases[] = {
        {"no files: the record every message had", {}, {}},
        {"one file", {Attached(QStringLiteral("a.txt"), "abc")}, {{"a.txt", "abc"}}},
        {"an empty file and one holding TABs",
         {Attached(QStringLiteral("empty"), {}), Attached(QStringLiteral("t.bin"), tabs)},
         {{"empty", ""}, {"t.bin", tabs}}},
        {"three files: no list end",
         {Attached(QStringLiteral("1"), "x"), Attached(QStringLiteral("2"), "yy"), Attached(QStringLiteral("3"), "z")},
         {{"1", "x"}, {"2", "yy"}, {"3", "z"}}},
        {"names in Windows-1252, TAB mended",
         {Attached(QStringLiteral("R\u00e9sum\u00e9\u20ac.txt"), "r"), Attached(QStringLiteral("a\tb"), "t")},
         {{"R\xe9sum\xe9\x80.txt", "r"}, {"a_b", "t"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildMessageRecord("Hi", c.files), LaidOut("Hi", c.laidOut));
    }
    // The one-argument overload gives the same record as an empty file list.
    EXPECT_EQ(BuildMessageRecord("Hi"), QByteArray("2\tHi\t"));
}

TEST(AttachmentRecord, NamesKeepToWhatTheFieldCarries) {
    const struct {
        const char16_t *name;
        const char16_t *sent;
    } cases[] = {
        {u"report.pdf", u"report.pdf"},
        {u"Gr\u00fc\u00dfe \u20ac.txt", u"Gr\u00fc\u00dfe \u20ac.txt"},  // all in Windows-1252
        {u"tab\there", u"tab_here"},
        {u"line\nbreak\r", u"line_break_"},
        {u"\u65e5\u672c.txt", u"__.txt"},          // would arrive as "?", which Windows forbids
        {u"emoji\U0001F600.png", u"emoji_.png"},   // one character, one "_"
        {u"c1\u0085x", u"c1_x"},
    };
    // As the cases show, characters outside Windows-1252 and control characters (TAB, CR, LF,
    // U+0085) each become '_'. A character outside the BMP counts as one character, not one per
    // UTF-16 unit.
    for (const auto &c : cases) {
        EXPECT_EQ(AttachmentName(QString::fromUtf16(c.name)), QString::fromUtf16(c.sent))
            << QString::fromUtf16(c.name).toStdString();
    }
}

TEST_F(AttachmentRecordTest, MessageCarriesTheLaidOutRecordBothWays) {
    const QByteArray blob = Noise(70000, 7);  // several engine blocks
    const QList<AttachedFile> files = {Attached(QStringLiteral("notes.txt"), "one\ttwo\r\n"),
                                       Attached(QStringLiteral("data.bin"), blob),
                                       Attached(QStringLiteral("Gr\u00fc\u00dfe.txt"), "x")};
    const QByteArray expected =
        LaidOut("Hello", {{"notes.txt", "one\ttwo\r\n"}, {"data.bin", blob}, {"Gr\xfc\xdf" "e.txt", "x"}});

    // The record is checked two ways: against LaidOut through raw engine calls, and through
    // DecryptMessage. This holds writer and reader each to the layout, not to each other.
    const EncryptOutcome sent = pipeline().EncryptMessage(QStringLiteral("Hello"), kKey, {}, files);
    ASSERT_TRUE(sent.succeeded) << sent.result;
    EXPECT_EQ(recordOf(ToQByteArray(sent.messageText)), expected);

    // And the application's reader takes the laid-out record as it was sent.
    const DecryptOutcome received = pipeline().DecryptMessage(QString::fromLatin1(sent.messageText), kKey);
    ASSERT_TRUE(received.succeeded);
    EXPECT_EQ(received.text, QStringLiteral("Hello"));
    ASSERT_EQ(received.files.size(), 3);
    for (qsizetype k = 0; k < 3; ++k) {
        // Names are compared with the original QString, so the non-ASCII name must survive the
        // Windows-1252 round trip.
        EXPECT_EQ(received.files[k].name, files[k].name);
        EXPECT_EQ(received.files[k].contents, files[k].contents);
    }
}

// At the limit, whether the files compress (the record then far outgrows its
// ciphertext) or not.
TEST_F(AttachmentRecordTest, FilesUpToTheLimitArrive) {
    // Two halves add up to exactly kMaxAttachedTotal, and repeated bytes compress well. The single
    // noise file of the full limit does not compress.
    const QByteArray half(kMaxAttachedTotal / 2, 'e');
    const QList<QList<AttachedFile>> sets = {
        {Attached(QStringLiteral("noise.bin"), Noise(kMaxAttachedTotal, 3))},
        {Attached(QStringLiteral("a.txt"), half), Attached(QStringLiteral("b.txt"), half)},
    };
    for (const QList<AttachedFile> &files : sets) {
        const EncryptOutcome sent = pipeline().EncryptMessage(QStringLiteral("Hi"), kKey, {}, files);
        ASSERT_TRUE(sent.succeeded) << sent.result;
        const DecryptOutcome received = pipeline().DecryptMessage(QString::fromLatin1(sent.messageText), kKey);
        ASSERT_TRUE(received.succeeded) << received.engineCode;
        ASSERT_EQ(received.files.size(), files.size());
        for (qsizetype k = 0; k < files.size(); ++k) EXPECT_EQ(received.files[k].contents, files[k].contents);
    }
}

// Each test gets a fresh temporary directory. put writes a file there, creating subfolders as
// needed, and returns the file's path.
class OutgoingFilesTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;

    static AttachOutcome add(OutgoingFiles &files, const QString &path) { return files.add(CoreView(path)); }

    QString put(const QString &name, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(m_dir.filePath(name)).path());
        QFile f(m_dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // f closes when it leaves scope, so the bytes are on disk before the returned path is
        // used.
        f.write(bytes);
        return f.fileName();
    }
};

TEST_F(OutgoingFilesTest, AttachesUpToThreeFilesAndTheLimit) {
    OutgoingFiles files;
    EXPECT_TRUE(add(files, put(QStringLiteral("empty.txt"), {})).added());
    // kMaxAttachedTotal - 1 bytes, plus the empty file, leaves room for exactly one more byte.
    const AttachOutcome first = add(files, put(QStringLiteral("a\tb.bin"), QByteArray(kMaxAttachedTotal - 1, 'a')));
    EXPECT_TRUE(first.added());
    EXPECT_EQ(ToQString(first.name), QStringLiteral("a_b.bin"));
    EXPECT_EQ(files.totalSize(), kMaxAttachedTotal - 1);

    // One byte more than the limit: refused with the total it would make.
    const AttachOutcome over = add(files, put(QStringLiteral("two.txt"), "xy"));
    EXPECT_EQ(over.refusal, AttachRefusal::OverLimit);
    // total is the sum the file would have made: (limit - 1) + 2 = limit + 1. The refused file is
    // not kept.
    EXPECT_EQ(over.total, kMaxAttachedTotal + 1);
    EXPECT_EQ(files.files().size(), 2u);

    EXPECT_TRUE(add(files, put(QStringLiteral("one.txt"), "x")).added());  // exactly the limit
    EXPECT_EQ(files.totalSize(), kMaxAttachedTotal);
    // All three slots are taken, so roomForMore refuses before any path is given, even though the
    // byte total is no longer the obstacle.
    EXPECT_EQ(files.roomForMore().refusal, AttachRefusal::TooManyFiles);
    EXPECT_EQ(add(files, put(QStringLiteral("fourth.txt"), {})).refusal, AttachRefusal::TooManyFiles);

    // Index 1 is the large file. Removing it drops the total to the 1 byte of one.txt and keeps
    // the other files in order.
    files.remove(1);
    EXPECT_TRUE(files.roomForMore().added());
    EXPECT_EQ(files.totalSize(), 1);
    ASSERT_EQ(files.files().size(), 2u);
    EXPECT_EQ(ToQString(files.files()[0].name), QStringLiteral("empty.txt"));
    EXPECT_EQ(ToQString(files.files()[1].name), QStringLiteral("one.txt"));
    EXPECT_EQ(ToQByteArray(files.files()[1].contents), QByteArray("x"));
    files.remove(5);  // no such file: nothing happens
    EXPECT_EQ(files.files().size(), 2u);
}

TEST_F(OutgoingFilesTest, RefusesWhatCannotBeSent) {
    const QString fifo = m_dir.filePath(QStringLiteral("pipe"));
    // The FIFO is a path that exists but is not a regular file; the case below records what
    // opening it would do.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString unreadable = put(QStringLiteral("locked.txt"), "secret");
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    // When run as root the permission bits do not stop reading, so the test checks this once and
    // expects the file to be accepted in that case.
    const bool rootReadsAnyway = QFile(unreadable).open(QIODevice::ReadOnly);

    OutgoingFiles files;
    ASSERT_TRUE(add(files, put(QStringLiteral("Report.txt"), "r")).added());
    // report.TXT in a subfolder is refused against the attached Report.txt, so names clash
    // regardless of case and folder.
    const struct {
        QString path;
        AttachRefusal refusal;
    } cases[] = {
        {m_dir.filePath(QStringLiteral("missing.txt")), AttachRefusal::Unreadable},
        {m_dir.path(), AttachRefusal::NotAFile},
        {fifo, AttachRefusal::NotAFile},  // would block until someone writes
        {put(QStringLiteral("sub/report.TXT"), "other"), AttachRefusal::NameTaken},
        {unreadable, rootReadsAnyway ? AttachRefusal::None : AttachRefusal::Unreadable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const AttachOutcome outcome = add(files, c.path);
        EXPECT_EQ(outcome.refusal, c.refusal);
        // Every outcome, whether refused or not, carries back the path it was given.
        EXPECT_EQ(ToQString(outcome.path), c.path);
        if (c.refusal == AttachRefusal::Unreadable) {
            EXPECT_FALSE(outcome.reason.empty());
        }
    }
    EXPECT_EQ(files.files().size(), rootReadsAnyway ? 2u : 1u);
}
