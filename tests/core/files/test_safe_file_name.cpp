// A sender picks the names of attached files; none of them may lead a write
// out of the folder the receiver chose, or onto a hidden or special name.
#include "core/files/SafeFileName.h"
#include "core/platform/FilePath.h"
#include "core/text/Unicode.h"
#include "tests/core/platform/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

using namespace tessaline;

TEST(SafeFileName, ReducesHostileNamesToAPlainBaseName) {
    const struct {
        const char16_t *name;
        const char16_t *expected;
    } cases[] = {
        {u"letter.txt", u"letter.txt"},
        {u"../../etc/passwd", u"passwd"},
        {u"C:\\Windows\\system.ini", u"system.ini"},
        {u"dir/../x", u"x"},
        {u"..", u""},
        {u".profile", u"profile"},
        {u"a\u0001b\u007fc\u0085d", u"abcd"},
        {u"c:evil", u"cevil"},
        {u"  spaced.txt\u3000 ", u"spaced.txt"},
        {u"folder/", u""},
        // Names Windows keeps for devices, with or without extension, in any
        // case: a write there would reach the device, not a file.
        {u"CON", u"_CON"},
        {u"nul.txt", u"_nul.txt"},
        {u"Aux.tar.gz", u"_Aux.tar.gz"},
        {u"PRN .log", u"_PRN .log"},
        {u"COM1", u"_COM1"},
        {u"lpt9.doc", u"_lpt9.doc"},
        {u"COM\u00B9.txt", u"_COM\u00B9.txt"},
        {u"conout$", u"_conout$"},
        {u"con\u0131n$.txt", u"_con\u0131n$.txt"},  // the dotless i is an I in capitals
        {u"dir\\CON", u"_CON"},
        {u"CONSOLE.txt", u"CONSOLE.txt"},
        {u"COM10", u"COM10"},
        {u"LPT", u"LPT"},
        {u"icon.con", u"icon.con"},
        // Characters Windows forbids in names, and the trailing dots and
        // spaces it drops (which would make "CON." a device name).
        {u"a<b>c\"d|e?f*g.txt", u"abcdefg.txt"},
        {u"notes.txt. . ", u"notes.txt"},
        {u"CON.", u"_CON"},
    };
    for (const auto &c : cases) EXPECT_EQ(SafeBaseName(c.name), c.expected) << ToUtf8(c.name);
}

// A name is cut to what the system takes in one name (bytes of its UTF-8 on
// POSIX, UTF-16 units on Windows), less the room for "-9999", between
// characters and keeping the extension. The received names that once made
// the free-name search run for ever are here.
TEST(SafeFileName, LongNamesAreCutToWhatTheSystemTakes) {
    const auto times = [](int n, std::u16string_view unit) {
        std::u16string out;
        for (int i = 0; i < n; ++i) out += unit;
        return out;
    };
#ifdef _WIN32
    constexpr bool kBytes = false;
#else
    constexpr bool kBytes = true;
#endif
    const struct {
        std::u16string name;
        std::u16string expected;
    } cases[] = {
        {times(128, u"é"), kBytes ? times(125, u"é") : times(128, u"é")},
        {times(127, u"é"), kBytes ? times(125, u"é") : times(127, u"é")},
        {times(200, u"€"), kBytes ? times(83, u"€") : times(200, u"€")},
        {times(250, u"ä"), kBytes ? times(125, u"ä") : times(250, u"ä")},
        {times(300, u"x"), times(250, u"x")},
        {times(300, u"x") + u".txt", times(246, u"x") + u".txt"},
        {times(200, u"é") + u".pdf", kBytes ? times(123, u"é") + u".pdf" : times(200, u"é") + u".pdf"},
        // An extension that leaves no room for the stem is no extension.
        {u"a." + times(300, u"x"), u"a." + times(248, u"x")},
        // A character beyond the 16-bit range goes whole or not at all.
        {times(249, u"x") + u"\U0001F600", times(249, u"x")},
        {times(246, u"x") + u"\U0001F600" + u"tail", times(246, u"x") + (kBytes ? u"\U0001F600" : u"\U0001F600ta")},
        // Cut and trimmed to a device name, which gets its mark after all.
        {u"CON" + times(300, u" ") + u"x", u"_CON"},
        {u"nul." + times(300, u"x"), u"_nul." + times(245, u"x")},
        {u"con" + times(245, u" ") + u".x", u"_con" + times(244, u" ") + u".x"},
    };
    for (const auto &c : cases) {
        const std::u16string safe = SafeBaseName(c.name);
        EXPECT_EQ(safe, c.expected) << ToUtf8(c.name);
        EXPECT_LE(FileNameLength(safe) + 5, kMaxFileNameLength) << ToUtf8(c.name);
    }
}

TEST(SafeFileName, UnusedPathNeverNamesAnExistingFile) {
    const TemporaryFolder folder;
    const std::u16string dir = FromFilePath(folder.path());
    const auto make = [&](const char *name) { std::ofstream(folder / name) << "x"; };
    const auto unused = [](std::u16string_view in, std::u16string_view name) {
        const UnusedPathOutcome outcome = UnusedPath(in, name);
        EXPECT_TRUE(outcome.found) << ToUtf8(outcome.reason);
        return outcome.path;
    };

    EXPECT_EQ(unused(dir, u"a.txt"), dir + u"/a.txt");
    EXPECT_EQ(unused(dir + u"/", u"a.txt"), dir + u"/a.txt");
    make("a.txt");
    make("a-1.txt");
    EXPECT_EQ(unused(dir, u"a.txt"), dir + u"/a-2.txt");
    // No extension, or only a leading dot: the number goes at the end.
    make("README");
    EXPECT_EQ(unused(dir, u"README"), dir + u"/README-1");
    make(".hidden");
    EXPECT_EQ(unused(dir, u".hidden"), dir + u"/.hidden-1");
    // A folder of that name is taken too.
    std::filesystem::create_directory(folder / "b.txt");
    EXPECT_EQ(unused(dir, u"b.txt"), dir + u"/b-1.txt");
    EXPECT_EQ(unused(u"", u"x.txt").substr(0, 2), u"./");
}

#ifndef _WIN32
// The search ends: after the last number it gives up with the system's word
// for a name that exists, and a name that cannot be looked up is no reason
// to try the next number. (Wine reads the whole folder for every look-up,
// which makes ten thousand names take minutes; the code is the same there.)
TEST(SafeFileName, UnusedPathGivesUpWithTheSystemsReason) {
    const TemporaryFolder folder;
    const std::u16string dir = FromFilePath(folder.path());
    std::ofstream(folder / "n.txt") << "x";
    for (int i = 1; i <= kMaxNumberedNames; ++i) std::ofstream(folder / ("n-" + std::to_string(i) + ".txt")) << "x";
    UnusedPathOutcome outcome = UnusedPath(dir, u"n.txt");
    EXPECT_FALSE(outcome.found);
    EXPECT_EQ(outcome.path, dir + u"/n.txt");
    EXPECT_EQ(outcome.reason, FromUtf8(std::make_error_code(std::errc::file_exists).message()));

    const std::u16string tooLong(kMaxFileNameLength + 1, u'x');
    outcome = UnusedPath(dir, tooLong);
    EXPECT_FALSE(outcome.found);
    EXPECT_EQ(outcome.path, dir + u"/" + tooLong);
    EXPECT_EQ(outcome.reason, FromUtf8(std::make_error_code(std::errc::filename_too_long).message()));
}

// A link to nothing is no file, but a write that may not replace anything
// fails on it: the name is taken.
TEST(SafeFileName, UnusedPathPassesADanglingLink) {
    const TemporaryFolder folder;
    std::filesystem::create_symlink(folder / "nowhere", folder / "c.txt");
    const UnusedPathOutcome outcome = UnusedPath(FromFilePath(folder.path()), u"c.txt");
    EXPECT_TRUE(outcome.found);
    EXPECT_EQ(outcome.path, FromFilePath(folder.path()) + u"/c-1.txt");
}
#endif
