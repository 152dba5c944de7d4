// A sender picks the names of attached files; none of them may lead a write
// out of the folder the receiver chose, or onto a hidden or special name.
#include "core/files/SafeFileName.h"
#include "core/text/Unicode.h"
#include "tests/core/platform/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

TEST(SafeFileName, LongNamesAreCutWithoutSplittingACharacter) {
    EXPECT_EQ(SafeBaseName(std::u16string(300, u'x')), std::u16string(200, u'x'));
    // A character beyond the 16-bit range straddling the cut goes whole.
    const std::u16string straddling = std::u16string(199, u'x') + u"\U0001F600" + u"tail";
    EXPECT_EQ(SafeBaseName(straddling), std::u16string(199, u'x'));
    const std::u16string inside = std::u16string(198, u'x') + u"\U0001F600" + u"tail";
    EXPECT_EQ(SafeBaseName(inside), inside.substr(0, 200));
}

TEST(SafeFileName, UnusedPathNeverNamesAnExistingFile) {
    const TemporaryFolder folder;
    const std::u8string u8 = folder.path().u8string();
    const std::u16string dir = FromUtf8(std::string(u8.begin(), u8.end()));
    const auto make = [&](const char *name) { std::ofstream(folder / name) << "x"; };

    EXPECT_EQ(UnusedPath(dir, u"a.txt"), dir + u"/a.txt");
    EXPECT_EQ(UnusedPath(dir + u"/", u"a.txt"), dir + u"/a.txt");
    make("a.txt");
    make("a-1.txt");
    EXPECT_EQ(UnusedPath(dir, u"a.txt"), dir + u"/a-2.txt");
    // No extension, or only a leading dot: the number goes at the end.
    make("README");
    EXPECT_EQ(UnusedPath(dir, u"README"), dir + u"/README-1");
    make(".hidden");
    EXPECT_EQ(UnusedPath(dir, u".hidden"), dir + u"/.hidden-1");
    // A folder of that name is taken too.
    std::filesystem::create_directory(folder / "b.txt");
    EXPECT_EQ(UnusedPath(dir, u"b.txt"), dir + u"/b-1.txt");
    EXPECT_EQ(UnusedPath(u"", u"x.txt").substr(0, 2), u"./");
}

#ifndef _WIN32
// A link to nothing is no file, but a write that may not replace anything
// fails on it: the name is taken.
TEST(SafeFileName, UnusedPathPassesADanglingLink) {
    const TemporaryFolder folder;
    std::filesystem::create_symlink(folder / "nowhere", folder / "c.txt");
    const std::u8string u8 = folder.path().u8string();
    const std::u16string dir = FromUtf8(std::string(u8.begin(), u8.end()));
    EXPECT_EQ(UnusedPath(dir, u"c.txt"), dir + u"/c-1.txt");
}
#endif
