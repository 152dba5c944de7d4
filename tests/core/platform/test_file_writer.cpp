// Writing a file whole: a regular file is replaced all or nothing and keeps
// what its access was; a link stays a link; a file with a second name, a
// pipe, a device or the program's own descriptor is written where it is; and
// every failure names the system's reason.
#include <gtest/gtest.h>

#include "core/platform/FilePath.h"
#include "core/platform/FileWriter.h"
#include "core/platform/SystemError.h"
#include "core/text/Unicode.h"

#include "tests/core/platform/OrdinaryUser.h"
#include "tests/core/platform/TemporaryFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#endif

using namespace tessaline;
namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "<unreadable>";
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void put(const fs::path &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool write(const fs::path &path, std::string_view bytes, FileWriteError *error) {
    return WriteWholeFile(path.u16string(), bytes, error);
}

std::set<std::string> entries(const fs::path &folder) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class FileWriter : public ::testing::Test {
protected:
    fs::path path(const std::string &name) const { return m_folder / name; }
    TemporaryFolder m_folder;
};

}  // namespace

TEST_F(FileWriter, RegularFilesAreReplacedWholeAndFailuresSayWhy) {
    FileWriteError error;
    ASSERT_TRUE(write(path("new.txt"), "fresh", &error)) << ToUtf8(error.reason);
    EXPECT_EQ(contents(path("new.txt")), "fresh");

    put(path("old.txt"), "a much longer old content");
    ASSERT_TRUE(write(path("old.txt"), "short", &error));
    EXPECT_EQ(contents(path("old.txt")), "short");

    // Large texts go through whole, and empty ones empty the file.
    const std::string large(3 * 1024 * 1024 + 17, 'L');
    ASSERT_TRUE(write(path("old.txt"), large, &error));
    EXPECT_EQ(contents(path("old.txt")), large);
    ASSERT_TRUE(write(path("old.txt"), "", &error));
    EXPECT_EQ(fs::file_size(path("old.txt")), 0u);

    // No temporary file is left behind.
    EXPECT_EQ(entries(m_folder.path()), (std::set<std::string>{"new.txt", "old.txt"}));

    // Failures carry the system's own words and leave nothing behind.
#ifdef _WIN32
    const int missingFolder = ERROR_PATH_NOT_FOUND;
#else
    const int missingFolder = ENOENT;
#endif
    EXPECT_FALSE(write(path("no-such-folder") / "out.txt", "x", &error));
    EXPECT_EQ(error.code, missingFolder);
    EXPECT_EQ(error.reason, SystemErrorText(missingFolder));
    EXPECT_FALSE(write(m_folder.path(), "x", &error));
    EXPECT_FALSE(error.reason.empty());
    EXPECT_FALSE(error.leftIncomplete);
    EXPECT_FALSE(WriteWholeFile(u"", "x", &error));
    EXPECT_EQ(entries(m_folder.path()), (std::set<std::string>{"new.txt", "old.txt"}));
}

// The temporary file beside a name as long as the system takes has a name
// that the system takes too.
TEST_F(FileWriter, TheLongestNameIsWrittenAndReplaced) {
    const std::string name(kMaxFileNameLength, 'n');
    FileWriteError error;
    ASSERT_TRUE(write(path(name), "first", &error)) << ToUtf8(error.reason);
    ASSERT_TRUE(write(path(name), "second", &error)) << ToUtf8(error.reason);
    EXPECT_EQ(contents(path(name)), "second");
    EXPECT_EQ(entries(m_folder.path()), (std::set<std::string>{name}));
}

// A file with a second name is rewritten in place, so the other name sees
// the new content too.
TEST_F(FileWriter, SecondNameSeesTheNewContent) {
    put(path("letter.txt"), "the old letter, longer than the new one");
#ifdef _WIN32
    ASSERT_TRUE(::CreateHardLinkW(path("other-name.txt").c_str(), path("letter.txt").c_str(), nullptr));
#else
    ASSERT_EQ(::link(path("letter.txt").c_str(), path("other-name.txt").c_str()), 0);
#endif
    // Wine counts one name whatever the file has; the count must only stay.
    const auto names = fs::hard_link_count(path("letter.txt"));
    FileWriteError error;
    ASSERT_TRUE(write(path("letter.txt"), "the new letter", &error)) << ToUtf8(error.reason);
    EXPECT_EQ(contents(path("letter.txt")), "the new letter");
    EXPECT_EQ(contents(path("other-name.txt")), "the new letter");
    EXPECT_EQ(fs::hard_link_count(path("letter.txt")), names);
    EXPECT_EQ(entries(m_folder.path()), (std::set<std::string>{"letter.txt", "other-name.txt"}));
}

#ifdef _WIN32

// A read-only file is neither replaced nor changed, with one name or two,
// and the system says why.
TEST_F(FileWriter, ReadOnlyFilesAreRefused) {
    for (const bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "second name" : "one name");
        const fs::path file = path("letter.txt");
        put(file, "old");
        if (secondName) {
            ASSERT_TRUE(::CreateHardLinkW(path("other-name.txt").c_str(), file.c_str(), nullptr));
        }
        ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
        const auto names = entries(m_folder.path());
        FileWriteError error;
        EXPECT_FALSE(write(file, "new", &error));
        EXPECT_EQ(error.code, static_cast<int>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(error.reason, SystemErrorText(ERROR_ACCESS_DENIED));
        EXPECT_FALSE(error.leftIncomplete);
        EXPECT_EQ(contents(file), "old");
        EXPECT_TRUE(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY);
        EXPECT_EQ(entries(m_folder.path()), names);
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove(file);
        fs::remove(path("other-name.txt"));
    }
}

// The null device swallows the text; no file appears.
TEST_F(FileWriter, DeviceNamesAreWrittenInPlace) {
    FileWriteError error;
    EXPECT_TRUE(WriteWholeFile(u"NUL", "plaintext that must vanish", &error)) << ToUtf8(error.reason);
    EXPECT_TRUE(entries(m_folder.path()).empty());
}

#else

TEST_F(FileWriter, LinksAreFollowedAndStayLinks) {
    put(path("old.txt"), "old");
    const struct {
        const char *link;
        const char *target;  // relative to the folder, as the link holds it
        const char *writtenFile;
    } rows[] = {
        {"link.txt", "old.txt", "old.txt"},
        {"dangling.txt", "later.txt", "later.txt"},
        {"chain.txt", "dangling.txt", "later.txt"},
        {"absolute.txt", nullptr, "old.txt"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.link);
        fs::create_symlink(row.target ? fs::path(row.target) : path("old.txt"), path(row.link));
        FileWriteError error;
        const std::string text = std::string("through ") + row.link;
        ASSERT_TRUE(write(path(row.link), text, &error)) << ToUtf8(error.reason);
        EXPECT_TRUE(fs::is_symlink(path(row.link)));
        EXPECT_EQ(contents(path(row.writtenFile)), text);
    }
    EXPECT_EQ(entries(m_folder.path()),
              (std::set<std::string>{"absolute.txt", "chain.txt", "dangling.txt", "later.txt", "link.txt", "old.txt"}));
}

// A link that someone else planted in a folder that everyone may write to and
// that has the sticky bit (as /tmp has) is not followed, whatever the
// system's fs.protected_symlinks: it could point at any file the writer may
// write. The link's owner or the folder's may have such links followed, as
// may anyone in a folder that lacks either mark. A second user plants the
// links in a folder of the test's own, so this needs root.
TEST_F(FileWriter, LinksPlantedInSharedFoldersAreNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting a link as another user needs root";
    const OrdinaryUser person = TheOrdinaryUser();
    constexpr uid_t kPlanter = 4321;
    ASSERT_EQ(::chown(m_folder.path().c_str(), person.uid, person.gid), 0);
    const fs::path shared = path("shared");
    fs::create_directory(shared);
    const fs::path victim = path("victim.txt");
    const struct {
        const char *what;
        mode_t folderMode;
        uid_t linkOwner;
        bool throughOwnLink;  // the person's own link elsewhere leads to it
        bool followed;
    } rows[] = {
        {"another user's link in a shared folder", 01777, kPlanter, false, false},
        {"reached through the person's own link", 01777, kPlanter, true, false},
        {"the person's own link there", 01777, person.uid, false, true},
        {"a link of the folder's owner there", 01777, 0, false, true},
        {"another user's link, folder without the sticky bit", 0777, kPlanter, false, true},
        {"another user's link, sticky folder others may not write", 01775, kPlanter, false, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(::chmod(shared.c_str(), row.folderMode), 0);
        put(victim, "old");
        ASSERT_EQ(::chown(victim.c_str(), person.uid, person.gid), 0);
        const fs::path link = shared / "x";
        fs::create_symlink(victim, link);
        ASSERT_EQ(::lchown(link.c_str(), row.linkOwner, row.linkOwner), 0);
        const fs::path own = path("mine");
        if (row.throughOwnLink) {
            fs::create_symlink(link, own);
            ASSERT_EQ(::lchown(own.c_str(), person.uid, person.gid), 0);
        }
        const fs::path named = row.throughOwnLink ? own : link;

        const std::optional<std::string> answer = RunAsOrdinaryUser([&] {
            FileWriteError error;
            return write(named, "new", &error) ? std::string() : std::to_string(error.code);
        });
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, row.followed ? std::string() : std::to_string(EACCES));
        EXPECT_EQ(contents(victim), row.followed ? "new" : "old");
        EXPECT_TRUE(fs::is_symlink(link));
        fs::remove(link);
        fs::remove(own);
    }
}

// The reader is what a person's "-o pipe" feeds; the pipe must stay a pipe.
TEST_F(FileWriter, NamedPipeIsWrittenThroughAndStaysAPipe) {
    const fs::path fifo = path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, path("pipe-link"));
    const std::string payload(100000, 'p');  // more than a pipe buffer holds
    for (const char *name : {"pipe", "pipe-link"}) {
        SCOPED_TRACE(name);
        std::string received;
        std::thread reader([&] {
            const int fd = ::open(fifo.c_str(), O_RDONLY);
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<std::size_t>(n));
            ::close(fd);
        });
        FileWriteError error;
        const bool written = write(path(name), payload, &error);
        reader.join();
        EXPECT_TRUE(written) << ToUtf8(error.reason);
        EXPECT_EQ(received, payload);
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    }
}

// Private copies of the null and the full device; the system's own are never
// touched. Making device nodes needs root, so other users skip this.
TEST_F(FileWriter, DeviceNodesStayDevices) {
    if (::geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
    ASSERT_EQ(::mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(::mknod(path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    FileWriteError error;
    EXPECT_TRUE(write(path("null"), "plaintext that must vanish", &error)) << ToUtf8(error.reason);
    // A device that refuses the data is a failure, not a success.
    EXPECT_FALSE(write(path("full"), "no room", &error));
    EXPECT_EQ(error.code, ENOSPC);
    EXPECT_EQ(error.reason, u"No space left on device");
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(path("null"))));
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(path("full"))));
    EXPECT_EQ(entries(m_folder.path()), (std::set<std::string>{"full", "null"}));
}

// /dev/fd/N is what a shell hands over for a redirection; the file behind it
// is appended to through the descriptor, neither replaced nor truncated.
TEST_F(FileWriter, OwnDescriptorIsWrittenInPlace) {
    const fs::path log = path("log.txt");
    put(log, "earlier lines\n");
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    struct stat before {};
    ::fstat(fd, &before);
    FileWriteError error;
    for (const std::string &name : {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd),
                                   "/dev/./fd/../fd/" + std::to_string(fd)}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(WriteWholeFile(FromUtf8(name), "appended\n", &error)) << ToUtf8(error.reason);
    }
    ::close(fd);
    struct stat after {};
    ::stat(log.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(contents(log), "earlier lines\nappended\nappended\nappended\n");
}

// What a write does to an existing file: one the writer may not write is
// refused with the system's reason and left exactly as it was, though its
// folder would allow a replacement; one it may write keeps its permission
// bits, owner, group and other names. "Person" is an ordinary user (nobody,
// when the tests run as root); the rows with another owner or with root as
// the writer need root to set up.
TEST_F(FileWriter, WritingKeepsModeOwnerAndOtherNamesAndRefusesReadOnlyFiles) {
    enum class Who { Person, Other, Root };
    enum class Outcome { Replaced, InPlace, Refused };
    struct Case {
        const char *what;
        mode_t mode;
        Who owner;
        bool hardLink;
        Who writer;
        Outcome outcome;
    };
    const Case cases[] = {
        {"read-only for all", 0444, Who::Person, false, Who::Person, Outcome::Refused},
        {"private, read-only", 0400, Who::Person, false, Who::Person, Outcome::Refused},
        {"second name, read-only", 0444, Who::Person, true, Who::Person, Outcome::Refused},
        {"group may read", 0640, Who::Person, false, Who::Person, Outcome::Replaced},
        {"set-user bit with its owner", 04755, Who::Person, false, Who::Person, Outcome::Replaced},
        {"second name", 0600, Who::Person, true, Who::Person, Outcome::InPlace},
        {"second name, set-user bit", 04755, Who::Person, true, Who::Person, Outcome::InPlace},
        // A replacement would belong to the person; written in place, the
        // file stays its owner's.
        {"another user's file that all may write", 0666, Who::Other, false, Who::Person, Outcome::InPlace},
        {"another user's file that others may read", 0644, Who::Other, false, Who::Person, Outcome::Refused},
        {"read-only for all, root writes", 0444, Who::Person, false, Who::Root, Outcome::Replaced},
        {"another user's file, root writes", 0640, Who::Other, false, Who::Root, Outcome::Replaced},
        {"another user's set-user file, root writes", 04750, Who::Other, false, Who::Root, Outcome::Replaced},
    };
    const bool root = ::geteuid() == 0;
    const OrdinaryUser person = TheOrdinaryUser();
    constexpr uid_t kOtherUser = 4321;
    constexpr gid_t kOtherGroup = 4322;
    // The person may make files in the folder: only the file itself refuses.
    if (root) {
        ASSERT_EQ(::chown(m_folder.path().c_str(), person.uid, person.gid), 0);
    }
    const std::string old = "the old letter, longer than the new one";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!root && (c.owner == Who::Other || c.writer == Who::Root)) continue;
        const fs::path file = path("letter.txt");
        fs::remove(file);
        fs::remove(path("other-name.txt"));
        put(file, old);
        if (root) {
            const bool other = c.owner == Who::Other;
            ASSERT_EQ(::chown(file.c_str(), other ? kOtherUser : person.uid, other ? kOtherGroup : person.gid), 0);
        }
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (c.hardLink) {
            ASSERT_EQ(::link(file.c_str(), path("other-name.txt").c_str()), 0);
        }
        struct stat before {};
        ::stat(file.c_str(), &before);
        const auto names = entries(m_folder.path());

        // The error's number, or nothing when written.
        const auto step = [&] {
            FileWriteError error;
            return write(file, "the new letter", &error) ? std::string() : std::to_string(error.code);
        };
        const std::optional<std::string> answer = c.writer == Who::Root ? step() : RunAsOrdinaryUser(step);
        ASSERT_TRUE(answer.has_value());
        struct stat after {};
        ::stat(file.c_str(), &after);
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(*answer, std::to_string(EACCES));
            EXPECT_EQ(SystemErrorText(EACCES), u"Permission denied");
            EXPECT_EQ(contents(file), old);
        } else {
            EXPECT_EQ(*answer, "");
            EXPECT_EQ(contents(file), "the new letter");
        }
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_ino == before.st_ino, c.outcome != Outcome::Replaced);
        EXPECT_EQ(entries(m_folder.path()), names);
    }
}

// A new file gets the mode any new file gets: the umask decides.
TEST_F(FileWriter, NewFileFollowsTheUmask) {
    const mode_t saved = ::umask(027);
    FileWriteError error;
    const bool written = write(path("new.txt"), "x", &error);
    ::umask(saved);
    ASSERT_TRUE(written) << ToUtf8(error.reason);
    struct stat st {};
    ::stat(path("new.txt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A full disk, on a file system of the test's own (a tmpfs in a mount
// namespace of this process alone, so it needs root): the system's words, the
// old content whole, no temporary file left; a file with a second name is
// refused before its first byte changes.
TEST_F(FileWriter, FullFileSystemKeepsTheOldFileAndSaysWhy) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    static const bool unshared =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!unshared) GTEST_SKIP() << "no mount namespace of our own: " << std::strerror(errno);
    const fs::path disk = path("disk");
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    struct Unmount {
        fs::path folder;
        ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
    } const unmount{disk};

    const std::string old(24 * 1024, 'o');
    const std::string tooMuch(48 * 1024, 'n');  // fits on its own, not beside the old content
    const struct {
        const char *what;
        bool existing;
        bool secondName;
        std::string bytes;
    } cases[] = {
        {"new file", false, false, std::string(80 * 1024, 'n')},
        {"replacing a file", true, false, tooMuch},
        {"file with a second name", true, true, std::string(80 * 1024, 'n')},
    };
    const fs::path file = disk / "letter.txt";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto &entry : fs::directory_iterator(disk)) fs::remove(entry.path());
        if (c.existing) put(file, old);
        if (c.secondName) {
            ASSERT_EQ(::link(file.c_str(), (disk / "other.txt").c_str()), 0);
        }
        const auto before = entries(disk);

        FileWriteError error;
        EXPECT_FALSE(write(file, c.bytes, &error));
        EXPECT_EQ(error.code, ENOSPC);
        EXPECT_EQ(error.reason, u"No space left on device");
        EXPECT_FALSE(error.leftIncomplete);
        EXPECT_EQ(entries(disk), before);
        if (c.existing) {
            EXPECT_EQ(contents(file), old);
        }
    }
    // Once there is room, the same write goes through.
    for (const auto &entry : fs::directory_iterator(disk)) fs::remove(entry.path());
    FileWriteError error;
    EXPECT_TRUE(write(file, tooMuch, &error)) << ToUtf8(error.reason);
}

// A file with a second name that fails after its first bytes were changed
// (here: the file size limit, which holds for root too) says that it is now
// incomplete; a replaced file in the same spot is left as it was.
TEST_F(FileWriter, InPlaceFailureSaysTheFileIsIncomplete) {
    put(path("linked.txt"), "old");
    put(path("single.txt"), "old");
    ASSERT_EQ(::link(path("linked.txt").c_str(), path("other.txt").c_str()), 0);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    FileWriteError inPlace, replaced;
    const bool inPlaceWritten = write(path("linked.txt"), std::string(5000, 'n'), &inPlace);
    const bool replacedWritten = write(path("single.txt"), std::string(5000, 'n'), &replaced);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(inPlaceWritten);
    EXPECT_EQ(inPlace.code, EFBIG);
    EXPECT_TRUE(inPlace.leftIncomplete);
    EXPECT_FALSE(replacedWritten);
    EXPECT_EQ(replaced.code, EFBIG);
    EXPECT_FALSE(replaced.leftIncomplete);
    EXPECT_EQ(contents(path("single.txt")), "old");
}

#endif
