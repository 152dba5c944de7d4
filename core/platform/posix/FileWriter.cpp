#include "core/platform/FileWriter.h"

#include "core/platform/FilePath.h"
#include "core/platform/SystemError.h"
#include "core/text/Unicode.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <random>
#include <vector>

namespace tessaline {

namespace {

constexpr int kTemporaryNameAttempts = 100;
constexpr int kTemporarySuffixLength = 6;
// A replacement holds the text before it has the old file's mode, so it
// starts readable by nobody else; a new file gets the usual mode, narrowed by
// the umask as for any program.
constexpr mode_t kReplacementMode = 0600;
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;
// The system follows at most this many links in a row (SYMLOOP_MAX on Linux).
constexpr int kMaxLinkHops = 40;
constexpr int kMaxDescriptorDigits = 9;

bool fail(FileWriteError *error, int code, bool leftIncomplete = false) {
    error->code = code;
    error->reason = SystemErrorText(code);
    error->leftIncomplete = leftIncomplete;
    return false;
}

// write(2) until all is written; false with errno set. *written counts the
// bytes that did go out.
bool writeAll(int fd, std::string_view bytes, std::size_t *written) {
    *written = 0;
    while (*written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + *written, bytes.size() - *written);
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
        *written += static_cast<std::size_t>(n);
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

// The target's path with its name cut so that a "." and the suffix still
// fit into one name, between characters of its UTF-8.
std::string temporaryPrefix(const std::string &target) {
    constexpr std::size_t kRoom = kMaxFileNameLength - 1 - static_cast<std::size_t>(kTemporarySuffixLength);
    const std::size_t nameStart = target.rfind('/') + 1;  // 0 without a folder
    if (target.size() - nameStart <= kRoom) return target + '.';
    std::size_t end = nameStart + kRoom;
    while (end > nameStart && (static_cast<unsigned char>(target[end]) & 0xC0) == 0x80) --end;
    return target.substr(0, end) + '.';
}

// A file beside the target that becomes the target when complete, and is
// removed otherwise.
class Replacement {
public:
    explicit Replacement(std::string target) : m_target(std::move(target)), m_prefix(temporaryPrefix(m_target)) {}
    ~Replacement() {
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // 0, or the error that kept it from being created.
    int create(mode_t mode) {
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        thread_local std::mt19937 random{std::random_device{}()};
        std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
        for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            std::string path = m_prefix;
            for (int i = 0; i < kTemporarySuffixLength; ++i) path += kLetters[letter(random)];
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
            if (fd >= 0) {
                m_fd.reset(fd);
                m_path = std::move(path);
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
        if (::rename(m_path.c_str(), m_target.c_str()) != 0) return errno;
        m_path.clear();
        return 0;
    }

private:
    std::string m_target;
    std::string m_prefix;
    std::string m_path;
    Descriptor m_fd;
};

// The old file's owner and group for the replacement, where this process
// may give them away (root may; anyone may keep their own file's owner and
// choose a group they belong to). False when it may not.
bool takeOverOwner(int fd, const struct stat &old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

std::string folderOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The rename is only lasting once the folder's entry is on disk too. A file
// system that cannot sync a folder still did the rename, so nothing here is
// a failure.
void syncFolderOf(const std::string &target) {
    const Descriptor dir(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// Writes the created replacement and puts it in the target's place. old: the
// file it replaces, whose permission bits it takes; null for a new file.
bool complete(Replacement &file, const std::string &target, const struct stat *old, std::string_view bytes,
              FileWriteError *error) {
    std::size_t written = 0;
    if (!writeAll(file.fd(), bytes, &written)) return fail(error, errno);
    // After the write: the system takes the set-user and set-group bits off
    // a file that someone without the right to set them writes to.
    if (old && ::fchmod(file.fd(), old->st_mode & kPermissionBits) != 0) return fail(error, errno);
    if (::fsync(file.fd()) != 0) return fail(error, errno);
    if (const int code = file.close()) return fail(error, code);
    if (const int code = file.replaceTarget()) return fail(error, code);
    syncFolderOf(target);
    return true;
}

// A file whose new content must keep what a replacement cannot: its other
// names (a new file put in its place would take this name away from them,
// and they would go on showing the old content), or an owner or group that
// this process may not give a new file. The content is overwritten through
// file, after the room for it is reserved, so that a full disk is found while
// the old content is still whole.
bool rewriteInPlace(Descriptor &file, const struct stat &old, std::string_view bytes, FileWriteError *error) {
#ifdef __linux__
    // A file system that cannot reserve room is written without: the write
    // below still reports what goes wrong, only no longer before the change.
    if (!bytes.empty() && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        return fail(error, errno);
    }
#endif
    std::size_t written = 0;
    if (!writeAll(file.get(), bytes, &written)) return fail(error, errno, written > 0);
    // From here on the old content is gone, so every failure says so.
    if (::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0) return fail(error, errno, true);
    // The write took the set-user and set-group bits off; the owner may put
    // them back (anyone else was never allowed to keep them).
    struct stat now {};
    if (::fstat(file.get(), &now) == 0 && now.st_mode != old.st_mode)
        ::fchmod(file.get(), old.st_mode & kPermissionBits);
    if (::fsync(file.get()) != 0) return fail(error, errno, true);
    if (const int code = file.close()) return fail(error, code, true);
    return true;
}

bool writeToDescriptor(int fd, std::string_view bytes, FileWriteError *error) {
    std::size_t written = 0;
    return writeAll(fd, bytes, &written) || fail(error, errno);
}

// Opens an existing device, pipe or socket without truncating or seeking it.
bool writeToSpecialFile(const std::string &path, std::string_view bytes, FileWriteError *error) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return fail(error, errno);
    if (!writeToDescriptor(file.get(), bytes, error)) return false;
    if (const int code = file.close()) return fail(error, code);
    return true;
}

bool writeRegularFile(const std::string &path, std::string_view bytes, FileWriteError *error) {
    if (path.empty()) return fail(error, ENOENT);
    // Whether the person may change an existing file is the system's to say,
    // as for any program that writes it (permission bits, access lists, an
    // immutable file, a read-only mount): opening it for writing asks, and
    // changes nothing. A file that may not be written is not replaced either,
    // though its folder would allow that.
    Descriptor existing(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (existing.get() < 0) {
        if (errno != ENOENT) return fail(error, errno);
        Replacement file(path);
        if (const int code = file.create(kNewFileMode)) return fail(error, code);
        return complete(file, path, nullptr, bytes, error);
    }
    struct stat old {};
    if (::fstat(existing.get(), &old) != 0) return fail(error, errno);
    if (old.st_nlink > 1) return rewriteInPlace(existing, old, bytes, error);
    Replacement file(path);
    if (const int code = file.create(kReplacementMode)) return fail(error, code);
    if (!takeOverOwner(file.fd(), old)) return rewriteInPlace(existing, old, bytes, error);
    return complete(file, path, &old, bytes, error);
}

// The path made absolute and cleaned of ".", ".." and doubled slashes, by its
// letters alone.
std::string cleanAbsolutePath(const std::string &path) {
    std::string full = path;
    if (path.empty() || path.front() != '/') {
        std::vector<char> cwd(PATH_MAX);
        if (::getcwd(cwd.data(), cwd.size())) full = std::string(cwd.data()) + '/' + path;
    }
    std::vector<std::string_view> parts;
    const std::string_view view(full);
    for (std::size_t start = 0; start <= view.size();) {
        std::size_t end = view.find('/', start);
        if (end == std::string_view::npos) end = view.size();
        const std::string_view part = view.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string clean;
    for (const std::string_view part : parts) {
        clean += '/';
        clean += part;
    }
    return clean.empty() ? std::string("/") : clean;
}

// The descriptor a path names when it is one of the program's own streams.
// These are links into /proc whose targets may well be regular files (a shell
// redirection), which must be written through the open descriptor, not
// replaced and not truncated behind the shell's back.
std::optional<int> ownDescriptor(const std::string &path) {
    const std::string clean = cleanAbsolutePath(path);
    if (clean == "/dev/stdout") return 1;
    if (clean == "/dev/stderr") return 2;
    for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (!clean.starts_with(prefix)) continue;
        const std::string_view digits = std::string_view(clean).substr(prefix.size());
        if (digits.empty() || digits.size() > kMaxDescriptorDigits) return std::nullopt;
        int fd = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
        if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return fd;
    }
    return std::nullopt;
}

// Whether the protection against links planted in shared folders forbids
// following link (st: its lstat). Linux refuses, with fs.protected_symlinks
// (on by default), to follow a link in a folder that everyone may write to
// and that has the sticky bit, such as /tmp, unless the link belongs to the
// follower or to the folder's owner; someone else's link there may point
// anywhere the follower may write. The links of the last step are followed
// here by hand, past the system's own check, so the rule is kept here, and
// whatever the system's setting, as it is for the other steps of a path only
// where that setting is on.
bool plantedLink(const std::string &link, const struct stat &st) {
    struct stat folder {};
    if (::stat(folderOf(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return shared && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid;
}

// The file a path finally names, in *file: a link is replaced by what it
// points to, so that the link stays a link, also when its target does not
// exist yet. 0, or the error that keeps a link from being followed.
int followLinks(const std::string &path, std::string *file) {
    std::string current = path;
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (hop == kMaxLinkHops) return ELOOP;
        if (plantedLink(current, st)) return EACCES;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) return errno;
        target.resize(static_cast<std::size_t>(length));
        // A relative target starts in the link's folder, as the system reads
        // it (".." included, from where the folder really is).
        current = !target.empty() && target.front() == '/' ? target : folderOf(current) + '/' + target;
    }
    *file = std::move(current);
    return 0;
}

}  // namespace

bool WriteWholeFile(std::u16string_view path, std::string_view bytes, FileWriteError *error) {
    *error = {};
    const std::string target = FilePath(path).native();
    if (target.empty()) return fail(error, ENOENT);
    if (const std::optional<int> fd = ownDescriptor(target)) return writeToDescriptor(*fd, bytes, error);
    std::string file;
    if (const int code = followLinks(target, &file)) return fail(error, code);
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return writeToSpecialFile(file, bytes, error);
    return writeRegularFile(file, bytes, error);
}

}  // namespace tessaline
