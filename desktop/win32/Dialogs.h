// Every message box and file dialog of the Windows front-end goes through
// this interface: the program shows the system's own (Win32Dialogs), the
// window tests a double that records what would be shown and answers from a
// script, so that they never block on a modal window.
//
// The same operations as the Linux front-end's dialogs, on the core's UTF-16
// strings and the owner window's handle; the icons, buttons and answers are
// the core's.
#pragma once

#include "core/models/DialogRequest.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace tessaline::win32 {

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal message box over owner; returns the button the person chose.
    // Closing the box without a choice answers Cancel, or No when the box
    // has no Cancel button, or Ok for a box with only Ok.
    virtual DialogAnswer messageBox(HWND owner, std::u16string_view text, std::u16string_view title,
                                    DialogIcon icon, DialogButtons buttons = DialogButtons::Ok) = 0;

    // The box a window model asked for.
    DialogAnswer messageBox(HWND owner, const MessageBoxRequest &request) {
        return messageBox(owner, request.text, request.title, request.icon, request.buttons);
    }

    // The path of an existing file the person chose to open, starting in
    // folder (the system's choice when empty); empty when cancelled or when
    // the dialog could not be shown.
    virtual std::u16string openFileName(HWND owner, std::u16string_view title, std::u16string_view folder) = 0;

    // The path the person chose to save to, starting in folder with the
    // suggested file name; the person has already agreed to replace an
    // existing file there. Empty when cancelled or when the dialog could not
    // be shown.
    virtual std::u16string saveFileName(HWND owner, std::u16string_view title, std::u16string_view folder,
                                        std::u16string_view suggestedName = {}) = 0;
};

}  // namespace tessaline::win32
