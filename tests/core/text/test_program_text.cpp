/*
 * Checks the program's text table and the current language, which are process-wide state. The
 * fixture writes a three-row table to a temporary folder and loads it before each test, then
 * clears the change handler and restores English afterwards, so no test sees another's state.
 * Lookups go by number in the current language. Changing the language calls a handler, and a
 * toggle switches between the two languages. A failed load reports why and keeps the table already
 * in force. The language setting is written to and read back from a file under a given folder.
 */
#include "core/text/ProgramText.h"

#include "core/platform/ProgramTextSetup.h"
#include "core/text/Entries.h"
#include "core/text/TextTable.h"
#include "core/text/Unicode.h"
#include "tests/core/platform/TemporaryFolder.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

// Converts the narrow form of the path from UTF-8 into the UTF-16 that the loaders take.
std::u16string pathOf(const std::filesystem::path &path) { return FromUtf8(path.string()); }

// A table of the test's own, loaded as the program's texts; every test leaves
// the language English and no handler set.
class ProgramText : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path file = m_folder / "tsn_e.dat";
        // Each row holds a number, a tab, the English text, a tab and the German text; the list
        // test expects exactly the two names in rows 200 and 201.
        std::ofstream(file, std::ios::binary) << "110\t&Key\t&Schlüssel\n"
                                                 "200\tEnglish\tEnglish\n"
                                                 "201\tDeutsch\tDeutsch\n";
        // Loading replaces the table that every later GetProgramText() call reads from.
        const ProgramTextLoad load = LoadProgramTextFile(pathOf(file));
        ASSERT_TRUE(load.loaded()) << ToUtf8(load.failureMessage);
        SetCurrentLanguage(kLanguageEnglish);
    }
    void TearDown() override {
        // The handler is cleared before the language is reset, so a handler that captured a local
        // of the finished test is never called.
        SetLanguageChangeHandler({});
        SetCurrentLanguage(kLanguageEnglish);
    }

    // The language stays switched after the call; TearDown restores it.
    static std::u16string textIn(int language, int number) {
        SetCurrentLanguage(language);
        return GetProgramText(number);
    }

    TemporaryFolder m_folder;
};

TEST(ProgramTextPath, OneSeparatorBesideTheFolder) {
    const struct {
        std::u16string_view directory;
        std::u16string_view path;
    } cases[] = {
        {u"/opt/tessaline", u"/opt/tessaline/tsn_e.dat"},
        {u"/", u"/tsn_e.dat"},
        {u"C:/", u"C:/tsn_e.dat"},
        {u"C:\\", u"C:\\tsn_e.dat"},
        {u"C:\\Program Files\\Tessaline", u"C:\\Program Files\\Tessaline\\tsn_e.dat"},
        {u"", u"tsn_e.dat"},
    };
    // An empty folder gives the bare name. A folder already ending in a separator gets none added,
    // and the separator added matches the kind the folder uses.
    for (const auto &c : cases) EXPECT_EQ(ProgramTextPath(c.directory, kProgramTextFile), c.path) << ToUtf8(c.directory);
}

TEST_F(ProgramText, TextsFollowTheCurrentLanguage) {
    EXPECT_EQ(textIn(kLanguageEnglish, 110), u"&Key");
    // The German column is read once the language is German.
    EXPECT_EQ(textIn(kLanguageGerman, 110), u"&Schlüssel");
    // Before start-up has chosen a language only English texts exist.
    for (int language : {kLanguageNotChosen, kLanguageReserved2, kLanguageReserved5})
        EXPECT_EQ(textIn(language, 110), u"&Key") << language;
    // Numbers missing from the table, 0 among them, give an empty text.
    EXPECT_EQ(GetProgramText(0), u"");
    EXPECT_EQ(GetProgramText(111), u"");
}

TEST_F(ProgramText, LanguageListToggleAndChanges) {
    int changes = 0;
    SetLanguageChangeHandler([&changes] { ++changes; });
    SetCurrentLanguage(kLanguageGerman);
    EXPECT_EQ(changes, 1);
    // Setting the language it already has does not call the handler.
    SetCurrentLanguage(kLanguageGerman);  // no change, nothing to redraw
    EXPECT_EQ(changes, 1);

    const std::vector<LanguageListItem> items = LanguageListItems();
    // Exactly two items, English first, each carrying its language constant as data.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, u"English");
    EXPECT_EQ(items[0].data, kLanguageEnglish);
    EXPECT_EQ(items[1].text, u"Deutsch");
    EXPECT_EQ(items[1].data, kLanguageGerman);

    // From German the toggle gives English, then German again; each of the two switches calls the
    // handler, so the count reaches 3.
    EXPECT_EQ(ToggleLanguage(), kLanguageEnglish);
    EXPECT_EQ(ToggleLanguage(), kLanguageGerman);
    EXPECT_EQ(CurrentLanguage(), kLanguageGerman);
    EXPECT_EQ(changes, 3);
    // From any language other than the two, the toggle goes to English.
    for (int other : {kLanguageNotChosen, kLanguageReserved3}) {
        SetCurrentLanguage(other);
        EXPECT_EQ(ToggleLanguage(), kLanguageEnglish) << other;
    }
}

// A table that cannot be used says why and leaves the loaded one in force.
TEST_F(ProgramText, FailedLoadReportsAndKeepsTheTable) {
    const std::filesystem::path file = m_folder / "broken.dat";
    {
        // The stream closes at the end of the block, so the file is complete before it is loaded.
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 599; ++i) out << "# a\n";
        out << "1\tYes\tJa\n2\tNo\n";
    }
    const ProgramTextLoad load = LoadProgramTextFile(pathOf(file));
    EXPECT_FALSE(load.loaded());
    EXPECT_EQ(load.status, kTableMissingTextBase - kTableLinesPerRange);
    EXPECT_EQ(load.path, pathOf(file));
    EXPECT_TRUE(load.failureMessage.starts_with(u"Missing string at line 601.\n" + pathOf(file) + u"\n\n"));
    // The table loaded in SetUp is still in force after the failure.
    EXPECT_EQ(GetProgramText(110), u"&Key");

    const std::u16string absent = pathOf(m_folder / "no_such_table.dat");
    const ProgramTextLoad missing = LoadProgramTextFile(absent);
    EXPECT_EQ(missing.status, kTableCannotOpen);
    EXPECT_TRUE(missing.failureMessage.starts_with(u"Cannot open file containing program text.\n" + absent + u"\n"));
    // Loading by file name alone also reports that the file cannot be opened.
    EXPECT_EQ(LoadProgramText(u"no_such_table.dat").status, kTableCannotOpen);
}

// The saved language: German only for exactly "DE" from a successful read.
TEST_F(ProgramText, LanguageSetting) {
#ifdef _WIN32
    // This platform's settings are not checked here.
    GTEST_SKIP() << "the registry side of the settings is the platform tests' to check";
#else
    // The temporary folder stands in as the settings root; the file the read goes to is the one
    // rewritten below.
    const std::u16string folder = pathOf(m_folder.path());
    const std::u16string key = u"Software\\Tessaline Project\\TSNL";
    EXPECT_EQ(ReadLanguageSetting(key, folder), kLanguageEnglish) << "nothing stored yet";

    SetCurrentLanguage(kLanguageGerman);
    // A save returns text that starts with its status code; "0" means success, and the first save
    // reports that a new key was created.
    EXPECT_EQ(SaveLanguageSetting(key, folder).substr(0, 20), u"0 New key created.  ");
    EXPECT_EQ(ReadLanguageSetting(key, folder), kLanguageGerman);
    SetCurrentLanguage(kLanguageEnglish);
    EXPECT_EQ(SaveLanguageSetting(key, folder).substr(0, 1), u"0");
    EXPECT_EQ(ReadLanguageSetting(key, folder), kLanguageEnglish);

    // Only an exact "DE" gives German. Lower case, a quoted value with a trailing space, an empty
    // value or another name give English, and a broken section after the value does not stop "DE"
    // from being read.
    const struct {
        const char *what;
        const char *contents;
        int language;
    } cases[] = {
        {"DE", "[General]\nLanguage=DE\n", kLanguageGerman},
        {"lower case", "[General]\nLanguage=de\n", kLanguageEnglish},
        {"trailing space", "[General]\nLanguage=\"DE \"\n", kLanguageEnglish},
        {"empty", "[General]\nLanguage=\n", kLanguageEnglish},
        {"other name", "[General]\nSprache=DE\n", kLanguageEnglish},
        {"damaged file", "[General]\nLanguage=DE\n[broken\n", kLanguageGerman},
        {"damaged, empty value", "[General]\nLanguage=\n[broken\n", kLanguageEnglish},
    };
    for (const auto &c : cases) {
        // trunc rewrites the file for each case, so no earlier value carries over.
        std::ofstream(m_folder / "Tessaline Project" / "TSNL.conf", std::ios::binary | std::ios::trunc) << c.contents;
        EXPECT_EQ(ReadLanguageSetting(key, folder), c.language) << c.what;
    }
    // Without an identity there is no key to read or write.
    EXPECT_EQ(ReadLanguageSetting(u"", folder), kLanguageEnglish);
    // With an empty key the save fails and its status is not "0".
    EXPECT_NE(SaveLanguageSetting(u"", folder).substr(0, 1), u"0");
#endif
}

}  // namespace
