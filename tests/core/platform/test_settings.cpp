// The settings store: values round trip, every status the callers see, and
// on POSIX the very file the Linux application has always written, damaged
// files included. On Windows the same rows run against a key of the test's
// own under HKEY_CURRENT_USER\Software, deleted afterwards.
#include <gtest/gtest.h>

#include "core/platform/Settings.h"
#include "core/platform/UserFolders.h"
#include "core/text/Unicode.h"

#include "tests/core/platform/TemporaryFolder.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <regex>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#endif

using namespace tessaline;

namespace {

std::string utf8(const std::u16string &s) { return ToUtf8(s); }

bool isWriteFailure(const std::u16string &status) {
    static const std::regex pattern("^[1-9][0-9]* Unable to create \\(or find\\) key\\.  .+$");
    return std::regex_match(utf8(status), pattern);
}

#ifndef _WIN32
// The settings file's bytes, for the rows that only the file side has.
std::string contentsOf(const std::filesystem::path &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "<unreadable>";
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::u16string writeFailure(int code) {
    return FromAscii(std::to_string(code)) + u" Unable to create (or find) key.  " + FromUtf8(std::strerror(code));
}

void put(const std::filesystem::path &path, const std::string &bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
#endif

// Where the settings of one test live: a folder of its own on POSIX, a key of
// its own in the registry on Windows.
class Settings : public ::testing::Test {
protected:
#ifdef _WIN32
    Settings() : m_keyPath(u"Software\\Tessaline Tests\\TSNL-" + FromAscii(std::to_string(std::random_device{}()))) {}
    ~Settings() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, std::wstring(m_keyPath.begin(), m_keyPath.end()).c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Tessaline Tests");  // only when no other test is in it
    }
    std::u16string folder() const { return {}; }
#else
    Settings() : m_keyPath(u"Software\\Tessaline Project\\TSNL") {}
    std::u16string folder() const { return m_folder.path().u16string(); }
    std::filesystem::path settingsFile() const { return m_folder / "Tessaline Project" / "TSNL.conf"; }
    TemporaryFolder m_folder;
#endif

    std::u16string save(std::u16string_view name, std::u16string_view value, std::u16string_view group = {}) {
        return SaveSetting(keyPath(group), name, value, folder());
    }
    std::u16string read(std::u16string_view name, std::u16string &value, std::u16string_view group = {}) {
        return ReadSetting(keyPath(group), name, value, folder());
    }
    std::u16string keyPath(std::u16string_view group) const {
        return group.empty() ? m_keyPath : m_keyPath + u'\\' + std::u16string(group);
    }

    std::u16string m_keyPath;
};

}  // namespace

TEST_F(Settings, FirstWriteCreatesTheKeyAndLaterWritesFindIt) {
    const std::u16string created = save(u"Language", u"DE");
    ASSERT_TRUE(created.starts_with(u"0 New key created.  ")) << utf8(created);
    EXPECT_GT(created.size(), std::u16string_view(u"0 New key created.  ").size()) << "the system's text follows";
    const std::u16string existing = save(u"Other", u"x");
    EXPECT_EQ(existing, u"0 Key already exists.  " + created.substr(created.find(u"  ") + 2));

    // A group below an existing key is a key of its own.
    EXPECT_TRUE(save(u"Left", u"0", u"Window").starts_with(u"0 New key created.")) << "group";
    EXPECT_TRUE(save(u"Top", u"0", u"Window").starts_with(u"0 Key already exists.")) << "group";
}

TEST_F(Settings, ValuesReadBackAsWritten) {
    const std::u16string values[] = {u"DE",          u"DE ",           u" lead",         u"",
                                     u"a, b",        u"x=y;[z] #c",    u"Schl\u00FCssel \u20AC",
                                     u"two\nlines",  u"back\\slash",   u"@at the start", u"say \"hi\"",
                                     u"\x01" u"a",   u"tab\tend\t",    u"\U0001F600"};
    for (const std::u16string &written : values) {
        SCOPED_TRACE(utf8(written));
        ASSERT_EQ(save(u"Language", written).front(), u'0');
        std::u16string value = u"unchanged";
        EXPECT_EQ(read(u"Language", value), u"0 OK");
        EXPECT_EQ(value, written);
    }
    std::u16string value;
    ASSERT_EQ(save(u"Language", u"in a group", u"Window").front(), u'0');
    EXPECT_EQ(read(u"Language", value, u"Window"), u"0 OK");
    EXPECT_EQ(value, u"in a group");
}

TEST_F(Settings, FailedReadsLeaveTheValueAlone) {
    std::u16string value = u"caller's";
    EXPECT_EQ(read(u"Language", value), u"1 Key not found or is empty.") << "nothing stored";
    ASSERT_EQ(save(u"Other", u"x").front(), u'0');
    EXPECT_EQ(read(u"Language", value), u"3 Name not found.");
    EXPECT_EQ(read(u"", value), u"2 Name not specified.");
    EXPECT_EQ(read(u"Language", value, u"Absent"), u"1 Key not found or is empty.");
    EXPECT_EQ(ReadSetting(u"Software\\Someone Else\\TSNL", u"Language", value, folder()),
              u"1 Key not found or is empty.") << "another publisher's key";
    EXPECT_EQ(value, u"caller's");
}

TEST_F(Settings, KeyPathsAndNamesThatCannotBeUsed) {
    const std::u16string badPaths[] = {u"",
                                       u"Software",
                                       u"Software\\Tessaline Project",
                                       u"Hardware\\Tessaline Project\\TSNL",
                                       u"Software\\\\TSNL",
                                       u"Software\\Tessaline Project\\TSNL\\",
                                       u"Software\\Tessaline/Project\\TSNL"};
    for (const std::u16string &path : badPaths) {
        SCOPED_TRACE(utf8(path));
        std::u16string value = u"caller's";
        EXPECT_EQ(ReadSetting(path, u"Language", value, folder()), u"1 Key not found or is empty.");
        EXPECT_EQ(value, u"caller's");
        EXPECT_TRUE(isWriteFailure(SaveSetting(path, u"Language", u"EN", folder())));
    }
    EXPECT_EQ(save(u"", u"EN"), u"2 Name not specified.");
#ifndef _WIN32
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.path())) << "nothing was written";
#endif
}

#ifndef _WIN32

// The file is the one the application has always written: a person's saved
// language is found where it was.
TEST_F(Settings, FileIsTheApplicationsIniFile) {
    ASSERT_EQ(save(u"Language", u"DE").front(), u'0');
    EXPECT_EQ(contentsOf(settingsFile()), "[General]\nLanguage=DE\n");
    ASSERT_EQ(save(u"Left", u"0", u"Window").front(), u'0');
    ASSERT_EQ(save(u"Language", u"EN").front(), u'0');
    EXPECT_EQ(contentsOf(settingsFile()), "[General]\nLanguage=EN\n\n[Window]\nLeft=0\n");

    // How values and names are escaped, as the file has always had them.
    const struct {
        std::u16string name;
        std::u16string value;
        std::string line;
    } rows[] = {
        {u"Language", u"DE ", "Language=\"DE \""},
        {u"Language", u"a, b", "Language=\"a, b\""},
        {u"Language", u"two\nlines", "Language=two\\nlines"},
        {u"Language", u"back\\slash \"q\"", "Language=back\\\\slash \\\"q\\\""},
        {u"Language", u"@at", "Language=@@at"},
        {u"Language", u"\x01" u"a", "Language=\\x1\\x61"},
        {u"Language", u"Schl\u00FCssel \U0001F600", "Language=Schl\xC3\xBCssel \xF0\x9F\x98\x80"},
        {u"a b", u"1", "a%20b=1"},
        {u"\u00E4\u20AC", u"1", "%E4%U20AC=1"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        std::filesystem::remove(settingsFile());
        ASSERT_EQ(save(row.name, row.value).front(), u'0');
        EXPECT_EQ(contentsOf(settingsFile()), "[General]\n" + row.line + "\n");
    }
}

// Lines this program never writes (comments, lists, typed values, the group
// really called General, hand-made spacing) are read as the format says and
// survive a rewrite of another value; the file comes out sorted by name.
TEST_F(Settings, OtherLinesOfTheFileAreReadAndKept) {
    put(settingsFile(),
        "\xEF\xBB\xBF; written by hand\n[General]\nList=a, b\nLanguage = \"DE\" ; chosen\nNumbers=@Variant(\\0\\0\\0\\x7f)\n"
        "Continued=one\\\n two\n\n[%General]\nLanguage=in General\n");
    const struct {
        std::u16string name;
        std::u16string group;
        std::u16string value;
    } rows[] = {
        {u"Language", u"", u"DE"},
        {u"List", u"", u""},
        {u"Numbers", u"", u""},
        {u"Continued", u"", u"one two"},
        {u"Language", u"General", u"in General"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(utf8(row.name + u" in " + row.group));
        std::u16string value = u"caller's";
        EXPECT_EQ(read(row.name, value, row.group), u"0 OK");
        EXPECT_EQ(value, row.value);
    }
    ASSERT_EQ(save(u"Language", u"EN").front(), u'0');
    EXPECT_EQ(contentsOf(settingsFile()),
              "[General]\nContinued=one\\\n two\nLanguage=EN\nList=a, b\nNumbers=@Variant(\\0\\0\\0\\x7f)\n\n"
              "[%General]\nLanguage=in General\n");
}

// A file with lines that cannot be read still gives every value that can;
// a write keeps the file as it was beside it before putting the readable
// lines back with the new value, and never overwrites an earlier copy.
TEST_F(Settings, DamagedFileGivesWhatCanBeReadAndIsKeptBeforeAWrite) {
    const struct {
        const char *what;
        std::string contents;
        std::u16string status;
        std::u16string value;
    } cases[] = {
        {"bad section after the value", "[General]\nLanguage=DE\n[broken\n", u"0 OK probably", u"DE"},
        {"bad section before the value", "[General\nLanguage=DE\n", u"0 OK probably", u"DE"},
        {"line without a value", "[General]\nLanguage=DE\ngarbage\n", u"0 OK probably", u"DE"},
        {"empty value", "[General]\nLanguage=\n[broken\n", u"4 " + FromUtf8(std::strerror(EBADMSG)), u"caller's"},
        {"value missing", "[General]\nOther=1\n[broken\n", u"3 Name not found.", u"caller's"},
        {"sound file", "[General]\n; a comment\nLanguage=DE\n", u"0 OK", u"DE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        put(settingsFile(), c.contents);
        std::u16string value = u"caller's";
        EXPECT_EQ(read(u"Language", value), c.status);
        EXPECT_EQ(value, c.value);
    }

    const std::string damaged = "[General]\nLanguage=DE\nOther=kept\n[broken\n";
    put(settingsFile(), damaged);
    const std::filesystem::path copy = settingsFile().string() + ".damaged";
    EXPECT_TRUE(save(u"Language", u"EN").starts_with(u"0 Key already exists."));
    EXPECT_EQ(contentsOf(copy), damaged);
    EXPECT_EQ(std::filesystem::status(copy).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(contentsOf(settingsFile()), "[General]\nLanguage=EN\nOther=kept\n");

    // A sound file is written without a copy; a second damage gets a copy
    // of its own.
    EXPECT_EQ(save(u"Language", u"DE").front(), u'0');
    EXPECT_FALSE(std::filesystem::exists(copy.string() + "-2"));
    put(settingsFile(), "[General\nLanguage=EN\n");
    EXPECT_EQ(save(u"Language", u"DE").front(), u'0');
    EXPECT_EQ(contentsOf(copy), damaged);
    EXPECT_EQ(contentsOf(copy.string() + "-2"), "[General\nLanguage=EN\n");
}

// Without room for the copy the damaged file is not rewritten either.
TEST_F(Settings, DamagedFileIsNotRewrittenWhenNoCopyCanBeKept) {
    const std::string damaged = "[General]\nLanguage=DE\n[broken\n";
    put(settingsFile(), damaged);
    std::filesystem::create_directory(settingsFile().string() + ".damaged");
    for (int n = 2; n <= 99; ++n) std::filesystem::create_directory(settingsFile().string() + ".damaged-" + std::to_string(n));
    const std::u16string status = save(u"Language", u"EN");
    EXPECT_EQ(status, writeFailure(EEXIST));
    EXPECT_EQ(contentsOf(settingsFile()), damaged);
}

TEST_F(Settings, SettingsThatCannotBeWrittenOrRead) {
    // The settings file is a folder: it can be neither read nor replaced.
    std::filesystem::create_directories(settingsFile());
    std::u16string value = u"caller's";
    EXPECT_EQ(read(u"Language", value), u"1 Key not found or is empty.");
    EXPECT_EQ(save(u"Language", u"EN"), writeFailure(EISDIR));
    std::filesystem::remove(settingsFile());

    // Settings the person made read-only stay as they are (root may write
    // anything, so the row is for everyone else).
    if (::geteuid() != 0) {
        put(settingsFile(), "[General]\nLanguage=DE\n");
        std::filesystem::permissions(settingsFile(), std::filesystem::perms::owner_read);
        EXPECT_TRUE(isWriteFailure(save(u"Language", u"EN")));
        EXPECT_EQ(contentsOf(settingsFile()), "[General]\nLanguage=DE\n");
        std::filesystem::remove(settingsFile());
    }

    // The settings folder is a plain file: nothing can be created under it.
    const std::filesystem::path blocker = m_folder / "blocker";
    put(blocker, "");
    const std::u16string status = SaveSetting(m_keyPath, u"Language", u"EN", blocker.u16string());
    EXPECT_EQ(status, writeFailure(ENOTDIR));
    EXPECT_EQ(ReadSetting(m_keyPath, u"Language", value, blocker.u16string()), u"1 Key not found or is empty.");
    EXPECT_EQ(value, u"caller's");
}

// Settings kept elsewhere and linked into place (as dotfile managers do)
// stay linked.
TEST_F(Settings, LinkedSettingsStayLinked) {
    const std::filesystem::path real = m_folder / "dotfiles" / "TSNL.conf";
    put(real, "[General]\nLanguage=DE\n");
    std::filesystem::create_directories(settingsFile().parent_path());
    std::filesystem::create_symlink(real, settingsFile());
    ASSERT_EQ(save(u"Language", u"EN").front(), u'0');
    EXPECT_TRUE(std::filesystem::is_symlink(settingsFile()));
    EXPECT_EQ(contentsOf(real), "[General]\nLanguage=EN\n");
}

// An environment variable as it was before the test, given back afterwards.
class SavedVariable {
public:
    explicit SavedVariable(const char *name) : m_name(name) {
        if (const char *v = std::getenv(name)) m_value = v;
    }
    ~SavedVariable() {
        if (m_value) {
            ::setenv(m_name, m_value->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    SavedVariable(const SavedVariable &) = delete;
    SavedVariable &operator=(const SavedVariable &) = delete;

private:
    const char *m_name;
    std::optional<std::string> m_value;
};

TEST(SettingsFolder, FollowsTheConfigurationFolderOfTheUser) {
    const SavedVariable config("XDG_CONFIG_HOME");
    const SavedVariable home("HOME");
    ::setenv("XDG_CONFIG_HOME", "/tmp/elsewhere", 1);
    ::setenv("HOME", "/home/someone/", 1);
    EXPECT_EQ(UserSettingsFolder(), u"/tmp/elsewhere");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserSettingsFolder(), u"/home/someone/.config");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(UserSettingsFolder(), u"/home/someone/.config");
}

// File dialogs start in the desktop's documents folder where it names one
// that exists, else in Documents of the home folder, else in the home folder.
TEST(DocumentsFolder, IsTheDesktopsThenDocumentsThenHome) {
    const SavedVariable config("XDG_CONFIG_HOME");
    const SavedVariable homeVariable("HOME");
    TemporaryFolder folder;
    const std::string home = folder.path().string();
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    const std::u16string home16 = FromUtf8(home);
    EXPECT_EQ(DocumentsFolder(), home16);
    std::filesystem::create_directories(folder.path() / "Documents");
    EXPECT_EQ(DocumentsFolder(), home16 + u"/Documents");
    std::filesystem::create_directories(folder.path() / ".config");
    std::ofstream(folder.path() / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                                  << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    // Named, but not there.
    EXPECT_EQ(DocumentsFolder(), home16 + u"/Documents");
    std::filesystem::create_directories(folder.path() / "Dokumente");
    EXPECT_EQ(DocumentsFolder(), home16 + u"/Dokumente");
}

#endif
