#include "desktop/win32/Twips.h"

#include "desktop/win32/ScopedWin.h"

namespace tessaline::win32 {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);

// Looked up once: older systems lack the export, and linking it directly
// would keep the program from starting there at all.
GetDpiForWindowFunction DpiForWindowFunction() {
    static const GetDpiForWindowFunction function = [] {
        HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
        if (user32 == nullptr) return GetDpiForWindowFunction{};
        // Through the generic function type, which the compiler lets stand
        // for any other.
        return reinterpret_cast<GetDpiForWindowFunction>(
            reinterpret_cast<void (*)()>(::GetProcAddress(user32, "GetDpiForWindow")));
    }();
    return function;
}

int ScreenDpi(HWND window) {
    const auto dpiOf = [](const WindowContext &context) {
        const int dpi = context ? ::GetDeviceCaps(context.get(), LOGPIXELSX) : 0;
        return dpi > 0 ? dpi : kDefaultDpi;
    };
    // A window without a context of its own is on the screen's.
    const WindowContext own(window);
    return own ? dpiOf(own) : dpiOf(WindowContext(nullptr));
}

// Kept on the top-level window: the message that tells of a new density is
// the one moment all sizes are laid out again, and every later size of the
// window and its controls must follow the same number, whatever the system
// answers for a window that is half on one screen and half on another.
constexpr wchar_t kToldDpiProperty[] = L"TessalineDpi";

int ToldDpi(HWND window) {
    const HWND root = ::GetAncestor(window, GA_ROOT);
    if (root == nullptr) return 0;
    return static_cast<int>(reinterpret_cast<INT_PTR>(::GetPropW(root, kToldDpiProperty)));
}

}  // namespace

void RememberWindowDpi(HWND topLevel, int dpi) {
    if (dpi > 0) ::SetPropW(topLevel, kToldDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
}

int WindowDpi(HWND window) {
    if (window != nullptr) {
        if (const int told = ToldDpi(window); told > 0) return told;
        if (const GetDpiForWindowFunction function = DpiForWindowFunction()) {
            // Zero for a handle that is no window; the screen still answers.
            if (const UINT dpi = function(window); dpi > 0) return static_cast<int>(dpi);
        }
    }
    return ScreenDpi(window);
}

int TwipsToPixels(HWND window, int twips) { return TwipsToPixels(twips, WindowDpi(window)); }

}  // namespace tessaline::win32
