/*
 * Backs the Load and Save buttons with the file dialogs and message boxes of Dialogs. Loading goes
 * from LoadFileIntoTextbox to LoadNamedFileIntoTextbox to LoadTextFile, then either fills the text
 * box or turns the result into a message through LoadMessage. Over-size messages go to the
 * caller's tooLarge callback instead. Saving refuses an empty text box, asks for a name and writes
 * through WriteTextFile.
 */
#include "desktop/qt/main/TextboxFiles.h"

#include "desktop/qt/text/CoreStrings.h"
#include "desktop/qt/main/Dialogs.h"
#include "desktop/qt/text/ProgramText.h"
#include "desktop/qt/main/StatusText.h"
#include "desktop/qt/main/TextFile.h"

#include <QDir>
#include <QPlainTextEdit>

namespace tessaline {

bool LoadFileIntoTextbox(QWidget *window, Dialogs &dialogs, QPlainTextEdit *textBox, const QString &title,
                         const TooLargeMessage &tooLarge) {
    const QString fileName = dialogs.openFileName(window, GetText(entries::kOpenFileTitle), QDir::homePath());
    // An empty name means the dialog was cancelled: nothing is loaded, and true asks for the focus
    // to be set again.
    if (fileName.isEmpty()) return true;
    return LoadNamedFileIntoTextbox(window, dialogs, textBox, fileName, title, tooLarge);
}

bool LoadNamedFileIntoTextbox(QWidget *window, Dialogs &dialogs, QPlainTextEdit *textBox, const QString &fileName,
                              const QString &title, const TooLargeMessage &tooLarge) {
    const TextFileLoad load = LoadTextFile(fileName);
    if (load.result == TextFileLoadResult::Loaded) {
        textBox->setPlainText(ToQString(load.text));
        return true;
    }
    // A read that failed after the checks leaves the text box empty.
    if (load.result == TextFileLoadResult::ReadError) textBox->clear();
    // Every result other than Loaded, including ReadError, gets a message.
    const TextFileLoadMessage message = LoadMessage(load, fileName);
    if (message.overSize) {
        tooLarge(message.text);
    } else {
        // A titleEntry of 0 falls back to the caller's title.
        dialogs.messageBox(window, message.text, message.titleEntry ? GetText(message.titleEntry) : title,
                           DialogIcon::Exclamation);
    }
    // Among the failures, only a read error returns true; the other failures return false.
    return load.result == TextFileLoadResult::ReadError;
}

bool SaveTextboxToFile(QWidget *window, Dialogs &dialogs, const QPlainTextEdit *textBox) {
    if (textBox->document()->isEmpty()) {
        dialogs.messageBox(window, GetText(entries::kTextboxEmpty), QString(), DialogIcon::Exclamation);
        return false;
    }
    const QString fileName = dialogs.saveFileName(window, GetText(entries::kSaveFileTitle), QDir::homePath());
    // A cancelled save dialog writes nothing but still returns true.
    if (fileName.isEmpty()) return true;
    FileWriteFailure failure;
    // A failed write shows its message, and the function still returns true.
    if (!WriteTextFile(textBox->toPlainText(), fileName, &failure))
        dialogs.messageBox(window, FileNotSavedText(fileName, failure), GetText(entries::kErrorTitle),
                           DialogIcon::Exclamation);
    return true;
}

}  // namespace tessaline
