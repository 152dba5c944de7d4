#include "core/platform/FileWriter.h"

#include "core/platform/FilePath.h"
#include "core/platform/SystemError.h"
#include "core/platform/windows/Wide.h"
#include "core/text/Unicode.h"

#include <windows.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tessaline {

namespace {

using windows::Wide;

constexpr int kTemporaryNameAttempts = 100;
constexpr int kTemporarySuffixLength = 6;
// WriteFile takes a 32-bit count; large texts go in pieces of this size.
constexpr std::size_t kWriteChunk = std::size_t{1} << 26;
// ERROR_DIRECTORY_NOT_SUPPORTED, which older MinGW headers lack: the system
// says "An operation is not supported on a directory".
constexpr DWORD kDirectoryNotSupported = 336;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Names that are devices in every folder, with or without an extension.
constexpr std::u16string_view kDeviceNames[] = {u"CON",  u"PRN",  u"AUX",  u"NUL",  u"CONIN$", u"CONOUT$",
                                                u"COM1", u"COM2", u"COM3", u"COM4", u"COM5",   u"COM6",
                                                u"COM7", u"COM8", u"COM9", u"LPT1", u"LPT2",   u"LPT3",
                                                u"LPT4", u"LPT5", u"LPT6", u"LPT7", u"LPT8",   u"LPT9"};

bool fail(FileWriteError *error, DWORD code, bool leftIncomplete = false) {
    error->code = static_cast<int>(code);
    error->reason = SystemErrorText(static_cast<int>(code));
    error->leftIncomplete = leftIncomplete;
    return false;
}

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~Handle() {
        if (valid()) ::CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    void reset(HANDLE handle) { m_handle = handle; }
    // 0, or the error of closing; the handle is gone either way.
    DWORD close() {
        const BOOL closed = ::CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed ? 0 : ::GetLastError();
    }

private:
    HANDLE m_handle;
};

// WriteFile until all is written; false with the last error set. *written
// counts the bytes that did go out.
bool writeAll(HANDLE file, std::string_view bytes, std::size_t *written) {
    *written = 0;
    while (*written < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min(kWriteChunk, bytes.size() - *written));
        DWORD done = 0;
        if (!::WriteFile(file, bytes.data() + *written, chunk, &done, nullptr)) return false;
        // A device that takes nothing and reports no error has no room.
        if (done == 0) {
            ::SetLastError(ERROR_DISK_FULL);
            return false;
        }
        *written += done;
    }
    return true;
}

bool isDeviceName(std::u16string_view path) {
    // "\\.\" is the device namespace: pipes, ports, consoles.
    if (path.starts_with(u"\\\\.\\")) return true;
    const std::size_t separator = path.find_last_of(u"\\/:");
    std::u16string_view name = separator == std::u16string_view::npos ? path : path.substr(separator + 1);
    name = name.substr(0, name.find(u'.'));
    while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
    for (const std::u16string_view device : kDeviceNames)
        if (EqualsIgnoringAsciiCase(name, device)) return true;
    return false;
}

// A device, a console or a pipe takes the bytes where it is.
bool writeInPlace(const std::wstring &path, std::string_view bytes, FileWriteError *error) {
    Handle device(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!device.valid()) return fail(error, ::GetLastError());
    std::size_t written = 0;
    if (!writeAll(device.get(), bytes, &written)) return fail(error, ::GetLastError());
    if (const DWORD code = device.close()) return fail(error, code);
    return true;
}

// A temporary file beside the target that replaces it when complete and is
// removed otherwise. Written through to the disk, so that the replacement
// never points at data still in a cache.
// The target's path with its name cut so that a "." and the suffix still
// fit into one name, never between the halves of a surrogate pair. Wine keeps
// the names on a POSIX file system, as UTF-8 of up to three bytes a unit, so
// the cut leaves room for that too: any name the target has there, the
// temporary file can have.
std::wstring temporaryPrefix(const std::wstring &target) {
    constexpr std::size_t kUtf8BytesPerUnit = 3;
    constexpr std::size_t kRoom =
        (kMaxFileNameLength - 1 - static_cast<std::size_t>(kTemporarySuffixLength)) / kUtf8BytesPerUnit;
    const std::size_t separator = target.find_last_of(L"\\/");
    const std::size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
    if (target.size() - nameStart <= kRoom) return target + L'.';
    std::size_t end = nameStart + kRoom;
    if (IsLowSurrogate(static_cast<char16_t>(target[end])) && IsHighSurrogate(static_cast<char16_t>(target[end - 1])))
        --end;
    return target.substr(0, end) + L'.';
}

class Replacement {
public:
    explicit Replacement(std::wstring target) : m_target(std::move(target)), m_prefix(temporaryPrefix(m_target)) {}
    ~Replacement() {
        if (m_file.valid()) m_file.close();
        if (!m_path.empty()) ::DeleteFileW(m_path.c_str());
    }
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    DWORD create() {
        static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
        thread_local std::mt19937 random{std::random_device{}()};
        std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters / sizeof kLetters[0] - 2);
        for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            std::wstring path = m_prefix;
            for (int i = 0; i < kTemporarySuffixLength; ++i) path += kLetters[letter(random)];
            const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                m_file.reset(file);
                m_path = std::move(path);
                return 0;
            }
            const DWORD code = ::GetLastError();
            if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) return code;
        }
        return ERROR_FILE_EXISTS;
    }

    HANDLE handle() const { return m_file.get(); }
    DWORD close() { return m_file.close(); }

    // 0, or the error; the target is the new file from here. ReplaceFileW
    // gives the new file the old one's attributes and security.
    DWORD replaceTarget(bool targetExists) {
        const BOOL moved =
            targetExists
                ? ::ReplaceFileW(m_target.c_str(), m_path.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                 nullptr)
                : ::MoveFileExW(m_path.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!moved) return ::GetLastError();
        m_path.clear();
        return 0;
    }

private:
    std::wstring m_target;
    std::wstring m_prefix;
    std::wstring m_path;
    Handle m_file;
};

bool replace(const std::wstring &target, bool exists, std::string_view bytes, FileWriteError *error) {
    Replacement file(target);
    if (const DWORD code = file.create()) return fail(error, code);
    std::size_t written = 0;
    if (!writeAll(file.handle(), bytes, &written)) return fail(error, ::GetLastError());
    if (!::FlushFileBuffers(file.handle())) return fail(error, ::GetLastError());
    if (const DWORD code = file.close()) return fail(error, code);
    if (const DWORD code = file.replaceTarget(exists)) return fail(error, code);
    return true;
}

// A file with several names is overwritten where it is, so that every name
// shows the new content; the room is reserved first, so that a full disk is
// found while the old content is still whole.
bool rewriteInPlace(const std::wstring &target, std::string_view bytes, FileWriteError *error) {
    Handle file(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
    if (!file.valid()) return fail(error, ::GetLastError());
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return fail(error, ::GetLastError());
    // Only ever grown: an allocation below the file's size would cut it.
    if (static_cast<ULONGLONG>(size.QuadPart) < bytes.size()) {
        FILE_ALLOCATION_INFO room{};
        room.AllocationSize.QuadPart = static_cast<LONGLONG>(bytes.size());
        if (!::SetFileInformationByHandle(file.get(), FileAllocationInfo, &room, sizeof room)) {
            const DWORD code = ::GetLastError();
            if (code != ERROR_INVALID_PARAMETER && code != ERROR_NOT_SUPPORTED && code != ERROR_INVALID_FUNCTION)
                return fail(error, code);
        }
    }
    std::size_t written = 0;
    if (!writeAll(file.get(), bytes, &written)) return fail(error, ::GetLastError(), written > 0);
    // From here on the old content is gone, so every failure says so.
    if (!::SetEndOfFile(file.get())) return fail(error, ::GetLastError(), true);
    if (!::FlushFileBuffers(file.get())) return fail(error, ::GetLastError(), true);
    if (const DWORD code = file.close()) return fail(error, code, true);
    return true;
}

// The file a handle finally reached, links followed.
std::wstring finalPath(HANDLE file, const std::wstring &fallback) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return fallback;
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(length + 1);
    }
}

}  // namespace

bool WriteWholeFile(std::u16string_view path, std::string_view bytes, FileWriteError *error) {
    *error = {};
    if (path.empty()) return fail(error, ERROR_PATH_NOT_FOUND);
    const std::wstring target = Wide(path);
    if (isDeviceName(path)) return writeInPlace(target, bytes, error);

    // No access asked for: this only looks at what the name leads to.
    Handle existing(::CreateFileW(target.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                  nullptr));
    if (!existing.valid()) {
        const DWORD code = ::GetLastError();
        if (code != ERROR_FILE_NOT_FOUND) return fail(error, code);
        return replace(target, false, bytes, error);
    }
    if (::GetFileType(existing.get()) != FILE_TYPE_DISK) {
        existing.close();
        return writeInPlace(target, bytes, error);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(existing.get(), &info)) return fail(error, ::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return fail(error, kDirectoryNotSupported);
    const std::wstring file = finalPath(existing.get(), target);
    existing.close();
    // Whether the person may change the file is the system's to say (the
    // read-only attribute, the file's security): opening it for writing
    // asks, and changes nothing. A file that may not be written is not
    // replaced either, though its folder would allow that. Wine run by root
    // opens a read-only file for writing all the same; Windows would not.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return fail(error, ERROR_ACCESS_DENIED);
    Handle writable(::CreateFileW(file.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!writable.valid()) return fail(error, ::GetLastError());
    writable.close();
    if (info.nNumberOfLinks > 1) return rewriteInPlace(file, bytes, error);
    return replace(file, true, bytes, error);
}

}  // namespace tessaline
