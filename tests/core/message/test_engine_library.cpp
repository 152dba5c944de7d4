// The binding to the engine library: the built library beside the program
// gives all nine exports, and a library that cannot be used says which file
// and why (the loader's reason, or the exports messages need that it lacks).
#include <gtest/gtest.h>

#include "core/message/EngineLibrary.h"
#include "core/platform/ProgramFolder.h"
#include "core/text/Unicode.h"
#include "tests/core/platform/TemporaryFolder.h"

#include <fstream>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

bool AllNull(const EngineExports &e) {
    return !e.alb && !e.dalb && !e.oi && !e.eb && !e.db && !e.cob && !e.dcob && !e.cci && !e.mt;
}

int32_t TSN_CALL StorageReady() { return TSN_STORAGE_READY; }

}  // namespace

TEST(EngineLibrary, InstalledLibraryBesideTheProgramGivesAllNineExports) {
    EngineLibrary library;
    const EngineExports &e = library.exports();
    ASSERT_TRUE(library.isLoaded()) << ToUtf8(library.failure().reason);
    EXPECT_TRUE(library.failure().isEmpty());
    EXPECT_EQ(library.fileName(),
              SharedLibrary::pathInFolder(ExecutableFolder(), SharedLibrary::platformFileName(u"tsn")));
    for (const void *address :
         {reinterpret_cast<const void *>(e.alb), reinterpret_cast<const void *>(e.dalb),
          reinterpret_cast<const void *>(e.oi), reinterpret_cast<const void *>(e.eb),
          reinterpret_cast<const void *>(e.db), reinterpret_cast<const void *>(e.cob),
          reinterpret_cast<const void *>(e.dcob), reinterpret_cast<const void *>(e.cci),
          reinterpret_cast<const void *>(e.mt)})
        EXPECT_NE(address, nullptr);
    // The same table on every call: the library is loaded once.
    EXPECT_EQ(&library.exports(), &e);
    // Bound to the function of its name: mt writes a NUL-terminated text.
    char sentences[TSN_MT_BUFFER_SIZE] = {};
    const int32_t length = e.mt(1, sentences);
    ASSERT_GT(length, 0);
    EXPECT_LE(length, TSN_MT_MAX_LENGTH);
    EXPECT_EQ(sentences[length], '\0');
}

TEST(EngineLibrary, FileThatCannotBeLoadedIsNamedWithTheLoadersReason) {
    TemporaryFolder folder;
    std::ofstream(folder / "empty", std::ios::binary).flush();
    std::ofstream(folder / "text", std::ios::binary) << "not a library\n";
    for (const std::u16string &path :
         {(folder / "no-such-folder" / "tsn").u16string(), (folder / "empty").u16string(), (folder / "text").u16string()}) {
        SCOPED_TRACE(ToUtf8(path));
        EngineLibrary library(path);
        EXPECT_TRUE(AllNull(library.exports()));
        EXPECT_FALSE(library.isLoaded());
        const EngineLoadFailure &failure = library.failure();
        EXPECT_EQ(failure.fileName, path);
        EXPECT_FALSE(failure.reason.empty());
        EXPECT_NE(failure.reason.substr(0, path.size()), path) << ToUtf8(failure.reason);
        EXPECT_TRUE(failure.missing.empty());
        EXPECT_TRUE(library.fileName().empty() || library.fileName() == path);
    }
}

TEST(EngineLibrary, LibraryWithoutTheEnginesExportsNamesThoseMessagesNeed) {
#ifdef _WIN32
    const std::u16string other = u"kernel32.dll";
#else
    const std::u16string other = u"libc.so.6";
#endif
    EngineLibrary library(other);
    EXPECT_TRUE(AllNull(library.exports()));
    ASSERT_TRUE(library.isLoaded()) << ToUtf8(library.failure().reason);
    const EngineLoadFailure &failure = library.failure();
    EXPECT_EQ(failure.fileName, other);
    EXPECT_TRUE(failure.reason.empty());
    // cci and mt serve the command line only and are not counted.
    EXPECT_EQ(failure.missing, (std::vector<std::u16string>{u"alb", u"dalb", u"oi", u"eb", u"db", u"cob", u"dcob"}));
}

TEST(EngineLibrary, ExportsGivenDirectlyAreUsedAsTheyAre) {
    EngineExports given;
    given.alb = StorageReady;
    EngineLibrary library(given);
    EXPECT_TRUE(library.isLoaded());
    EXPECT_TRUE(library.failure().isEmpty());
    EXPECT_EQ(library.exports().alb, given.alb);
    EXPECT_EQ(library.exports().oi, nullptr);
    EXPECT_TRUE(library.fileName().empty());
}
