#include "desktop/win32/Twips.h"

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
    HDC context = ::GetDC(window);
    if (context == nullptr && window != nullptr) context = ::GetDC(window = nullptr);
    if (context == nullptr) return kDefaultDpi;
    const int dpi = ::GetDeviceCaps(context, LOGPIXELSX);
    ::ReleaseDC(window, context);
    return dpi > 0 ? dpi : kDefaultDpi;
}

}  // namespace

int WindowDpi(HWND window) {
    if (window != nullptr) {
        if (const GetDpiForWindowFunction function = DpiForWindowFunction()) {
            // Zero for a handle that is no window; the screen still answers.
            if (const UINT dpi = function(window); dpi > 0) return static_cast<int>(dpi);
        }
    }
    return ScreenDpi(window);
}

int TwipsToPixels(HWND window, int twips) { return TwipsToPixels(twips, WindowDpi(window)); }

}  // namespace tessaline::win32
