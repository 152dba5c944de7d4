// The system's error texts and the program's folder.
#include <gtest/gtest.h>

#include "core/platform/ProgramFolder.h"
#include "core/platform/SystemError.h"
#include "core/text/Unicode.h"

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

using namespace tessaline;

TEST(SystemErrorText, IsTheSystemsOwnSentenceWithoutALineEnd) {
#ifdef _WIN32
    // Each code in the list, success included, must yield some text.
    const int codes[] = {ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DISK_FULL, 0x7FFF};
#else
    // The tests run in the C locale: the system's English words.
    EXPECT_EQ(SystemErrorText(ENOENT), u"No such file or directory");
    // These exact texts hold only in the C locale that the comment above names.
    EXPECT_EQ(SystemErrorText(ENOSPC), u"No space left on device");
    EXPECT_EQ(SystemErrorText(0), u"Success");
    const int codes[] = {0, ENOENT, EACCES, ENOSPC, EISDIR, 0x7FFF};
#endif
    // Every code, including one no error uses, must give non-empty text that ends in no CR, LF or
    // space.
    for (const int code : codes) {
        SCOPED_TRACE(code);
        const std::u16string text = SystemErrorText(code);
        EXPECT_FALSE(text.empty());
        EXPECT_NE(text.back(), u'\n');
        EXPECT_NE(text.back(), u'\r');
        EXPECT_NE(text.back(), u' ');
    }
}

TEST(ExecutableFolder, HoldsThisVeryProgram) {
    // The folder is absolute and has no trailing slash, so joining a file name to it gives a
    // single separator.
    const std::u16string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    const std::filesystem::path path(folder);
    EXPECT_TRUE(path.is_absolute());
    EXPECT_NE(folder.back(), u'/');
#ifdef _WIN32
    // The test executable itself must be found in that folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(path / "core_platform_tests.exe"));
#else
    EXPECT_TRUE(std::filesystem::is_regular_file(path / "core_platform_tests"));
#endif
}
