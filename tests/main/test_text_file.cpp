#include "TextFile.h"

#include "ProgramText.h"

#include <cerrno>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

QByteArray operator""_b(const char *s, size_t n) { return QByteArray(s, static_cast<qsizetype>(n)); }

QByteArray utf16(const QString &text, bool littleEndian) {
    QByteArray out(littleEndian ? "\xFF\xFE" : "\xFE\xFF");
    for (QChar c : text) {
        const char lo = static_cast<char>(c.unicode() & 0xFF);
        const char hi = static_cast<char>(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
    }
    return out;
}

class TextFileTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString put(const QString &name, const QByteArray &bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path(name);
    }

    QByteArray contents(const QString &file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir m_dir;
};

using R = TextFileLoadResult;

// One file per row, through every stage the Load button runs: the plain-text
// test, then loading with the size checks and the line rules.
TEST_F(TextFileTest, FixturesClassifyAndLoad) {
    const QByteArray escapeAtLastExamined = QByteArray(kPlainTextTestBytes - 1, 'a') + "\x1B";
    const QByteArray escapeAfterExamined = QByteArray(kPlainTextTestBytes, 'a') + "\x1B";
    struct Case {
        const char *name;
        QByteArray bytes;
        int classified;
        R result;
        QString text;
    };
    const Case cases[] = {
        // Leading empty lines and the last line end go; inner empty lines stay.
        {"crlf", "\r\n\r\nfirst\r\n\r\nsecond\r\n"_b, kTextFileMixedLines, R::Loaded,
         QStringLiteral("first\r\n\r\nsecond")},
        {"ends-in-empty-line", "last\r\n\r\n"_b, kTextFileMixedLines, R::Loaded, QStringLiteral("last\r\n")},
        // A lone LF is not a line end; a lone CR is.
        {"lone-lf", "one\ntwo\n"_b, kTextFileLfLines, R::Loaded, QStringLiteral("one\r\ntwo")},
        {"lone-cr", "one\rtwo\r"_b, kTextFileCrLines, R::Loaded, QStringLiteral("one\r\ntwo")},
        // U+4E01 holds byte 0x01, which is no control character of the text.
        {"utf16le-mark", utf16(QStringLiteral("Gr\u00FC\u00DFe\r\n\u4E01"), true), kTextFileMixedLines, R::Loaded,
         QStringLiteral("Gr\u00FC\u00DFe\r\n\u4E01")},
        {"utf16be-mark", utf16(QStringLiteral("Zo\u00EB\r\n"), false), kTextFileMixedLines, R::Loaded,
         QStringLiteral("Zo\u00EB")},
        {"utf16-control", utf16(QStringLiteral("a\u001Bb"), true), kTextFileNotPlain, R::NotPlainText, {}},
        {"utf8-mark", "\xEF\xBB\xBF\xC3\x84pfel\r\n"_b, kTextFileMixedLines, R::Loaded, QStringLiteral("\u00C4pfel")},
        {"windows-1252", "Caf\xE9 \x80 5\r\n"_b, kTextFileMixedLines, R::Loaded, QStringLiteral("Caf\u00E9 \u20AC 5")},
        // The two bytes of a mark that is not at the start still go from the
        // first line with text.
        {"mark-after-empty-line", "\r\n\xFF\xFEtext"_b, kTextFileMixedLines, R::Loaded, QStringLiteral("text")},
        {"tab-and-form-feed", "a\tb\fc\bd"_b, kTextFileMixedLines, R::Loaded, QStringLiteral("a\tb\fc\bd")},
        {"nul-is-skipped", "a\0b"_b, kTextFileMixedLines, R::Loaded, QString::fromLatin1("a\0b", 3)},
        {"escape", "plain\x1Btext"_b, kTextFileNotPlain, R::NotPlainText, {}},
        {"escape-at-last-examined-byte", escapeAtLastExamined, kTextFileNotPlain, R::NotPlainText, {}},
        {"escape-after-examined-bytes", escapeAfterExamined, kTextFileMixedLines, R::Loaded,
         QString::fromLatin1(escapeAfterExamined)},
        {"largest", QByteArray(kMaxMessageSize, 'x'), kTextFileMixedLines, R::Loaded,
         QString(kMaxMessageSize, u'x')},
        {"one-byte-too-large", QByteArray(kMaxMessageSize + 1, 'x'), kTextFileMixedLines, R::TooLarge, {}},
        {"empty", ""_b, kTextFileUnreadable, R::Empty, {}},
        {"only-a-mark", "\xFF\xFE"_b, kTextFileMixedLines, R::Loaded, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = put(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(ClassifyTextFile(file, kPlainTextTestBytes, 0, true), c.classified);
        const TextFileLoad load = LoadTextFile(file);
        EXPECT_EQ(load.result, c.result);
        EXPECT_EQ(load.text, c.text);
        EXPECT_EQ(load.size, c.bytes.size());
        EXPECT_TRUE(load.error.isEmpty());
    }
}

TEST_F(TextFileTest, MissingAndSpecialFilesAreNotOpened) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    for (const QString &name : {QString(), path("missing"), path("folder"), path("pipe")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(FileExists(name));
        EXPECT_EQ(ClassifyTextFile(name, kPlainTextTestBytes, 0, true), kTextFileMissing);
        EXPECT_EQ(LoadTextFile(name).result, R::CannotOpen);
    }
    EXPECT_TRUE(FileExists(put(QStringLiteral("there"), "x")));
}

// Root reads a file whatever its mode, so a device node without a driver
// stands in for an unreadable file there.
TEST_F(TextFileTest, UnreadableFileGivesTheSystemsDescription) {
    QString unreadable;
    if (::geteuid() != 0) {
        unreadable = put(QStringLiteral("locked"), "text");
        ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0), 0);
        EXPECT_EQ(ClassifyTextFile(unreadable, kPlainTextTestBytes, 0, true), kTextFileCannotOpen);
        EXPECT_EQ(LoadTextFile(unreadable).result, R::CannotOpen);
    } else {
        unreadable = path("no-driver");
        if (::mknod(QFile::encodeName(unreadable).constData(), S_IFCHR | 0600, makedev(240, 0)) != 0)
            GTEST_SKIP() << "cannot make a device node here";
    }
    QString error = QStringLiteral("stale");
    EXPECT_EQ(ReadTextFile(unreadable, &error), QString());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_NE(error, QStringLiteral("stale"));
}

TEST_F(TextFileTest, ClassifyCountsAgainstTheThreshold) {
    struct Case {
        QByteArray bytes;
        int threshold;
        bool skipMarks;
        int expected;
    };
    const Case cases[] = {
        {"ab\x01\x02"_b, 50, true, kTextFileMixedLines},  // exactly 50 % bad is not more than 50
        {"ab\x01\x02\x03"_b, 50, true, kTextFileNotPlain},
        {"a\0b"_b, 0, false, kTextFileNotPlain},  // NUL counts once marks are not skipped
        {"\xFF\xFE\x00\x00"_b, 0, false, kTextFileNotPlain},
        {"\0\0\0"_b, 0, true, kTextFileMixedLines},  // nothing examined is 0 %
        {"x\xFE"_b, 0, true, kTextFileMixedLines},
        {"a\r\nb\n"_b, 0, true, kTextFileMixedLines},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(ClassifyTextBytes(c.bytes, c.threshold, c.skipMarks), c.expected);
    }
}

// Whatever line ends the text box reports, the file has CR LF, and loading it
// gives the text back (less empty lines at its start).
TEST_F(TextFileTest, SaveThenLoadGivesTheTextBack) {
    struct Case {
        QString text;
        QByteArray written;
        QString loaded;
    };
    const Case cases[] = {
        {QStringLiteral("a\r\nb"), "a\r\nb\r\n"_b, QStringLiteral("a\r\nb")},
        {QStringLiteral("a\nb\n"), "a\r\nb\r\n\r\n"_b, QStringLiteral("a\r\nb\r\n")},
        {QStringLiteral("a\rb"), "a\r\nb\r\n"_b, QStringLiteral("a\r\nb")},
        {QStringLiteral("\r\n\r\nlate start"), "\r\n\r\nlate start\r\n"_b, QStringLiteral("late start")},
        {QStringLiteral("Gr\u00FC\u00DFe \u20AC \U0001F600"), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80\r\n"_b,
         QStringLiteral("Gr\u00FC\u00DFe \u20AC \U0001F600")},
    };
    const QString file = path(QStringLiteral("saved.txt"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FileWriteFailure failure;
        EXPECT_TRUE(WriteTextFile(c.text, file, &failure)) << failure.reason.toStdString();
        EXPECT_EQ(contents(file), c.written);
        const TextFileLoad load = LoadTextFile(file);
        EXPECT_EQ(load.result, R::Loaded);
        EXPECT_EQ(load.text, c.loaded);
        EXPECT_TRUE(WriteTextFile(load.text, file, &failure));
        EXPECT_EQ(LoadTextFile(file).text, c.loaded);
    }
}

// A write that fails part-way (here: the file size limit, which holds for
// root too) leaves the old file exactly as it was and says why.
TEST_F(TextFileTest, FailedSaveKeepsTheOldFile) {
    const QByteArray old = "the old letter\r\n";
    const QString file = put(QStringLiteral("letter.txt"), old);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    FileWriteFailure error;
    const bool written = WriteTextFile(QString(5000, u'n'), file, &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(error.reason, qt_error_string(EFBIG));
    EXPECT_FALSE(error.leftIncomplete);
    EXPECT_EQ(contents(file), old);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("letter.txt")});

    EXPECT_FALSE(WriteTextFile(QStringLiteral("x"), path(QStringLiteral("gone/letter.txt")), &error));
    EXPECT_EQ(error.reason, qt_error_string(ENOENT));
    EXPECT_FALSE(WriteTextFile(QStringLiteral("x"), m_dir.path(), &error));
    EXPECT_EQ(error.reason, qt_error_string(EISDIR));
}

TEST_F(TextFileTest, LoadMessages) {
    ASSERT_TRUE(LoadProgramText().loaded());
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int savedLanguage = CurrentLanguage();
    SetCurrentLanguage(kLanguageEnglish);

    const QString f = QStringLiteral("/home/user/a.txt");
    auto message = [&](R result, qint64 size = 0, const QString &error = {}, const QString &name = {}) {
        return LoadMessage(TextFileLoad{result, {}, size, error}, name.isEmpty() ? f : name);
    };
    struct Case {
        TextFileLoadMessage message;
        QString text;
        int titleEntry;
        bool overSize;
    };
    // A name of 59 characters and its space fit on the message's line; one
    // more and the message starts on a line of its own.
    const QString name59 = QStringLiteral("/") + QString(58, u'n');
    const QString name60 = name59 + u'n';
    const Case cases[] = {
        {message(R::Empty), f + QStringLiteral("\r\nThe file is empty."), entries::kFileEmptyTitle, false},
        {message(R::TooLarge, 40961), f + QStringLiteral(" is too large: 40,961 bytes (41 KB)"), 0, true},
        {message(R::NotPlainText), f + QStringLiteral(" is not a plain text file."), 0, false},
        {message(R::NotPlainText, 0, {}, name59), name59 + QStringLiteral(" is not a plain text file."), 0, false},
        {message(R::NotPlainText, 0, {}, name60), name60 + QStringLiteral(" \r\nis not a plain text file."), 0,
         false},
        {message(R::NothingReadable), QStringLiteral("Nothing could be read from the file."), 0, false},
        {message(R::CannotOpen), QStringLiteral("The file does not exist or cannot be opened."), 0, false},
        {message(R::ReadError, 0, QStringLiteral("Input/output error")),
         QStringLiteral("The file could not be read: Input/output error"), 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.message.text, c.text);
        EXPECT_EQ(c.message.titleEntry, c.titleEntry);
        EXPECT_EQ(c.message.overSize, c.overSize);
    }

    SetCurrentLanguage(savedLanguage);
    QLocale::setDefault(savedLocale);
}

}  // namespace
