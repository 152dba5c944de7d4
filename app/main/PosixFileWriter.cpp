#include "PosixFileWriter.h"

#ifdef Q_OS_UNIX

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tessaline::posix {

namespace {

constexpr int kTemporaryNameAttempts = 100;
constexpr int kTemporarySuffixLength = 6;
// A replacement holds the text before it has the old file's mode, so it
// starts readable by nobody else; a new file gets the usual mode, narrowed by
// the umask as for any program.
constexpr mode_t kReplacementMode = 0600;
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;

bool fail(FileWriteFailure *failure, int code, bool leftIncomplete = false) {
    failure->reason = qt_error_string(code);
    failure->leftIncomplete = leftIncomplete;
    return false;
}

// write(2) until all is written; false with errno set. *written counts the
// bytes that did go out.
bool writeAll(int fd, const QByteArray &bytes, qint64 *written) {
    *written = 0;
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A device that takes nothing and reports no error would keep us
        // here for ever; it has no room.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        left -= n;
        *written += n;
    }
    return true;
}

// An open descriptor that is closed on every way out. close() is checked
// where it matters: some file systems report a failed write only there.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    void reset(int fd) { m_fd = fd; }
    // 0, or the error close reported. The descriptor is gone either way.
    int close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// A file beside the target that becomes the target when complete, and is
// removed otherwise.
class Replacement {
public:
    explicit Replacement(QByteArray target) : m_target(std::move(target)) {}
    ~Replacement() {
        if (!m_path.isEmpty()) ::unlink(m_path.constData());
    }
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // 0, or the error that kept it from being created.
    int create(mode_t mode) {
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            QByteArray path = m_target + '.';
            for (int i = 0; i < kTemporarySuffixLength; ++i)
                path += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters) - 1)];
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
            if (fd >= 0) {
                m_fd.reset(fd);
                m_path = path;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }

    int fd() const { return m_fd.get(); }
    int close() { return m_fd.close(); }

    // 0, or the error of the rename; the target is the new file from here.
    int replaceTarget() {
        if (::rename(m_path.constData(), m_target.constData()) != 0) return errno;
        m_path.clear();
        return 0;
    }

private:
    QByteArray m_target;
    QByteArray m_path;
    Descriptor m_fd;
};

// The old file's owner and group where this process may give them away
// (root may; anyone may choose a group they belong to), then its permission
// bits. Set-user and set-group bits lend the rights of an owner, so they
// are kept only with the owner they belonged to. 0, or the error of chmod.
int takeOverOwnerAndMode(int fd, const struct stat &old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return errno;
    bool userKept = now.st_uid == old.st_uid;
    bool groupKept = now.st_gid == old.st_gid;
    if (!userKept || !groupKept) {
        if (::fchown(fd, old.st_uid, old.st_gid) == 0) {
            userKept = groupKept = true;
        } else if (!groupKept && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) {
            groupKept = true;
        }
    }
    mode_t mode = old.st_mode & kPermissionBits;
    if (!userKept) mode &= ~mode_t{S_ISUID};
    if (!groupKept) mode &= ~mode_t{S_ISGID};
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// The rename is only lasting once the folder's entry is on disk too. A file
// system that cannot sync a folder still did the rename, so nothing here is
// a failure.
void syncFolderOf(const QByteArray &target) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

bool replace(const QByteArray &target, const struct stat *old, const QByteArray &bytes, FileWriteFailure *failure) {
    Replacement file(target);
    if (const int error = file.create(old ? kReplacementMode : kNewFileMode)) return fail(failure, error);
    qint64 written = 0;
    if (!writeAll(file.fd(), bytes, &written)) return fail(failure, errno);
    // After the write: the system takes the set-user and set-group bits off
    // a file that someone without the right to set them writes to.
    if (old) {
        if (const int error = takeOverOwnerAndMode(file.fd(), *old)) return fail(failure, error);
    }
    if (::fsync(file.fd()) != 0) return fail(failure, errno);
    if (const int error = file.close()) return fail(failure, error);
    if (const int error = file.replaceTarget()) return fail(failure, error);
    syncFolderOf(target);
    return true;
}

// A file with several names: a new file put in its place would take this
// name away from the others, which would go on showing the old content. The
// content is overwritten instead, after the room for it is reserved, so that
// a full disk is found while the old content is still whole.
bool rewriteInPlace(const QByteArray &target, const QByteArray &bytes, FileWriteFailure *failure) {
    Descriptor file(::open(target.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return fail(failure, errno);
    struct stat old {};
    if (::fstat(file.get(), &old) != 0) return fail(failure, errno);
#ifdef Q_OS_LINUX
    // A file system that cannot reserve room is written without: the write
    // below still reports what goes wrong, only no longer before the change.
    if (!bytes.isEmpty() && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        return fail(failure, errno);
    }
#endif
    qint64 written = 0;
    if (!writeAll(file.get(), bytes, &written)) return fail(failure, errno, written > 0);
    // From here on the old content is gone, so every failure says so.
    if (::ftruncate(file.get(), bytes.size()) != 0) return fail(failure, errno, true);
    // The write took the set-user and set-group bits off; the owner may put
    // them back (anyone else was never allowed to keep them).
    struct stat now {};
    if (::fstat(file.get(), &now) == 0 && now.st_mode != old.st_mode)
        ::fchmod(file.get(), old.st_mode & kPermissionBits);
    if (::fsync(file.get()) != 0) return fail(failure, errno, true);
    if (const int error = file.close()) return fail(failure, error, true);
    return true;
}

}  // namespace

bool WriteToDescriptor(int fd, const QByteArray &bytes, FileWriteFailure *failure) {
    qint64 written = 0;
    return writeAll(fd, bytes, &written) || fail(failure, errno);
}

bool WriteToSpecialFile(const QString &path, const QByteArray &bytes, FileWriteFailure *failure) {
    Descriptor file(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return fail(failure, errno);
    if (!WriteToDescriptor(file.get(), bytes, failure)) return false;
    if (const int error = file.close()) return fail(failure, error);
    return true;
}

bool WriteRegularFile(const QString &path, const QByteArray &bytes, FileWriteFailure *failure) {
    if (path.isEmpty()) return fail(failure, ENOENT);
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT) return fail(failure, errno);
        return replace(target, nullptr, bytes, failure);
    }
    if (S_ISDIR(old.st_mode)) return fail(failure, EISDIR);
    if (old.st_nlink > 1) return rewriteInPlace(target, bytes, failure);
    return replace(target, &old, bytes, failure);
}

}  // namespace tessaline::posix

#endif
