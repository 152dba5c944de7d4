#include "FileOutput.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <thread>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tessaline::FileWriteFailure;
using tessaline::WriteWholeFile;

namespace {

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

mode_t fileType(const QString &path) {
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void put(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct stat statOf(const QString &path) {
    struct stat st {};
    ::stat(encoded(path).constData(), &st);
    return st;
}

// A tmpfs of its own over folder, in a mount namespace of this process alone:
// nothing outside sees it, and it goes when the process does. Needs root;
// nullopt with the reason otherwise.
std::optional<QString> mountSmallFileSystem(const QString &folder, const char *size) {
    if (::geteuid() != 0) return QStringLiteral("mounting a file system needs root");
    static const bool unshared = ::unshare(CLONE_NEWNS) == 0 &&
                                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!unshared) return QStringLiteral("no mount namespace of our own: ") + qt_error_string(errno);
    const QByteArray options = QByteArray("size=") + size;
    if (::mount("tmpfs", encoded(folder).constData(), "tmpfs", 0, options.constData()) != 0)
        return QStringLiteral("cannot mount a tmpfs: ") + qt_error_string(errno);
    return std::nullopt;
}

class FileOutput : public ::testing::Test {
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); }
    QTemporaryDir m_dir;
};

TEST_F(FileOutput, RegularFilesAreReplacedWholeAndLinksFollowed) {
    FileWriteFailure error;
    ASSERT_TRUE(WriteWholeFile(path("new.txt"), "fresh", &error)) << error.reason.toStdString();
    EXPECT_EQ(contents(path("new.txt")), "fresh");

    put(path("old.txt"), "a much longer old content");
    ASSERT_TRUE(WriteWholeFile(path("old.txt"), "short", &error));
    EXPECT_EQ(contents(path("old.txt")), "short");

    ASSERT_TRUE(QFile::link(path("old.txt"), path("link.txt")));
    ASSERT_TRUE(WriteWholeFile(path("link.txt"), "through the link", &error));
    EXPECT_EQ(fileType(path("link.txt")), S_IFLNK);
    EXPECT_EQ(contents(path("old.txt")), "through the link");

    // A link to a file that does not exist yet makes the file, and stays a link.
    ASSERT_TRUE(QFile::link(path("later.txt"), path("dangling.txt")));
    ASSERT_TRUE(WriteWholeFile(path("dangling.txt"), "made through the link", &error)) << error.reason.toStdString();
    EXPECT_EQ(fileType(path("dangling.txt")), S_IFLNK);
    EXPECT_EQ(contents(path("later.txt")), "made through the link");

    // No temporary file is left behind.
    EXPECT_EQ(entries(), (QStringList{"dangling.txt", "later.txt", "link.txt", "new.txt", "old.txt"}));

    // Failures carry the system's own words.
    EXPECT_FALSE(WriteWholeFile(path("no-such-folder/out.txt"), "x", &error));
    EXPECT_EQ(error.reason, qt_error_string(ENOENT));
    EXPECT_FALSE(WriteWholeFile(m_dir.path(), "x", &error));
    EXPECT_EQ(error.reason, qt_error_string(EISDIR));
    EXPECT_FALSE(error.leftIncomplete);
}

// The reader is what a user's "-o pipe" feeds; the pipe must stay a pipe.
TEST_F(FileOutput, NamedPipeIsWrittenThroughAndStaysAPipe) {
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(encoded(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, path("pipe-link")));
    const QByteArray payload(100000, 'p');  // more than a pipe buffer holds

    for (const char *name : {"pipe", "pipe-link"}) {
        QByteArray received;
        std::thread reader([&] {
            const int fd = ::open(encoded(fifo).constData(), O_RDONLY);
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) received.append(buffer, n);
            ::close(fd);
        });
        FileWriteFailure error;
        const bool written = WriteWholeFile(path(name), payload, &error);
        reader.join();
        EXPECT_TRUE(written) << name << ": " << error.reason.toStdString();
        EXPECT_EQ(received, payload) << name;
        EXPECT_EQ(fileType(fifo), S_IFIFO) << name;
    }
    EXPECT_EQ(fileType(path("pipe-link")), S_IFLNK);
}

// Private copies of the null and the full device; the system's own are never
// touched. Making device nodes needs root, so other users skip this.
TEST_F(FileOutput, DeviceNodesStayDevices) {
    if (::geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
    const QString null = path("null"), full = path("full");
    ASSERT_EQ(::mknod(encoded(null).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(::mknod(encoded(full).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);

    FileWriteFailure error;
    EXPECT_TRUE(WriteWholeFile(null, "plaintext that must vanish", &error)) << error.reason.toStdString();
    EXPECT_EQ(fileType(null), S_IFCHR);

    // A device that refuses the data is a failure, not a success.
    EXPECT_FALSE(WriteWholeFile(full, "no room", &error));
    EXPECT_EQ(error.reason, qt_error_string(ENOSPC));
    EXPECT_EQ(fileType(full), S_IFCHR);
    EXPECT_EQ(entries(), (QStringList{"full", "null"}));
}

// /dev/fd/N is what a shell hands over for a redirection; the file behind it
// is appended to through the descriptor, neither replaced nor truncated.
TEST_F(FileOutput, OwnDescriptorIsWrittenInPlace) {
    const QString log = path("log.txt");
    put(log, "earlier lines\n");
    const int fd = ::open(encoded(log).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    struct stat before {};
    ::fstat(fd, &before);

    FileWriteFailure error;
    EXPECT_TRUE(WriteWholeFile(QStringLiteral("/dev/fd/%1").arg(fd), "appended\n", &error))
        << error.reason.toStdString();
    ::close(fd);

    struct stat after {};
    ::stat(encoded(log).constData(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(contents(log), "earlier lines\nappended\n");
}

// What a replacement keeps of the file it replaces; a file with a second
// name is rewritten in place, so the other name sees the new content too.
TEST_F(FileOutput, ReplacingKeepsModeOwnerAndOtherNames) {
    struct Case {
        const char *what;
        mode_t mode;
        bool otherOwner;  // root only: the file belongs to someone else
        bool hardLink;
    };
    const Case cases[] = {
        {"read-only for all", 0444, false, false},
        {"private, read-only", 0400, false, false},
        {"group may read", 0640, false, false},
        {"set-user bit with its owner", 04755, false, false},
        {"another user's file", 0640, true, false},
        {"another user's set-user file", 04750, true, false},
        {"second name", 0600, false, true},
        {"second name, read-only", 0444, false, true},
        {"second name, set-user bit", 04755, false, true},
    };
    constexpr uid_t kOtherUser = 4321;
    constexpr gid_t kOtherGroup = 4322;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherOwner && ::geteuid() != 0) continue;  // giving a file away needs root
        // Writing a read-only file in place needs root as well.
        if (c.hardLink && (c.mode & S_IWUSR) == 0 && ::geteuid() != 0) continue;
        const QString file = path("letter.txt");
        QFile::remove(file);
        QFile::remove(path("other-name.txt"));
        put(file, "the old letter, longer than the new one");
        if (c.otherOwner) {
            ASSERT_EQ(::chown(encoded(file).constData(), kOtherUser, kOtherGroup), 0);
        }
        ASSERT_EQ(::chmod(encoded(file).constData(), c.mode), 0);
        if (c.hardLink) {
            ASSERT_EQ(::link(encoded(file).constData(), encoded(path("other-name.txt")).constData()), 0);
        }
        const struct stat before = statOf(file);

        FileWriteFailure error;
        ASSERT_TRUE(WriteWholeFile(file, "the new letter", &error)) << error.reason.toStdString();
        const struct stat after = statOf(file);
        EXPECT_EQ(contents(file), "the new letter");
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        if (c.hardLink) {
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_nlink, 2u);
            EXPECT_EQ(contents(path("other-name.txt")), "the new letter");
        }
        EXPECT_EQ(entries().size(), c.hardLink ? 2 : 1) << entries().join(u' ').toStdString();
    }
}

// A new file gets the mode any new file gets: the umask decides.
TEST_F(FileOutput, NewFileFollowsTheUmask) {
    const mode_t saved = ::umask(027);
    FileWriteFailure error;
    const bool written = WriteWholeFile(path("new.txt"), "x", &error);
    ::umask(saved);
    ASSERT_TRUE(written) << error.reason.toStdString();
    EXPECT_EQ(statOf(path("new.txt")).st_mode & 0777, 0640u);
}

// A full disk, on a file system of the test's own: the system's words, the
// old content whole, no temporary file left; a file with a second name is
// refused before its first byte changes.
TEST_F(FileOutput, FullFileSystemKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    if (const auto why = mountSmallFileSystem(mountPoint.path(), "64k")) GTEST_SKIP() << why->toStdString();
    struct Unmount {
        QByteArray folder;
        ~Unmount() { ::umount2(folder.constData(), MNT_DETACH); }
    } const unmount{encoded(mountPoint.path())};
    const QDir disk(mountPoint.path());

    const QByteArray old(24 * 1024, 'o');
    const QByteArray tooMuch(48 * 1024, 'n');  // fits on its own, not beside the old content
    struct Case {
        const char *what;
        bool existing;
        bool secondName;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"new file", false, false, QByteArray(80 * 1024, 'n')},
        {"replacing a file", true, false, tooMuch},
        {"file with a second name", true, true, QByteArray(80 * 1024, 'n')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &name : disk.entryList(QDir::Files)) ASSERT_TRUE(QFile::remove(disk.filePath(name)));
        const QString file = disk.filePath(QStringLiteral("letter.txt"));
        if (c.existing) put(file, old);
        if (c.secondName) {
            ASSERT_EQ(::link(encoded(file).constData(), encoded(disk.filePath("other.txt")).constData()), 0);
        }
        const QStringList before = disk.entryList(QDir::Files);

        FileWriteFailure error;
        EXPECT_FALSE(WriteWholeFile(file, c.bytes, &error));
        EXPECT_EQ(error.reason, qt_error_string(ENOSPC));
        EXPECT_FALSE(error.leftIncomplete);
        EXPECT_EQ(disk.entryList(QDir::Files), before);
        if (c.existing) {
            EXPECT_EQ(contents(file), old);
        }
    }

    // Once there is room, the same write goes through.
    for (const QString &name : disk.entryList(QDir::Files)) ASSERT_TRUE(QFile::remove(disk.filePath(name)));
    FileWriteFailure error;
    EXPECT_TRUE(WriteWholeFile(disk.filePath(QStringLiteral("letter.txt")), tooMuch, &error))
        << error.reason.toStdString();
}

// A file with a second name that fails after its first bytes were changed
// (here: the file size limit, which holds for root too) says that it is now
// incomplete; a replaced file in the same spot is left as it was.
TEST_F(FileOutput, InPlaceFailureSaysTheFileIsIncomplete) {
    const QString linked = path("linked.txt"), single = path("single.txt");
    put(linked, "old");
    put(single, "old");
    ASSERT_EQ(::link(encoded(linked).constData(), encoded(path("other.txt")).constData()), 0);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    FileWriteFailure inPlace, replaced;
    const bool inPlaceWritten = WriteWholeFile(linked, QByteArray(5000, 'n'), &inPlace);
    const bool replacedWritten = WriteWholeFile(single, QByteArray(5000, 'n'), &replaced);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(inPlaceWritten);
    EXPECT_EQ(inPlace.reason, qt_error_string(EFBIG));
    EXPECT_TRUE(inPlace.leftIncomplete);
    EXPECT_FALSE(replacedWritten);
    EXPECT_EQ(replaced.reason, qt_error_string(EFBIG));
    EXPECT_FALSE(replaced.leftIncomplete);
    EXPECT_EQ(contents(single), "old");
}

}  // namespace
