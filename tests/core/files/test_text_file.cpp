// Plain-text files for the text box: the plain-text test, the decoding and
// line rules of loading, and saving with CR LF, on files the test makes in a
// folder of its own.
#include "core/files/TextFile.h"

#include "core/platform/SystemError.h"
#include "core/text/Unicode.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace tessaline;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kLimit = 40960;

std::string utf16(const std::u16string &text, bool littleEndian) {
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t c : text) {
        const char lo = static_cast<char>(c & 0xFF);
        const char hi = static_cast<char>(c >> 8);
        out += littleEndian ? lo : hi;
        out += littleEndian ? hi : lo;
    }
    return out;
}

class TextFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        m_folder = fs::temp_directory_path() / ("tsn-text-file-" + std::to_string(seed()));
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(m_folder / "locked", fs::perms::owner_all, ignored);
        fs::remove_all(m_folder, ignored);
    }

    fs::path path(const std::string &name) const { return m_folder / name; }

    fs::path put(const std::string &name, const std::string &bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

    static std::string contents(const fs::path &file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return "<unreadable>";
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_folder)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path m_folder;
};

using R = TextFileLoadResult;

// One file per row, through every stage the Load button runs: the plain-text
// test, then loading with the size checks and the line rules.
TEST_F(TextFile, FixturesClassifyAndLoad) {
    const std::string escapeAtLastExamined = std::string(kPlainTextTestBytes - 1, 'a') + "\x1B";
    const std::string escapeAfterExamined = std::string(kPlainTextTestBytes, 'a') + "\x1B";
    struct Case {
        const char *name;
        std::string bytes;
        int classified;
        R result;
        std::u16string text;
    };
    const Case cases[] = {
        {"crlf", "\r\n\r\nfirst\r\n\r\nsecond\r\n", kTextFileMixedLines, R::Loaded, u"first\r\n\r\nsecond"},
        {"ends-in-empty-line", "last\r\n\r\n", kTextFileMixedLines, R::Loaded, u"last\r\n"},
        {"lone-lf", "one\ntwo\n", kTextFileLfLines, R::Loaded, u"one\r\ntwo"},
        {"lone-cr", "one\rtwo\r", kTextFileCrLines, R::Loaded, u"one\r\ntwo"},
        {"utf16le-mark", utf16(u"Gr\u00FC\u00DFe\r\n\u4E01", true), kTextFileMixedLines, R::Loaded,
         u"Gr\u00FC\u00DFe\r\n\u4E01"},
        {"utf16be-mark", utf16(u"Zo\u00EB\r\n", false), kTextFileMixedLines, R::Loaded, u"Zo\u00EB"},
        {"utf16-half-character", utf16(u"ab", true) + "c", kTextFileMixedLines, R::Loaded, u"ab\uFFFD"},
        {"utf16-lone-surrogate", utf16(std::u16string(u"a") + char16_t{0xD800} + u"b", true), kTextFileMixedLines,
         R::Loaded, u"a\uFFFDb"},
        {"utf8", "\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x82\r\n", kTextFileMixedLines, R::Loaded, u"\u0141\u00F3d\u017A \u0142"},
        {"utf8-mark", "\xEF\xBB\xBF\xC3\x84pfel\r\n", kTextFileMixedLines, R::Loaded, u"\u00C4pfel"},
        {"windows-1252", "Caf\xE9 \x80 5\r\n", kTextFileMixedLines, R::Loaded, u"Caf\u00E9 \u20AC 5"},
        // The two bytes of a mark that is not at the start still go from the
        // first line with text.
        {"mark-after-empty-line", "\r\n\xFF\xFEtext", kTextFileMixedLines, R::Loaded, u"text"},
        {"tab-and-form-feed", "a\tb\fc\bd", kTextFileMixedLines, R::Loaded, u"a\tb\fc\bd"},
        {"nul-is-skipped", std::string("a\0b", 3), kTextFileMixedLines, R::Loaded, std::u16string(u"a\0b", 3)},
        {"escape", "plain\x1Btext", kTextFileNotPlain, R::NotPlainText, {}},
        {"escape-at-last-examined-byte", escapeAtLastExamined, kTextFileNotPlain, R::NotPlainText, {}},
        {"escape-after-examined-bytes", escapeAfterExamined, kTextFileMixedLines, R::Loaded,
         FromAscii(escapeAfterExamined)},
        {"largest", std::string(kLimit, 'x'), kTextFileMixedLines, R::Loaded, std::u16string(kLimit, u'x')},
        {"one-byte-too-large", std::string(kLimit + 1, 'x'), kTextFileMixedLines, R::TooLarge, {}},
        {"empty", "", kTextFileUnreadable, R::Empty, {}},
        {"only-a-mark", "\xFF\xFE", kTextFileMixedLines, R::Loaded, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = put(c.name, c.bytes);
        EXPECT_EQ(ClassifyTextFile(file, kPlainTextTestBytes, 0, true), c.classified);
        const TextFileLoad load = LoadTextFile(file, kLimit);
        EXPECT_EQ(load.result, c.result);
        EXPECT_EQ(load.text, c.text);
        EXPECT_EQ(load.size, static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_TRUE(load.error.empty());
    }
}

TEST_F(TextFile, MissingAndSpecialFilesAreNotOpened) {
    fs::create_directory(path("folder"));
    std::vector<fs::path> names = {fs::path(), path("missing"), path("folder")};
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    names.push_back(path("pipe"));
#endif
    for (const fs::path &name : names) {
        SCOPED_TRACE(name.string());
        EXPECT_FALSE(FileExists(name));
        EXPECT_EQ(ClassifyTextFile(name, kPlainTextTestBytes, 0, true), kTextFileMissing);
        EXPECT_EQ(LoadTextFile(name, kLimit).result, R::CannotOpen);
    }
    EXPECT_TRUE(FileExists(put("there", "x")));
}

#ifndef _WIN32
// Root reads a file whatever its mode, so a device node without a driver
// stands in for an unreadable file there.
TEST_F(TextFile, UnreadableFileGivesTheSystemsDescription) {
    fs::path unreadable;
    if (::geteuid() != 0) {
        unreadable = put("locked", "text");
        ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
        EXPECT_EQ(ClassifyTextFile(unreadable, kPlainTextTestBytes, 0, true), kTextFileCannotOpen);
        EXPECT_EQ(LoadTextFile(unreadable, kLimit).result, R::CannotOpen);
    } else {
        unreadable = path("no-driver");
        if (::mknod(unreadable.c_str(), S_IFCHR | 0600, makedev(240, 0)) != 0)
            GTEST_SKIP() << "cannot make a device node here";
    }
    std::u16string error = u"stale";
    EXPECT_EQ(ReadTextFile(unreadable, &error), std::u16string());
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error, u"stale");
}
#endif

TEST_F(TextFile, ClassifyCountsAgainstTheThreshold) {
    struct Case {
        std::string bytes;
        int threshold;
        bool skipMarks;
        int expected;
    };
    const Case cases[] = {
        {"ab\x01\x02", 50, true, kTextFileMixedLines},  // exactly 50 % bad is not more than 50
        {"ab\x01\x02\x03", 50, true, kTextFileNotPlain},
        {std::string("a\0b", 3), 0, false, kTextFileNotPlain},  // NUL counts once marks are not skipped
        {std::string("\xFF\xFE\x00\x00", 4), 0, false, kTextFileNotPlain},
        {std::string("\0\0\0", 3), 0, true, kTextFileMixedLines},  // nothing examined is 0 %
        {"x\xFE", 0, true, kTextFileMixedLines},
        {"a\r\nb\n", 0, true, kTextFileMixedLines},
        // A UTF-16 text is judged by its characters: U+0A1B holds 0x1B.
        {utf16(u"\u0A1B", true), 0, true, kTextFileMixedLines},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.size());
        EXPECT_EQ(ClassifyTextBytes(c.bytes, c.threshold, c.skipMarks), c.expected);
    }
}

// Whatever line ends the text box reports, the file has CR LF, and loading it
// gives the text back (less empty lines at its start), in either encoding. A
// Windows-1252 file is written only where loading reads it as the same text;
// where it would not be, the file is UTF-8 behind a byte-order mark.
// Lines are looked for in blocks of characters: a line end of each kind at
// every place of a long text, the blocks' edges included, and two in a row,
// of which only the one that closes the last line is no part of the text.
TEST(TextFromFileBytes, LineEndsAtEveryPlaceOfALongLine) {
    constexpr std::size_t kLine = 40;
    for (const std::string end : {"\r\n", "\n", "\r", "\n\r", "\r\n\r\n"}) {
        const std::u16string joined = end.size() == 1 || end == "\r\n" ? u"\r\n" : u"\r\n\r\n";
        for (std::size_t at = 1; at < kLine; ++at) {
            SCOPED_TRACE(at);
            const std::string before(at, 'x');
            const std::string after(kLine - at, '\xC3');
            const std::u16string afterText(kLine - at, u'\u00C3');
            EXPECT_EQ(TextFromFileBytes(before + end + after), FromUtf8(before) + joined + afterText);
            EXPECT_EQ(TextFromFileBytes(before + end + std::string(kLine - at, 'y') + end),
                      FromUtf8(before) + joined + std::u16string(kLine - at, u'y') + joined.substr(2));
        }
    }
}

TEST_F(TextFile, SaveThenLoadGivesTheTextBack) {
    using E = TextFileEncoding;
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        E encoding;
        std::u16string text;
        std::string written;
        std::u16string loaded;
    };
    const Case cases[] = {
        {E::Utf8, u"a\r\nb", "a\r\nb\r\n", u"a\r\nb"},
        {E::Utf8, u"a\nb\n", "a\r\nb\r\n\r\n", u"a\r\nb\r\n"},
        {E::Utf8, u"a\rb", "a\r\nb\r\n", u"a\r\nb"},
        {E::Utf8, u"\r\n\r\nlate start", "\r\n\r\nlate start\r\n", u"late start"},
        {E::Utf8, u"Gr\u00FC\u00DFe \u20AC \U0001F600",
         "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80\r\n", u"Gr\u00FC\u00DFe \u20AC \U0001F600"},
        {E::Utf8, u"\u0141\u00F3d\u017A \u0142", "\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x82\r\n", u"\u0141\u00F3d\u017A \u0142"},
        // Plain ASCII is the same bytes either way, and carries no mark.
        {E::Windows1252OrUtf8, u"a\nb\n", "a\r\nb\r\n\r\n", u"a\r\nb\r\n"},
        {E::Windows1252OrUtf8, u"Gr\u00FC\u00DFe \u20AC", "Gr\xFC\xDF" "e \x80\r\n", u"Gr\u00FC\u00DFe \u20AC"},
        {E::Windows1252OrUtf8, u"\u0141\u00F3d\u017A \u0142", mark + "\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x82\r\n",
         u"\u0141\u00F3d\u017A \u0142"},
        {E::Windows1252OrUtf8, u"\U0001F600", mark + "\xF0\x9F\x98\x80\r\n", u"\U0001F600"},
        // These fit the code page, but their bytes would load as UTF-8 ("é")
        // or as a UTF-16 mark.
        {E::Windows1252OrUtf8, u"\u00C3\u00A9", mark + "\xC3\x83\xC2\xA9\r\n", u"\u00C3\u00A9"},
        {E::Windows1252OrUtf8, u"\u00FF\u00FEok", mark + "\xC3\xBF\xC3\xBEok\r\n", u"\u00FF\u00FEok"},
        {E::Windows1252OrUtf8, u"\r\n\u00FE\u00FFok", mark + "\r\n\xC3\xBE\xC3\xBFok\r\n", u"\u00FE\u00FFok"},
    };
    const fs::path file = path("saved.txt");
    for (const Case &c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        EXPECT_EQ(TextFileBytes(c.text, c.encoding), c.written);
        const TextFileLoad load = LoadTextFile(put("table.txt", c.written), kLimit);
        EXPECT_EQ(load.result, R::Loaded);
        EXPECT_EQ(load.text, c.loaded);

        // Save as this platform saves: nothing lost, and the bytes of the
        // rows of its own encoding.
        FileWriteError error;
        EXPECT_TRUE(WriteTextFile(c.text, file.u16string(), &error)) << ToUtf8(error.reason);
        if (c.encoding == kSavedTextEncoding) {
            EXPECT_EQ(contents(file), c.written);
        }
        EXPECT_EQ(LoadTextFile(file, kLimit).text, c.loaded);
        EXPECT_TRUE(WriteTextFile(c.loaded, file.u16string(), &error));
        EXPECT_EQ(LoadTextFile(file, kLimit).text, c.loaded);
    }
}

#ifndef _WIN32
// A write that fails part-way (here: the file size limit, which holds for
// root too) leaves the old file exactly as it was and says why.
TEST_F(TextFile, FailedSaveKeepsTheOldFile) {
    const std::string old = "the old letter\r\n";
    const fs::path file = put("letter.txt", old);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    FileWriteError error;
    const bool written = WriteTextFile(std::u16string(5000, u'n'), file.u16string(), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(error.reason, SystemErrorText(EFBIG));
    EXPECT_FALSE(error.leftIncomplete);
    EXPECT_EQ(contents(file), old);
    EXPECT_EQ(entries(), std::set<std::string>{"letter.txt"});

    EXPECT_FALSE(WriteTextFile(u"x", path("gone/letter.txt").u16string(), &error));
    EXPECT_EQ(error.reason, SystemErrorText(ENOENT));
    EXPECT_FALSE(WriteTextFile(u"x", m_folder.u16string(), &error));
    EXPECT_EQ(error.reason, SystemErrorText(EISDIR));
}
#endif

}  // namespace
