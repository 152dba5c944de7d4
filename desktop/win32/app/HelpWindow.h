// frmHelp on Windows: the help text of the current language in a window of
// its own beside the main window, not modal; Close and Escape hide it.
#pragma once

#include "desktop/win32/app/ToolWindow.h"

#include <windows.h>

namespace tessaline::win32 {

class HelpWindow : public ToolWindow {
public:
    // Shows the window, restored when it was minimised; placed inside the
    // main window's frame the first time.
    void open(HWND mainWindow);
    void languageChanged();

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void makeControls() override;
    void layOut() override;

    HWND m_close = nullptr;
    bool m_placed = false;
};

}  // namespace tessaline::win32
