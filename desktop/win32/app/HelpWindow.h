// frmHelp on Windows: the help text of the current language in a window of
// its own beside the main window, not modal; its model
// (core/models/HelpWindowModel.h) decides its texts, where it opens and its
// keys. Close and Escape hide it.
#pragma once

#include "core/models/HelpWindowModel.h"
#include "desktop/win32/app/MessageLoop.h"
#include "desktop/win32/app/ToolWindow.h"

#include <windows.h>

namespace tessaline::win32 {

class HelpWindow : public ToolWindow {
public:
    // The model is the main window model's part.
    explicit HelpWindow(HelpWindowModel &model) : m_model(model) {}

    // The Help button, as the model says; mainWindow is the window the help
    // is first placed over, and its owner.
    void open(HWND mainWindow);
    // Shows the texts the model now holds.
    void languageChanged();

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void makeControls() override;
    void layOut() override;
    void showView();
    void hide();

    HelpWindowModel &m_model;
    const KeyGestures m_keyGestures{&HelpWindowModel::returnPressed, &HelpWindowModel::escapePressed, {},
                                    [this] { hide(); }, {}};
    HWND m_close = nullptr;
};

}  // namespace tessaline::win32
