#include "core/platform/Settings.h"

#include "core/platform/FileWriter.h"
#include "core/platform/SettingsKey.h"
#include "core/platform/UserFolders.h"
#include "core/platform/posix/IniFile.h"
#include "core/text/Unicode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace tessaline {

namespace {

constexpr std::string_view kExtension = ".conf";
constexpr std::string_view kDamagedCopySuffix = ".damaged";
constexpr int kMaxDamagedCopies = 99;
constexpr mode_t kFolderMode = 0777;
// A copy of a damaged file is for its owner to look into, no one else.
constexpr mode_t kCopyMode = 0600;
constexpr std::size_t kReadChunk = 4096;

struct Location {
    std::string file;  // as the system takes it
    std::string folder;
    std::u16string groupPrefix;  // "Window/", or empty
};

std::optional<Location> locate(const SettingsKey &key, std::u16string_view folder) {
    const std::u16string root = folder.empty() ? UserSettingsFolder() : std::u16string(folder);
    if (root.empty()) return std::nullopt;
    Location location;
    location.folder = ToUtf8Name(root) + '/' + ToUtf8Name(key.organisation);
    location.file = location.folder + '/' + ToUtf8Name(key.application) + std::string(kExtension);
    for (const std::u16string &group : key.groups) location.groupPrefix += group + u'/';
    return location;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    int close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// The file's content; nullopt with *error set when it does not exist
// (ENOENT) or cannot be read (a folder gives EISDIR).
std::optional<std::string> readFile(const std::string &path, int *error) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    *error = errno;
    if (file.get() < 0) return std::nullopt;
    std::string data;
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n == 0) return data;
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return std::nullopt;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

// The folder and the ones above it, as mkdir -p. 0, or the error.
int makeFolders(const std::string &folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A settings file that could not be read whole is about to be rewritten with
// only what could be read from it; a copy of it as it is stays beside it
// under a name no earlier copy holds, so that nothing the person had is lost.
// 0, or the error that kept the copy from being made.
int keepDamagedCopy(const std::string &file, std::string_view contents) {
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const std::string copy = file + std::string(kDamagedCopySuffix) + (n == 1 ? "" : '-' + std::to_string(n));
        // O_EXCL: an earlier copy, or anything else of that name, is never
        // overwritten.
        Descriptor out(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kCopyMode));
        if (out.get() < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        if (!writeAll(out.get(), contents) || ::fsync(out.get()) != 0) {
            const int error = errno;
            ::unlink(copy.c_str());
            return error;
        }
        if (const int error = out.close()) {
            ::unlink(copy.c_str());
            return error;
        }
        return 0;
    }
    return EEXIST;
}

}  // namespace

std::u16string UserSettingsFolder() {
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && *config) return FromUtf8Name(config);
    std::u16string home = HomeFolder();
    if (home.empty()) return {};
    while (home.size() > 1 && home.back() == u'/') home.pop_back();
    if (home == u"/") home.clear();
    return home + u"/.config";
}

std::u16string SaveSetting(std::u16string_view keyPath, std::u16string_view name, std::u16string_view value,
                           std::u16string_view folder) {
    const auto key = ParseSettingsKey(keyPath);
    if (!key) return SettingsWriteFailure(EINVAL);
    if (name.empty()) return std::u16string(kSettingsNameNotSpecified);
    const auto location = locate(*key, folder);
    if (!location) return SettingsWriteFailure(ENOENT);

    posix::IniFile settings;
    bool fileExisted = false;
    int readError = 0;
    if (auto data = readFile(location->file, &readError)) {
        fileExisted = true;
        // Settings the person made read-only stay as they are.
        if (::access(location->file.c_str(), W_OK) != 0) return SettingsWriteFailure(errno);
        settings = posix::ParseIniFile(*data);
        if (settings.damaged) {
            if (const int error = keepDamagedCopy(location->file, *data)) return SettingsWriteFailure(error);
        }
    } else if (readError != ENOENT) {
        // A file that cannot be read at all would be replaced by one that
        // has lost everything; it is left alone.
        return SettingsWriteFailure(readError);
    }
    // Without groups the file itself is the key, even when it is empty.
    const bool existed = location->groupPrefix.empty() ? fileExisted : settings.holdsGroup(location->groupPrefix);
    settings.set(location->groupPrefix + std::u16string(name), value);

    if (const int error = makeFolders(location->folder)) return SettingsWriteFailure(error);
    FileWriteError failure;
    if (!WriteWholeFile(FromUtf8Name(location->file), posix::SerializeIniFile(settings), &failure))
        return SettingsWriteFailure(failure.code);
    return SettingsWritten(existed, 0);
}

std::u16string ReadSetting(std::u16string_view keyPath, std::u16string_view name, std::u16string &value,
                           std::u16string_view folder) {
    const auto key = ParseSettingsKey(keyPath);
    if (!key) return std::u16string(kSettingsKeyNotFound);
    const auto location = locate(*key, folder);
    if (!location) return std::u16string(kSettingsKeyNotFound);
    int readError = 0;
    const auto data = readFile(location->file, &readError);
    if (!data) return std::u16string(kSettingsKeyNotFound);

    // A damaged file still yields every line that can be read; one bad line
    // must not cost the person the settings on all the others.
    const posix::IniFile settings = posix::ParseIniFile(*data);
    if (!location->groupPrefix.empty() && !settings.holdsGroup(location->groupPrefix))
        return std::u16string(kSettingsKeyNotFound);
    if (name.empty()) return std::u16string(kSettingsNameNotSpecified);
    const posix::IniEntry *entry = settings.find(location->groupPrefix + std::u16string(name));
    if (!entry) return std::u16string(kSettingsNameNotFound);
    std::u16string stored = posix::UnescapeIniValue(entry->rawValue);
    if (!settings.damaged) {
        value = std::move(stored);
        return std::u16string(kSettingsOk);
    }
    if (stored.empty()) return std::u16string(kSettingsValueUnreadable) + SettingsSystemText(EBADMSG);
    value = std::move(stored);
    return std::u16string(kSettingsOkProbably);
}

}  // namespace tessaline
