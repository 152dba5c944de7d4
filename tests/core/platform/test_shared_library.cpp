// Opening a shared library with the system's loader: the system's own
// libraries open and give their exports, and every file that cannot be opened
// names the loader's reason without the file's name in front of it.
#include <gtest/gtest.h>

#include "tests/core/platform/TemporaryFolder.h"
#include "core/platform/SharedLibrary.h"
#include "core/text/Unicode.h"

#include <fstream>
#include <string>

using namespace tessaline;

namespace {

#ifdef _WIN32
// A library that the loader finds by its bare name on each platform, paired with a function that
// library exports, so the tests need no library of their own.
constexpr char16_t kSystemLibrary[] = u"kernel32.dll";
constexpr char kSystemExport[] = "GetTickCount";
#else
constexpr char16_t kSystemLibrary[] = u"libc.so.6";
constexpr char kSystemExport[] = "strlen";
#endif

// Gives the path in its native form as UTF-16, the form that load() takes and that fileName() is
// compared against.
std::u16string Native(const std::filesystem::path &path) { return path.u16string(); }

}  // namespace

TEST(SharedLibrary, SystemLibraryOpensByNameAndResolvesItsExports) {
    SharedLibrary library;
    // An object that has loaded nothing resolves every name to null.
    EXPECT_EQ(library.resolve(kSystemExport), nullptr);
    // ASSERT stops here so the later checks never run against an unloaded library, and the
    // loader's reason is printed as UTF-8 when the load fails.
    ASSERT_TRUE(library.load(kSystemLibrary)) << ToUtf8(library.errorString());
    EXPECT_TRUE(library.isLoaded());
    // fileName() gives back the name exactly as it was passed, not a path the search resolved it
    // to.
    EXPECT_EQ(library.fileName(), kSystemLibrary);
    EXPECT_TRUE(library.errorString().empty());
    EXPECT_NE(library.resolve(kSystemExport), nullptr);
    // Even a loaded library gives null for a name it does not export.
    EXPECT_EQ(library.resolve("tsn_no_such_export"), nullptr);
}

TEST(SharedLibrary, FileThatCannotBeOpenedGivesTheLoadersReasonAlone) {
    TemporaryFolder folder;
    // A zero-byte file: the temporary stream is flushed and closed at the end of the statement.
    std::ofstream(folder / "empty.lib", std::ios::binary).flush();
    std::ofstream(folder / "text.lib", std::ios::binary) << "not a library\n";
    // what labels the trace, and missing marks the one case whose reason is known in advance.
    struct Case {
        const char *what;
        std::u16string fileName;
        bool missing;
    };
    const Case cases[] = {
        {"a path to no file", Native(folder / "no-such-folder" / "tsn.lib"), true},
        {"an empty file", Native(folder / "empty.lib"), false},
        {"a text file", Native(folder / "text.lib"), false},
        {"a name the search does not find", SharedLibrary::platformFileName(u"tsn-no-such-library"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SharedLibrary library;
        // A failed load leaves the object unloaded, keeps the name it was given, and resolves
        // nothing.
        EXPECT_FALSE(library.load(c.fileName));
        EXPECT_FALSE(library.isLoaded());
        EXPECT_EQ(library.fileName(), c.fileName);
        EXPECT_EQ(library.resolve(kSystemExport), nullptr);
        const std::u16string &reason = library.errorString();
        EXPECT_FALSE(reason.empty());
        // find() checks the whole reason, so the name may appear nowhere in it, not only not at
        // its start.
        EXPECT_EQ(reason.find(c.fileName), std::u16string::npos) << ToUtf8(reason);
        if (c.missing) {
            // Only for a path with no file behind it is the reason fixed, equal to
            // missingFileReason().
            EXPECT_EQ(reason, SharedLibrary::missingFileReason());
        }
    }
}

TEST(SharedLibrary, FileNamesAndPathsOfThePlatform) {
#ifdef _WIN32
    // On Windows ".dll" is appended, and the join adds a backslash only when the folder does not
    // already end in one, so "C:\\" gives "C:\\tsn.dll".
    EXPECT_EQ(SharedLibrary::platformFileName(u"tsn"), u"tsn.dll");
    EXPECT_EQ(SharedLibrary::pathInFolder(u"C:\\Program Files\\T", u"tsn.dll"), u"C:\\Program Files\\T\\tsn.dll");
    EXPECT_EQ(SharedLibrary::pathInFolder(u"C:\\", u"tsn.dll"), u"C:\\tsn.dll");
    // A drive with no separator and a leading ".\\" both count as paths.
    EXPECT_TRUE(SharedLibrary::isPath(u"C:tsn.dll"));
    EXPECT_TRUE(SharedLibrary::isPath(u".\\tsn.dll"));
#else
    // On other systems the name gets a "lib" prefix and a ".so" suffix, and the root "/" is joined
    // without a second slash.
    EXPECT_EQ(SharedLibrary::platformFileName(u"tsn"), u"libtsn.so");
    EXPECT_EQ(SharedLibrary::pathInFolder(u"/opt/tessaline", u"libtsn.so"), u"/opt/tessaline/libtsn.so");
    EXPECT_EQ(SharedLibrary::pathInFolder(u"/", u"libtsn.so"), u"/libtsn.so");
#endif
    EXPECT_TRUE(SharedLibrary::isPath(u"./tsn"));
    // A bare platform file name is not a path, so loading it goes through the loader's search;
    // "./tsn" is a path on every platform.
    EXPECT_FALSE(SharedLibrary::isPath(SharedLibrary::platformFileName(u"tsn")));
}
