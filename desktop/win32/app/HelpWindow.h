// frmHelp on Windows: the help text of the current language in a window of
// its own beside the main window, not modal; Close and Escape hide it.
#pragma once

#include "desktop/win32/Fonts.h"

#include <windows.h>

namespace tessaline::win32 {

class HelpWindow {
public:
    HelpWindow() = default;
    ~HelpWindow();
    HelpWindow(const HelpWindow &) = delete;
    HelpWindow &operator=(const HelpWindow &) = delete;

    // Shows the window, restored when it was minimised; placed inside the
    // main window's frame the first time.
    void open(HWND mainWindow);
    void languageChanged();

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void create(HWND mainWindow);
    void layOut();

    HWND m_window = nullptr;
    HWND m_text = nullptr;
    HWND m_close = nullptr;
    Font m_textFont;
    Font m_buttonFont;
    HBRUSH m_white = nullptr;
    bool m_placed = false;
};

}  // namespace tessaline::win32
