// The focus in a window of our own class as a dialog's own procedure keeps
// it, which such a window does not have: the control that had the focus
// gets it back when the window is active again (after a message box, a
// modal window, another program), a multi-line text box's Tab and Shift+Tab
// (WM_NEXTDLGCTL) move on through the Tab order, and the window itself never
// keeps the focus while a control can take it.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace tessaline::win32 {

class DialogFocus {
public:
    // fallback names the control to focus when the one that had the focus
    // can no longer take it; the window's model decides which.
    explicit DialogFocus(std::function<HWND()> fallback = {}) : m_fallback(std::move(fallback)) {}

    // Takes WM_ACTIVATE, WM_SETFOCUS and WM_NEXTDLGCTL for window; false
    // leaves the message to the window's own handling.
    bool handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // control gets the focus when window is next activated.
    void remember(HWND control) { m_saved = control; }

    // After controls were disabled or hidden: while window is active and no
    // control of it that can take the focus has it, the fallback gets it.
    void keepOnControl(HWND window);

private:
    // saved first, then the fallback, then the first control of the Tab order.
    void restore(HWND window, HWND saved);

    std::function<HWND()> m_fallback;
    HWND m_saved = nullptr;
};

// Whether control is a child of window that can take the focus now.
bool CanTakeFocus(HWND window, HWND control);

// Makes controls Tab stops that Tab visits in the order listed. A control
// already further on than the one before it keeps its place, so that a label
// stays in front of the control its access key reaches.
void KeepTabOrder(const std::vector<HWND> &controls);

// Moves the focus to the next (or previous) control of window's Tab order
// from the focused one, as a dialog does: a text field so reached has its
// text selected.
void FocusNextControl(HWND window, bool previous);

}  // namespace tessaline::win32
