#include "desktop/win32/app/DpiChange.h"

#include "desktop/win32/Twips.h"
#include "desktop/win32/app/Controls.h"

#include <utility>

namespace tessaline::win32 {

void FollowDpiChange(HWND window, WPARAM wParam, LPARAM lParam, std::initializer_list<ScaledFont> fonts) {
    // Recorded first: the resizing below lays the window out at once, and
    // the system may not yet say the new density for a window that is still
    // mostly on the old screen.
    const int dpi = LOWORD(wParam);
    RememberWindowDpi(window, dpi);
    for (const ScaledFont &scaled : fonts) {
        if (!*scaled.font)
            continue;
        // The old font lives until no control shows it any more.
        Font old = std::move(*scaled.font);
        *scaled.font = MakeFont(scaled.face, scaled.hundredthsOfPoint, dpi, scaled.style);
        ReplaceFont(window, old, *scaled.font);
    }
    const auto *suggested = reinterpret_cast<const RECT *>(lParam);
    ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceControlsAgain(window);
}

}  // namespace tessaline::win32
