// Child windows placed in twips: the design gives every control's position
// and size in twips of the client area, and they become pixels of the
// window's screen only here.
#pragma once

#include "desktop/win32/Fonts.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace tessaline::win32 {

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A control of class (a system class name) with style, at place in its
// parent's client area; id is what its notifications carry.
HWND MakeControl(HWND parent, const wchar_t *className, DWORD style, TwipsRect place, int id,
                 DWORD extendedStyle = 0);

// Places control at place and keeps place with it, for the next density.
void PlaceControl(HWND control, TwipsRect place);
// Every control of parent placed again at its twips, for the density of
// parent's screen now.
void PlaceControlsAgain(HWND parent);
// The controls of parent that show old show replacement instead.
void ReplaceFont(HWND parent, const Font &old, const Font &replacement);
void SetText(HWND control, std::u16string_view text);
std::u16string GetText(HWND control);
void SetFont(HWND control, const Font &font);
void Show(HWND control, bool visible);

// Messages reach handler before the control's own procedure; returning true
// from it swallows the message. A control may have several handlers, asked
// in the order they were added.
using ControlHook = std::function<bool(HWND control, UINT message, WPARAM wParam, LPARAM lParam)>;
void HookControl(HWND control, ControlHook handler);

}  // namespace tessaline::win32
