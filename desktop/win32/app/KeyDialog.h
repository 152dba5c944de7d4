// The key entry dialog's window over its model: a modal window as wide as
// the main window, below its top edge, in which the person types a key.
#pragma once

#include "core/models/KeyDialogModel.h"
#include "desktop/win32/Dialogs.h"
#include "desktop/win32/Fonts.h"
#include "desktop/win32/ScopedWin.h"

#include <windows.h>

namespace tessaline::win32 {

class KeyDialog {
public:
    KeyDialog(KeyDialogModel &model, Dialogs &dialogs);
    ~KeyDialog();
    KeyDialog(const KeyDialog &) = delete;
    KeyDialog &operator=(const KeyDialog &) = delete;

    // Shows the dialog over owner with an empty key field and returns once
    // the person has left it; the model then says whether with a key.
    void run(HWND owner);
    // The language changed: the captions are set anew at the next showing.
    void languageChanged() { m_model.languageChanged(); }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void create(HWND owner);
    // Returns how much taller than the design a longer prompt made it.
    int layOut(int widthTwips);
    void showModel();
    void command(int id, int code);
    void yes();
    void leave();

    KeyDialogModel &m_model;
    Dialogs &m_dialogs;
    HWND m_window = nullptr;
    HWND m_prompt = nullptr;
    HWND m_checksum = nullptr;
    HWND m_key = nullptr;
    HWND m_conceal = nullptr;
    HWND m_refusal = nullptr;
    HWND m_question = nullptr;
    HWND m_yes = nullptr;
    HWND m_no = nullptr;
    HWND m_cancel = nullptr;
    Brush m_background;
    Font m_labelFont;
    Font m_keyFont;
    bool m_open = false;
    bool m_applying = false;
};

}  // namespace tessaline::win32
