/*
 * Checks the portable TextTable through QtTable, which hands it Qt paths and bytes and turns its
 * UTF-16 texts into QString. Each kind of table file is loaded from a file written by FixtureFile
 * and also parsed from memory, and both must give the same status: the entry count on success, or
 * a negative code with errorLine naming the faulty line. Further tests cover files that cannot be
 * opened or read, escapes, lookup by number and language, and that a failed load keeps the
 * previous table while a successful one replaces it wholly.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <string_view>

#include "TextTable.h"

using namespace tessaline;

namespace {

QByteArray commentLines(int count) {
    return QByteArray("# filler\n").repeated(count);
}

// The table is the portable core's; this is how the application's side meets
// it, with the toolkit's paths, bytes and texts.
struct QtTable : TextTable {
    int load(const QString &path) { return TextTable::load(std::filesystem::path(path.toStdString())); }
    int parse(QByteArrayView bytes) {
        return TextTable::parse(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
    }
    QString text(int number, int language) const {
        return QString::fromStdU16String(TextTable::text(number, language));
    }
};

// Writes contents to a file in a temporary folder and loads it.
struct FixtureFile {
    QTemporaryDir dir;
    // Initialised from dir, which is declared first and so already exists.
    QString path = dir.filePath(QStringLiteral("table.dat"));

    int load(QtTable &table, const QByteArray &contents) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        return table.load(path);
    }
};

}  // namespace

TEST(TextTable, LoadStatusForEachKindOfFile) {
    // One character over the buffer length, and exactly at it.
    const QByteArray longText(kTextBufferLength + 1, 'a');
    const QByteArray fullText(kTextBufferLength, 'a');
    const struct {
        const char *what;
        QByteArray contents;
        int status;
        int errorLine;
    } cases[] = {
        {"two entries", "1\tYes\tJa\n2\tNo\tNein\n", 2, 0},
        {"no final line break", "1\tYes\tJa", 1, 0},
        {"byte-order mark and CR LF", "\xEF\xBB\xBF# c\r\n1\tYes\tJa\r\n\r\n", 1, 0},
        {"comments and blank lines around entries", "# head\n\n  \n   # indented\n7\ta\tb\n", 1, 0},
        {"highest number", "32767\ta\tb\n", 1, 0},
        {"text of exactly the buffer length", "1\t" + fullText + "\tb\n", 1, 0},
        {"escapes count once resolved", "1\t" + fullText.left(kTextBufferLength - 1) + "\\n\tb\n", 1, 0},
        {"empty file", "", kTableEmptyFile, 0},
        {"comments only", "# nothing\n\n", kTableNoText, 0},
        {"invalid UTF-8", "1\tYes\tJ\xC3(\n", kTableNotUtf8, 0},
        {"UTF-8 cut off at the end", "1\tYes\tJa\xC3", kTableNotUtf8, 0},
        {"German text missing", "1\tYes\tJa\n2\tNo\n", -502, 2},
        {"German text empty", "1\tYes\t\n", -501, 1},
        {"English text empty", "# c\n1\t\tJa\n", -502, 2},
        {"third text", "1\ta\tb\tc\n", -501, 1},
        {"number missing", "\ta\tb\n", -501, 1},
        {"number not decimal", "x1\ta\tb\n", -501, 1},
        {"number with a sign", "+1\ta\tb\n", -501, 1},
        {"number zero", "0\ta\tb\n", -501, 1},
        {"number above 16 bits", "32768\ta\tb\n", -501, 1},
        {"text only", "Hello\n", -501, 1},
        {"duplicate number", "1\ta\tb\n# c\n1\tc\td\n", -1503, 3},
        {"duplicate at line 20", commentLines(18) + "5\ta\tb\n5\ta\tb\n", -1520, 20},
        {"duplicate far down", commentLines(598) + "5\ta\tb\n5\ta\tb\n", -2100, 600},
        {"English too long", "1\t" + longText + "\tb\n", -1001, 1},
        {"German too long", "1\ta\tb\n2\ta\t" + longText + "\n", -1002, 2},
        {"too long at line 500", commentLines(499) + "1\t" + longText + "\tb\n", -1500, 500},
        {"too long beyond line 500", commentLines(600) + "1\t" + longText + "\tb\n", -1500, 601},
        {"missing beyond line 500", commentLines(700) + "1\ta\n", -1000, 701},
    };
    // An escape counts as the one character it stands for, so kTextBufferLength - 1 letters and \n
    // fill the buffer exactly and load. An empty text is reported like a missing one, at its line.
    for (const auto &c : cases) {
        QtTable table;
        FixtureFile file;
        EXPECT_EQ(file.load(table, c.contents), c.status) << c.what;
        EXPECT_EQ(table.errorLine(), c.errorLine) << c.what;
        // The same bytes parsed from memory must give the same status as the file load.
        EXPECT_EQ(table.parse(c.contents), c.status) << c.what << " (parsed from memory)";
    }
}

TEST(TextTable, FilesThatCannotBeRead) {
    QTemporaryDir dir;
    QtTable table;
    EXPECT_EQ(table.load(dir.filePath(QStringLiteral("absent.dat"))), kTableCannotOpen);
    EXPECT_EQ(table.load(dir.path()), kTableCannotOpen) << "a folder";

    // A sparse file: large on disk without costing the time to write it.
    QFile huge(dir.filePath(QStringLiteral("huge.dat")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(kMaxTableFileSize + 1));
    huge.close();
    // One byte over kMaxTableFileSize is refused with kTableTooLarge.
    EXPECT_EQ(table.load(huge.fileName()), kTableTooLarge);

#ifdef Q_OS_LINUX
    // Opens, but reading from its start fails with an I/O error.
    EXPECT_EQ(table.load(QStringLiteral("/proc/self/mem")), kTableReadError);
#endif
}

TEST(TextTable, EscapesAndVerbatimText) {
    QtTable table;
    ASSERT_EQ(table.parse("1\tTwo\\nlines\tA\\tB\n"
                          "2\tC:\\\\dir\\\\\tback\\slash \\x\n"
                          "3\t  spaced  \tend\\\n"
                          "4\tZwischenablage «ß»\t€\n"),
              4);
    EXPECT_EQ(table.text(1, 0), QStringLiteral("Two\nlines"));
    EXPECT_EQ(table.text(1, 1), QStringLiteral("A\tB"));
    EXPECT_EQ(table.text(2, 0), QStringLiteral("C:\\dir\\"));
    EXPECT_EQ(table.text(2, 1), QStringLiteral("back\\slash \\x"));
    EXPECT_EQ(table.text(3, 0), QStringLiteral("  spaced  "));
    EXPECT_EQ(table.text(3, 1), QStringLiteral("end\\"));
    EXPECT_EQ(table.text(4, 0), QStringLiteral("Zwischenablage «ß»"));
    EXPECT_EQ(table.text(4, 1), QStringLiteral("€"));
}

TEST(TextTable, FetchByNumberAndLanguage) {
    QtTable table;
    ASSERT_EQ(table.parse("110\tKey\tSchlüssel\n"), 1);
    EXPECT_EQ(table.text(110, 0), QStringLiteral("Key"));
    EXPECT_EQ(table.text(110, 1), QStringLiteral("Schlüssel"));
    // Language 0 is the English column and 1 the German; any other language gives an empty text.
    for (int language : {-1, 2, 5}) EXPECT_TRUE(table.text(110, language).isEmpty()) << language;
    // Numbers without an entry give empty text too; 65646 is 110 plus 65536 and still does not
    // reach entry 110.
    for (int number : {0, 111, -110, 65646}) EXPECT_TRUE(table.text(number, 0).isEmpty()) << number;
}

TEST(TextTable, FailedLoadKeepsThePreviousTable) {
    QtTable table;
    ASSERT_EQ(table.parse("1\tYes\tJa\n"), 1);
    EXPECT_EQ(table.parse("2\tNo\tNein\n2\tNo\tNein\n"), -1502);
    EXPECT_EQ(table.text(1, 0), QStringLiteral("Yes"));
    EXPECT_TRUE(table.text(2, 0).isEmpty());

    ASSERT_EQ(table.parse("2\tNo\tNein\n"), 1);
    // A successful parse also clears errorLine.
    EXPECT_EQ(table.errorLine(), 0);
    EXPECT_TRUE(table.text(1, 0).isEmpty()) << "a successful load replaces the table";
    EXPECT_EQ(table.text(2, 1), QStringLiteral("Nein"));
}
