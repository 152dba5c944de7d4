// Every message box and file dialog of the windows goes through this
// interface. The application shows real dialogs (QtDialogs); the window tests
// use a double that records what would be shown and answers from a script, so
// that they never block on a modal window.
#pragma once

#include <QString>

#include "core/models/DialogRequest.h"

class QWidget;

namespace tessaline {

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal message box over parent; returns the button the user chose.
    virtual DialogAnswer messageBox(QWidget *parent, const QString &text, const QString &title,
                                    DialogIcon icon, DialogButtons buttons = DialogButtons::Ok) = 0;

    // The path of an existing file the user chose to open, starting in folder;
    // empty when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &folder) = 0;

    // The path the user chose to save to, starting in folder with the
    // suggested file name; the user has already agreed to replace an existing
    // file there. Empty when cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &folder,
                                 const QString &suggestedName = QString()) = 0;
};

}  // namespace tessaline
