// A window moved to a screen of another density (WM_DPICHANGED): its fonts
// are made again at the new density, it takes the rectangle the system
// suggests, and its controls go back to their twips in pixels of the new
// screen.
#pragma once

#include "desktop/win32/Fonts.h"

#include <windows.h>

#include <initializer_list>

namespace tessaline::win32 {

// One of a window's fonts and what it was made from.
struct ScaledFont {
    Font *font;
    FontFace face;
    int hundredthsOfPoint;
    FontStyle style = {};
};

// Handles WM_DPICHANGED (wParam, lParam as it came) for the top-level window
// whose controls show fonts; a font not made yet is left to be made later,
// at the density then.
void FollowDpiChange(HWND window, WPARAM wParam, LPARAM lParam, std::initializer_list<ScaledFont> fonts);

}  // namespace tessaline::win32
