// What the help window and the enlarged text box share: a top-level window of
// a class of its own around a large text box that stays white when it is
// read-only, with buttons below it; laid out in twips of its client area
// whenever its size or its screen's density changes, and never smaller than
// its smallest size.
#pragma once

#include "desktop/win32/Fonts.h"
#include "desktop/win32/ScopedWin.h"
#include "desktop/win32/app/DialogFocus.h"

#include <windows.h>

namespace tessaline::win32 {

class ToolWindow {
public:
    ToolWindow() = default;
    virtual ~ToolWindow();
    ToolWindow(const ToolWindow &) = delete;
    ToolWindow &operator=(const ToolWindow &) = delete;

protected:
    struct Kind {
        const wchar_t *className;
        DWORD style;
        // CLR_INVALID: the system's colour of dialogs.
        COLORREF background;
        FontFace textFace;
        // The text box's own styles beside the ones every such box has.
        DWORD textStyle;
        int minWidthTwips;
        int minHeightTwips;
    };

    // Makes the window over owner with its text box (id textId), then the
    // window's own controls through makeControls.
    void create(const Kind &kind, HWND owner, int textId);
    // The client area's size in twips.
    SIZE clientTwips() const;

    // The window's own messages, after the shared ones; ends in
    // DefWindowProcW for what it leaves.
    virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void makeControls() = 0;
    virtual void layOut() = 0;

    HWND m_window = nullptr;
    HWND m_text = nullptr;
    Font m_textFont;
    Font m_buttonFont;
    DialogFocus m_focus;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    Kind m_kind{};
    Brush m_background;
    Brush m_white;
    bool m_made = false;
};

}  // namespace tessaline::win32
