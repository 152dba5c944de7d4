#include "desktop/win32/Clipboard.h"

#include "core/platform/SystemError.h"
#include "desktop/win32/Wide.h"

#include <algorithm>
#include <cstring>

namespace tessaline::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"TessalineClipboardWatch";

// Another program (a clipboard manager, the system's own bridge to other
// desktops) may hold the clipboard for a moment; a person pressing a button
// should not see that as a failure.
constexpr int kOpenAttempts = 20;
constexpr DWORD kOpenRetryMilliseconds = 25;

ClipboardFailure SystemFailure(DWORD code) {
    ClipboardFailure failure;
    failure.code = code;
    failure.outOfMemory = code == ERROR_NOT_ENOUGH_MEMORY || code == ERROR_OUTOFMEMORY;
    // A call that failed without saying why has no words of the system's.
    if (code != 0) failure.description = SystemErrorText(static_cast<int>(code));
    return failure;
}

ClipboardFailure OutOfMemory() {
    ClipboardFailure failure = SystemFailure(ERROR_NOT_ENOUGH_MEMORY);
    failure.outOfMemory = true;
    return failure;
}

// Closes the clipboard however the caller leaves the block.
class ClipboardOpened {
public:
    ClipboardOpened() = default;
    ~ClipboardOpened() { ::CloseClipboard(); }
    ClipboardOpened(const ClipboardOpened &) = delete;
    ClipboardOpened &operator=(const ClipboardOpened &) = delete;
};

bool PutBlock(UINT format, const void *data, std::size_t bytes) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr) return false;
    void *target = ::GlobalLock(block);
    if (target == nullptr) {
        ::GlobalFree(block);
        return false;
    }
    std::memcpy(target, data, bytes);
    ::GlobalUnlock(block);
    // Once accepted, the block belongs to the system.
    if (::SetClipboardData(format, block) == nullptr) {
        ::GlobalFree(block);
        return false;
    }
    return true;
}

// The formats by which Windows' clipboard history, cloud clipboard and
// clipboard monitors learn that a content is not theirs to keep. A format
// the system will not register is left out: the text itself matters more.
void MarkSecret() {
    const DWORD no = 0;
    if (const UINT format = ::RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing"))
        PutBlock(format, &no, sizeof no);
    if (const UINT format = ::RegisterClipboardFormatW(L"CanIncludeInClipboardHistory"))
        PutBlock(format, &no, sizeof no);
    if (const UINT format = ::RegisterClipboardFormatW(L"CanUploadToCloudClipboard"))
        PutBlock(format, &no, sizeof no);
}

}  // namespace

Clipboard::Clipboard() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    // A second clipboard object finds the class registered already.
    ::RegisterClassExW(&windowClass);
    m_window = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
    if (m_window != nullptr) m_listening = ::AddClipboardFormatListener(m_window) != FALSE;
}

Clipboard::~Clipboard() {
    if (m_window == nullptr) return;
    if (m_listening) ::RemoveClipboardFormatListener(m_window);
    ::DestroyWindow(m_window);
}

void Clipboard::setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

LRESULT CALLBACK Clipboard::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    } else if (message == WM_CLIPBOARDUPDATE) {
        auto *self = reinterpret_cast<Clipboard *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr && self->m_changed) self->m_changed();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

bool Clipboard::open(ClipboardFailure &failure) {
    DWORD code = ERROR_ACCESS_DENIED;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (attempt > 0) ::Sleep(kOpenRetryMilliseconds);
        if (::OpenClipboard(m_window)) return true;
        code = ::GetLastError();
    }
    failure = SystemFailure(code);
    return false;
}

bool Clipboard::readText(std::u16string &text, ClipboardFailure &failure) {
    text.clear();
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT)) return true;
    if (!open(failure)) return false;
    ClipboardOpened opened;
    // The format may vanish between the question and the opening.
    HANDLE block = ::GetClipboardData(CF_UNICODETEXT);
    if (block == nullptr) return true;
    const auto *units = static_cast<const wchar_t *>(::GlobalLock(block));
    if (units == nullptr) {
        failure = SystemFailure(::GetLastError());
        return false;
    }
    // The block may be larger than its text, and a careless writer may have
    // left out the NUL: never read beyond the block.
    const std::size_t capacity = ::GlobalSize(block) / sizeof(wchar_t);
    const std::size_t length = static_cast<std::size_t>(std::find(units, units + capacity, L'\0') - units);
    try {
        text.assign(Utf16View(units, length));
    } catch (const std::bad_alloc &) {
        ::GlobalUnlock(block);
        failure = OutOfMemory();
        return false;
    }
    ::GlobalUnlock(block);
    return true;
}

bool Clipboard::writeText(std::u16string_view text, ClipboardFailure &failure, ClipboardContent content) {
    if (!open(failure)) return false;
    ClipboardOpened opened;
    if (!::EmptyClipboard()) {
        failure = SystemFailure(::GetLastError());
        return false;
    }
    const std::size_t units = text.size();
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, (units + 1) * sizeof(wchar_t));
    if (block == nullptr) {
        failure = OutOfMemory();
        return false;
    }
    auto *target = static_cast<char16_t *>(::GlobalLock(block));
    if (target == nullptr) {
        failure = SystemFailure(::GetLastError());
        ::GlobalFree(block);
        return false;
    }
    std::copy(text.begin(), text.end(), target);
    target[units] = u'\0';
    ::GlobalUnlock(block);
    if (::SetClipboardData(CF_UNICODETEXT, block) == nullptr) {
        failure = SystemFailure(::GetLastError());
        ::GlobalFree(block);
        return false;
    }
    if (content == ClipboardContent::Secret) MarkSecret();
    return true;
}

}  // namespace tessaline::win32
