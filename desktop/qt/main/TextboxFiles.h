// The main window's Load and Save buttons: a text file into the text box and
// the text box into a file, with a message for every way that can fail.
#pragma once

#include <QString>

#include <functional>

class QPlainTextEdit;
class QWidget;

namespace tessaline {

class Dialogs;

// Shows the over-size message of the main window with the given text.
using TooLargeMessage = std::function<void(const QString &text)>;

// Asks for a file, starting in the user's home folder, checks it and puts
// its text into textBox (whose own change handler enforces the size limit).
// Messages go over window; their title is title (the Load button's caption)
// unless the message has its own. Returns true when the main window's focus
// is to be set again: after the dialog was cancelled and after reading.
bool LoadFileIntoTextbox(QWidget *window, Dialogs &dialogs, QPlainTextEdit *textBox, const QString &title,
                         const TooLargeMessage &tooLarge);

// The part of LoadFileIntoTextbox after the dialog, for a file named some
// other way (dropped on the text box): the same checks, messages and result.
bool LoadNamedFileIntoTextbox(QWidget *window, Dialogs &dialogs, QPlainTextEdit *textBox, const QString &fileName,
                              const QString &title, const TooLargeMessage &tooLarge);

// Asks for a file name, starting in the user's home folder (the dialog asks
// before replacing a file), and writes the text of textBox there. Returns
// true when the main window's focus is to be set again: whenever the text box
// was not empty.
bool SaveTextboxToFile(QWidget *window, Dialogs &dialogs, const QPlainTextEdit *textBox);

}  // namespace tessaline
