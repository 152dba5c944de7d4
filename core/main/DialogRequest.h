// What a window model asks the person through a message box: the words, the
// icon and the buttons. The model decides all of it; a front-end shows it
// with its own message box and reports the answer back, so a box reads the
// same on every desktop and the window tests can answer from a script.
#pragma once

#include <string>

namespace tessaline {

enum class DialogIcon { None, Information, Exclamation, Critical, Question };
enum class DialogButtons { Ok, YesNo, YesNoCancel, OkCancel };
// Closing a box without a choice answers Cancel, or No when the box has no
// Cancel button, or Ok for a box with only Ok.
enum class DialogAnswer { Ok, Yes, No, Cancel };

struct MessageBoxRequest {
    std::u16string text;
    std::u16string title;
    DialogIcon icon = DialogIcon::None;
    DialogButtons buttons = DialogButtons::Ok;
};

}  // namespace tessaline
