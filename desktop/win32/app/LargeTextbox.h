// frmLargeTextbox on Windows: the main window's text in a modal window as
// large as the main window, over LargeTextboxModel; it hands the text back
// when it closes.
#pragma once

#include "core/models/LargeTextboxModel.h"
#include "desktop/win32/Clipboard.h"
#include "desktop/win32/app/ToolWindow.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaline::win32 {

class LargeTextbox : public ToolWindow {
public:
    // The model is the main window model's part, which says whether the box
    // is read-only.
    explicit LargeTextbox(LargeTextboxModel &model) : m_model(model) {}

    // Shows text over owner until the person closes the window; returns the
    // text as it is then.
    std::u16string edit(HWND owner);
    void languageChanged();

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void makeControls() override;
    void layOut() override;
    void showView();
    void copy();
    void selectionMayHaveChanged();

    LargeTextboxModel &m_model;
    HWND m_copy = nullptr;
    HWND m_close = nullptr;
    std::uint64_t m_deselectSerial = 0;
    bool m_selected = false;
    bool m_open = false;
};

}  // namespace tessaline::win32
