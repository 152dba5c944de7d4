// Where a window model's requests are answered: a front-end shows each one
// with its own message box or file dialog (through its Dialogs), a test
// answers from a script. The model waits for the answer, as a modal box
// makes the person wait.
#pragma once

#include "core/models/DialogRequest.h"

#include <string>

namespace tessaline {

class DialogHost {
public:
    virtual ~DialogHost() = default;

    // The button the person chose (see DialogAnswer for a box closed without
    // a choice).
    virtual DialogAnswer show(const MessageBoxRequest &request) = 0;

    // The path the person chose, written as the platform writes paths; empty
    // when the dialog was cancelled.
    virtual std::u16string chooseFile(const FileDialogRequest &request) = 0;
};

}  // namespace tessaline
