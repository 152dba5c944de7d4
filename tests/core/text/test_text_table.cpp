// The text table loader: the status of every kind of file, the line that a
// fault names, escapes, fetching, and the files that cannot be read at all.
#include <gtest/gtest.h>

#include "core/text/LoadFailureMessage.h"
#include "core/text/TextTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <streambuf>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace tessaline;

namespace {

namespace fs = std::filesystem;

std::string commentLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "# filler\n";
    return lines;
}

// A folder of its own under the system's temporary folder, removed at the end.
class TempFolder {
public:
    // A random number in the name keeps separate folders apart; create_directories also makes any
    // missing parents.
    TempFolder() {
        std::random_device random;
        m_path = fs::temp_directory_path() / ("tsn-text-table-" + std::to_string(random()));
        fs::create_directories(m_path);
    }
    // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    // A copy would remove the same folder in its own destructor while the original still uses it.
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    fs::path file(const char *name) const { return m_path / name; }

    // Binary mode writes CR LF and other bytes unchanged, which the byte-order mark and
    // line-ending cases depend on.
    fs::path write(const char *name, const std::string &contents) const {
        std::ofstream out(file(name), std::ios::binary);
        out << contents;
        return file(name);
    }

private:
    fs::path m_path;
};

// A stream that gives `good` bytes and then fails as a disk does, or, without
// `fail`, never ends.
class ScriptedBuffer : public std::streambuf {
public:
    ScriptedBuffer(std::size_t good, bool fail) : m_left(good), m_fail(fail) {}

protected:
    // Hands out pieces of '#' bytes at most 4096 long; with good = 5000 that is 4096 bytes, then
    // 904, then the throw or, without fail, a refill that never ends.
    int_type underflow() override {
        if (m_left == 0) {
            // istream's read functions catch this and set badbit, which the loader reports as
            // kTableReadError.
            if (m_fail) throw std::ios_base::failure("Input/output error");
            m_left = sizeof(m_piece);
        }
        const std::size_t n = std::min(m_left, sizeof(m_piece));
        std::fill_n(m_piece, n, '#');
        m_left -= n;
        setg(m_piece, m_piece, m_piece + n);
        return traits_type::to_int_type(m_piece[0]);
    }

private:
    char m_piece[4096];
    std::size_t m_left;
    bool m_fail;
};

TEST(TextTable, LoadStatusForEachKindOfFile) {
    const std::string longText(kTextBufferLength + 1, 'a');
    const std::string fullText(kTextBufferLength, 'a');
    // Two bytes each in the file, one unit each when shown: the limit counts units.
    std::string fullUmlauts;
    for (int i = 0; i < kTextBufferLength; ++i) fullUmlauts += "\xC3\xA4";
    const struct {
        const char *what;
        std::string contents;
        int status;
        int errorLine;
    } cases[] = {
        {"two entries", "1\tYes\tJa\n2\tNo\tNein\n", 2, 0},
        {"no final line break", "1\tYes\tJa", 1, 0},
        {"byte-order mark and CR LF", "\xEF\xBB\xBF# c\r\n1\tYes\tJa\r\n\r\n", 1, 0},
        {"comments and blank lines around entries", "# head\n\n  \n   # indented\n7\ta\tb\n", 1, 0},
        {"comment behind no-break spaces", "\xC2\xA0\xE2\x80\x83# c\n7\ta\tb\n", 1, 0},
        {"highest number", "32767\ta\tb\n", 1, 0},
        {"text of exactly the buffer length", "1\t" + fullText + "\tb\n", 1, 0},
        {"umlauts of exactly the buffer length", "1\t" + fullUmlauts + "\tb\n", 1, 0},
        {"umlauts beyond the buffer length", "1\t" + fullUmlauts + "\xC3\xA4\tb\n", -1001, 1},
        {"escapes count once resolved", "1\t" + fullText.substr(1) + "\\n\tb\n", 1, 0},
        {"empty file", "", kTableEmptyFile, 0},
        {"comments only", "# nothing\n\n", kTableNoText, 0},
        {"byte-order mark only", "\xEF\xBB\xBF", kTableNoText, 0},
        {"invalid UTF-8", "1\tYes\tJ\xC3(\n", kTableNotUtf8, 0},
        {"UTF-8 cut off at the end", "1\tYes\tJa\xC3", kTableNotUtf8, 0},
        {"German text missing", "1\tYes\tJa\n2\tNo\n", -502, 2},
        {"German text empty", "1\tYes\t\n", -501, 1},
        {"English text empty", "# c\n1\t\tJa\n", -502, 2},
        {"one language", "1\ta\n2\tb\n", 2, 0},
        {"six languages", "1\ta\tb\tc\td\te\tf\n", 1, 0},
        {"seven languages", "1\ta\tb\tc\td\te\tf\tg\n", -501, 1},
        {"a third text on one line", "1\ta\tb\n2\ta\tb\tc\n", -502, 2},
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
        {"missing beyond line 500", "1\ta\tb\n" + commentLines(699) + "2\ta\n", -1000, 701},
    };
    TempFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TextTable table;
        // Each case overwrites the same file; loading from the file and parsing the bytes from
        // memory must give the same status.
        EXPECT_EQ(table.load(folder.write("table.dat", c.contents)), c.status);
        EXPECT_EQ(table.errorLine(), c.errorLine);
        EXPECT_EQ(table.parse(c.contents), c.status) << "parsed from memory";
    }
}

// A language is a column: the table holds as many as its entries have texts.
TEST(TextTable, ColumnsAreLanguages) {
    TextTable table;
    EXPECT_EQ(table.languageCount(), 0);
    // Two entries are read with three texts each, so there are three language columns.
    ASSERT_EQ(table.parse("1\tYes\tJa\tOui\n2\tNo\tNein\tNon\n"), 2);
    EXPECT_EQ(table.languageCount(), 3);
    EXPECT_EQ(table.text(2, 2), u"Non");
    EXPECT_EQ(table.text(1, 0), u"Yes");
    EXPECT_TRUE(table.text(1, 3).empty());
    ASSERT_EQ(table.parse("1\tYes\tJa\n"), 1);
    EXPECT_EQ(table.languageCount(), 2);
    EXPECT_TRUE(table.text(1, 2).empty()) << "a column of the table before";
    // The column count differs between lines, so the parse fails and the table keeps its two
    // columns.
    EXPECT_LT(table.parse("1\tYes\n2\tNo\tNein\n"), 0);
    EXPECT_EQ(table.languageCount(), 2) << "a failed load keeps the table";
}

TEST(TextTable, FilesThatCannotBeRead) {
    TempFolder folder;
    TextTable table;
    EXPECT_EQ(table.load(folder.file("absent.dat")), kTableCannotOpen);
    // An empty name gives the folder itself, which cannot be opened as a table.
    EXPECT_EQ(table.load(folder.file("")), kTableCannotOpen) << "a folder";

    // A sparse file: large on disk without costing the time to write it.
    const fs::path huge = folder.write("huge.dat", "");
    // The size is checked before anything is read, so one byte over kMaxTableFileSize is refused.
    fs::resize_file(huge, static_cast<std::uintmax_t>(kMaxTableFileSize) + 1);
    EXPECT_EQ(table.load(huge), kTableTooLarge);

    ScriptedBuffer failing(5000, true);
    std::istream failingStream(&failing);
    EXPECT_EQ(table.load(failingStream), kTableReadError);

    // A stream of unknown size is read only a little beyond the limit.
    ScriptedBuffer endless(0, false);
    std::istream endlessStream(&endless);
    EXPECT_EQ(table.load(endlessStream), kTableTooLarge);
    // Every load in this test failed, so the table is still empty.
    EXPECT_EQ(table.entryCount(), 0);
}

#ifndef _WIN32
TEST(TextTable, PipeOfUnknownSize) {
    TempFolder folder;
    const fs::path fifo = folder.file("table.fifo");
    // Opening a FIFO blocks until both ends are open, so the writer runs on its own thread while
    // load opens the read end; load then reads until the writer closes.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&fifo] {
        std::ofstream out(fifo, std::ios::binary);
        out << "1\tYes\tJa\n2\tNo\tNein\n";
    });
    TextTable table;
    EXPECT_EQ(table.load(fifo), 2);
    writer.join();
    EXPECT_EQ(table.text(2, 1), u"Nein");
}
#endif

TEST(TextTable, EscapesAndVerbatimText) {
    TextTable table;
    ASSERT_EQ(table.parse("1\tTwo\\nlines\tA\\tB\n"
                          "2\tC:\\\\dir\\\\\tback\\slash \\x\n"
                          "3\t  spaced  \tend\\\n"
                          "4\tZwischenablage \xC2\xAB\xC3\x9F\xC2\xBB\t\xE2\x82\xAC\xF0\x9F\x98\x80\n"),
              4);
    EXPECT_EQ(table.text(1, 0), u"Two\nlines");
    EXPECT_EQ(table.text(1, 1), u"A\tB");
    EXPECT_EQ(table.text(2, 0), u"C:\\dir\\");
    EXPECT_EQ(table.text(2, 1), u"back\\slash \\x");
    EXPECT_EQ(table.text(3, 0), u"  spaced  ");
    EXPECT_EQ(table.text(3, 1), u"end\\");
    EXPECT_EQ(table.text(4, 0), u"Zwischenablage \u00AB\u00DF\u00BB");
    EXPECT_EQ(table.text(4, 1), u"\u20AC\U0001F600");
}

TEST(TextTable, FetchByNumberAndLanguage) {
    TextTable table;
    ASSERT_EQ(table.parse("110\tKey\tSchl\xC3\xBCssel\n"), 1);
    EXPECT_EQ(table.text(110, 0), u"Key");
    EXPECT_EQ(table.text(110, 1), u"Schl\u00FCssel");
    for (int language : {-1, 2, 5}) EXPECT_TRUE(table.text(110, language).empty()) << language;
    // 65646 is 110 + 65536, and it finds nothing, so numbers are not reduced to 16 bits.
    for (int number : {0, 111, -110, 65646}) EXPECT_TRUE(table.text(number, 0).empty()) << number;
}

TEST(TextTable, FailedLoadKeepsThePreviousTable) {
    TextTable table;
    ASSERT_EQ(table.parse("1\tYes\tJa\n"), 1);
    EXPECT_EQ(table.parse("2\tNo\tNein\n2\tNo\tNein\n"), -1502);
    EXPECT_EQ(table.text(1, 0), u"Yes");
    EXPECT_TRUE(table.text(2, 0).empty());
    TempFolder folder;
    EXPECT_EQ(table.load(folder.file("absent.dat")), kTableCannotOpen);
    EXPECT_EQ(table.text(1, 0), u"Yes");

    // Success resets errorLine to 0 and drops every entry of the table before.
    ASSERT_EQ(table.parse("2\tNo\tNein\n"), 1);
    EXPECT_EQ(table.errorLine(), 0);
    EXPECT_TRUE(table.text(1, 0).empty()) << "a successful load replaces the table";
    EXPECT_EQ(table.text(2, 1), u"Nein");
}

TEST(TextTable, LoadFailureMessages) {
    // Each names the file; a fault of the file says how to get it back.
    const std::u16string path = u"/opt/tessaline/tsn_e.dat";
    const std::u16string file = u"\n/opt/tessaline/tsn_e.dat";
    const std::u16string reinstall = file + u"\n\nInstall the application again to restore this file.";
    const struct {
        int status;
        std::u16string message;
    } cases[] = {
        {0, u"No program text was read." + reinstall},
        {-1, u"Cannot open file containing program text." + reinstall},
        {-2, u"Particular memory allocation error." + file},
        {-3, u"Too much program text." + reinstall},
        {-4, u"Text not recovered." + reinstall},
        {-5, u"Error -5" + reinstall},
        {-6, u"File is empty." + reinstall},
        {-7, u"Error reading file." + reinstall},
        {-8, u"General memory allocation error." + file},
        {-9, u"Error -9" + reinstall},
        {-500, u"Error -500" + reinstall},
        {-501, u"Missing string at line 1." + reinstall},
        {-1000, u"Missing string at line 500." + reinstall},
        {-1001, u"String too long at line 1." + reinstall},
        {-1500, u"String too long at line 500." + reinstall},
        {-1501, u"Duplicate in program text at line 1." + reinstall},
        {-1520, u"Duplicate in program text at line 20." + reinstall},
        {-101500, u"Duplicate in program text at line 100000." + reinstall},
    };
    for (const auto &c : cases) EXPECT_EQ(LoadFailureMessage(c.status, path), c.message) << c.status;
    EXPECT_TRUE(LoadFailureMessage(1, path).empty());
    EXPECT_TRUE(LoadFailureMessage(300, path).empty());
    // The true line of a fault beyond what the status can hold.
    EXPECT_EQ(LoadFailureMessage(-1500, path, 601), u"String too long at line 601." + reinstall);
    EXPECT_EQ(LoadFailureMessage(-1000, path, 701), u"Missing string at line 701." + reinstall);
}

}  // namespace
