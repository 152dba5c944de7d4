// What may be attached to a message being written: files are made in a
// folder of the test's own.
#include "core/message/OutgoingFiles.h"
#include "core/text/Unicode.h"
#include "tests/core/platform/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace tessaline;

namespace {

std::u16string Text(const std::filesystem::path &path) {
    const std::u8string utf8 = path.u8string();
    return FromUtf8(std::string(utf8.begin(), utf8.end()));
}

class OutgoingFilesTest : public ::testing::Test {
protected:
    TemporaryFolder m_folder;

    // name is UTF-8, which a narrow path on Windows would not be read as.
    std::u16string put(const std::string &name, const std::string &bytes) {
        const std::filesystem::path path = m_folder.path() / std::u8string(name.begin(), name.end());
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return Text(path);
    }
};

}  // namespace

TEST_F(OutgoingFilesTest, AttachesUpToThreeFilesAndTheLimit) {
    OutgoingFiles files;
    EXPECT_TRUE(files.add(put("empty.txt", "")).added());
    // A character the name field cannot carry, in a name every system allows.
    const AttachOutcome first = files.add(put("a\xe6\x97\xa5" "b.bin", std::string(kMaxAttachedTotal - 1, 'a')));
    EXPECT_TRUE(first.added());
    EXPECT_EQ(first.name, u"a_b.bin");
    EXPECT_EQ(files.totalSize(), kMaxAttachedTotal - 1);

    // One byte more than the limit: refused with the total it would make.
    const AttachOutcome over = files.add(put("two.txt", "xy"));
    EXPECT_EQ(over.refusal, AttachRefusal::OverLimit);
    EXPECT_EQ(over.total, kMaxAttachedTotal + 1);
    EXPECT_EQ(files.files().size(), 2u);

    EXPECT_TRUE(files.add(put("one.txt", "x")).added());  // exactly the limit
    EXPECT_EQ(files.totalSize(), kMaxAttachedTotal);
    EXPECT_EQ(files.roomForMore().refusal, AttachRefusal::TooManyFiles);
    EXPECT_EQ(files.add(put("fourth.txt", "")).refusal, AttachRefusal::TooManyFiles);

    files.remove(1);
    EXPECT_TRUE(files.roomForMore().added());
    EXPECT_EQ(files.totalSize(), 1);
    ASSERT_EQ(files.files().size(), 2u);
    EXPECT_EQ(files.files()[0].name, u"empty.txt");
    EXPECT_EQ(files.files()[1].name, u"one.txt");
    EXPECT_EQ(files.files()[1].contents, "x");
    EXPECT_TRUE(files.files()[1].contentsRead);
    for (std::ptrdiff_t k : {-1, 2, 5}) files.remove(k);  // no such file: nothing happens
    EXPECT_EQ(files.files().size(), 2u);
}

TEST_F(OutgoingFilesTest, RefusesWhatCannotBeSent) {
    OutgoingFiles files;
    ASSERT_TRUE(files.add(put("R\xc3\xa9sum\xc3\xa9.txt", "r")).added());  // Résumé.txt
    struct Case {
        std::u16string path;
        AttachRefusal refusal;
    };
    std::vector<Case> cases = {
        {Text(m_folder / "missing.txt"), AttachRefusal::Unreadable},
        {Text(m_folder / "no folder" / "missing.txt"), AttachRefusal::Unreadable},
        {Text(m_folder.path()), AttachRefusal::NotAFile},
        // The receiver could not tell two files of one name apart, whatever
        // the case of their letters, accented ones too.
        {put("sub/R\xc3\x89SUM\xc3\x89.TXT", "other"), AttachRefusal::NameTaken},
    };
#ifndef _WIN32
    const std::filesystem::path fifo = m_folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({Text(fifo), AttachRefusal::NotAFile});  // would block until someone writes
#endif
    for (const Case &c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        const AttachOutcome outcome = files.add(c.path);
        EXPECT_EQ(outcome.refusal, c.refusal);
        EXPECT_EQ(outcome.path, c.path);
        if (c.refusal == AttachRefusal::Unreadable) {
            EXPECT_FALSE(outcome.reason.empty());
        }
        if (c.refusal == AttachRefusal::NameTaken) {
            EXPECT_EQ(outcome.name, u"R\u00e9sum\u00e9.txt");
        }
    }
    EXPECT_EQ(files.files().size(), 1u);
}

#ifndef _WIN32
TEST_F(OutgoingFilesTest, AFileThatMayNotBeReadIsRefusedWithTheSystemsReason) {
    const std::u16string locked = put("locked.txt", "secret");
    std::filesystem::permissions(m_folder / "locked.txt", std::filesystem::perms::owner_write);
    if (std::ifstream(m_folder / "locked.txt").is_open()) GTEST_SKIP() << "the superuser reads any file";
    OutgoingFiles files;
    const AttachOutcome outcome = files.add(locked);
    EXPECT_EQ(outcome.refusal, AttachRefusal::Unreadable);
    EXPECT_EQ(outcome.reason, u"Permission denied");
    EXPECT_TRUE(files.files().empty());
}
#endif
