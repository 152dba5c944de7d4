#include "cli/ClipboardBridge.h"

#include <windows.h>

#include <cstring>

#include "core/platform/SystemError.h"

namespace tessaline::cli {

namespace {

// Another program may hold the clipboard for a moment (a clipboard viewer
// reading what changed): a few short tries before giving up.
constexpr int kOpenAttempts = 10;
constexpr DWORD kOpenPauseMs = 50;

bool openClipboard(HWND owner) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (::OpenClipboard(owner)) return true;
        ::Sleep(kOpenPauseMs);
    }
    return false;
}

bool failWith(ClipboardFailure *failure, std::u16string *detail, DWORD error) {
    *failure = ClipboardFailure::Failed;
    *detail = SystemErrorText(static_cast<int>(error));
    return false;
}

// A window of no size that nobody sees: the clipboard's owner while the text
// is put there, since an owner of none makes the system refuse the data.
class OwnerWindow {
public:
    OwnerWindow()
        : m_window(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr)) {}
    ~OwnerWindow() {
        if (m_window) ::DestroyWindow(m_window);
    }
    OwnerWindow(const OwnerWindow &) = delete;
    OwnerWindow &operator=(const OwnerWindow &) = delete;
    HWND handle() const { return m_window; }

private:
    HWND m_window;
};

}  // namespace

std::optional<std::u16string> ReadClipboard(ClipboardFailure *failure, std::u16string *detail) {
    if (!openClipboard(nullptr)) {
        *failure = ClipboardFailure::Busy;
        return std::nullopt;
    }
    std::u16string text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        const auto *units = static_cast<const char16_t *>(::GlobalLock(data));
        if (!units) {
            const DWORD error = ::GetLastError();
            ::CloseClipboard();
            failWith(failure, detail, error);
            return std::nullopt;
        }
        // The text ends at its first NUL, or where its memory ends.
        const std::size_t capacity = ::GlobalSize(data) / sizeof(char16_t);
        std::size_t length = 0;
        while (length < capacity && units[length] != 0) ++length;
        text.assign(units, length);
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    *failure = ClipboardFailure::None;
    return text;
}

bool WriteClipboard(std::u16string_view text, ClipboardFailure *failure, std::u16string *detail) {
    HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    if (!data) return failWith(failure, detail, ::GetLastError());
    auto *units = static_cast<char16_t *>(::GlobalLock(data));
    if (!units) {
        const DWORD error = ::GetLastError();
        ::GlobalFree(data);
        return failWith(failure, detail, error);
    }
    std::memcpy(units, text.data(), text.size() * sizeof(char16_t));
    units[text.size()] = 0;
    ::GlobalUnlock(data);

    const OwnerWindow owner;
    if (!openClipboard(owner.handle())) {
        ::GlobalFree(data);
        *failure = ClipboardFailure::Busy;
        return false;
    }
    ::EmptyClipboard();
    // Once set, the memory is the system's, and stays on the clipboard after
    // this program has ended.
    if (!::SetClipboardData(CF_UNICODETEXT, data)) {
        const DWORD error = ::GetLastError();
        ::CloseClipboard();
        ::GlobalFree(data);
        return failWith(failure, detail, error);
    }
    ::CloseClipboard();
    *failure = ClipboardFailure::None;
    return true;
}

}  // namespace tessaline::cli
