// Once the command line holds a key, its memory is kept from core files and
// from its user's other programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "cli/CliKey.h"
#include "core/text/Unicode.h"
#include "tests/core/platform/TemporaryFolder.h"

using namespace tessaline;
using namespace tessaline::cli;

namespace {

TEST(CliKey, AProcessHoldingAKeyCannotBeDumped) {
#ifndef __linux__
    GTEST_SKIP() << "only Linux has the switch";
#else
    const TemporaryFolder folder;
    const std::filesystem::path file = folder / "key.txt";
    std::ofstream(file) << "correct horse battery staple\nsecond line\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_EQ(::prctl(PR_GET_DUMPABLE), 1);
    int exitCode = 0;
    std::optional<std::u16string> key = ObtainKey(FromUtf8(file.string()), KeyRequest::Decrypt, &exitCode);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, u"correct horse battery staple");
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);
    EraseKeyCopy(*key);
#endif
}

}  // namespace
