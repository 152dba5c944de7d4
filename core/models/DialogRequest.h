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

    bool operator==(const MessageBoxRequest &) const = default;
};

enum class FileDialogKind { Open, Save };

// What a window model asks through a file dialog. Open hands back an existing
// file; Save a name the person has agreed to write, an existing file there
// included (the dialog asks before it hands that back).
struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::u16string title;
    std::u16string folder;         // where the dialog starts
    std::u16string suggestedName;  // Save: the name offered first; may be empty

    bool operator==(const FileDialogRequest &) const = default;
};

}  // namespace tessaline
