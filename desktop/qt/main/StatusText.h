// The texts of the main window that are decided without widgets: the two
// status lines, the messages of Copy from clipboard, and where the text box
// limit cuts a text that has grown too long. They are the core's
// (core/message/StatusText.h), in the toolkit's strings, with the default
// locale's numbers.
#pragma once

#include "desktop/qt/main/FileOutput.h"
#include "core/message/StatusText.h"
#include "core/text/Entries.h"

#include <QString>
#include <QStringView>

namespace tessaline {


// "Textbox has n characters.", singular for 1.
QString TextboxStatusText(qint64 n);

// "Clipboard has n bytes.", singular for 1, the empty-clipboard text for 0.
QString ClipboardStatusText(qint64 n);

// Copy from clipboard with n characters on the clipboard, more than maxSize:
// both sizes, in lower case.
QString ClipboardTooLongText(qint64 n, qint64 maxSize);

// The message after a file could not be saved: the file, the system's
// reason, and whether the file is left incomplete.
QString FileNotSavedText(const QString &path, const FileWriteFailure &failure);

// The message after the clipboard could not be read: the entry for running out
// of memory, else the platform's description (or, when it gives none, a text
// of our own).
QString ClipboardErrorText(bool outOfMemory, const QString &description);

// Asked before encrypting a text of which count characters would arrive as
// "?"; characters holds each of them once, in order, and the first few are named.
QString ConfirmUnmappableText(int count, const QString &characters);

// What the text box keeps of a text that has grown over maxSize: see the
// core's CutToLimit.
TextLimitCut CutToLimit(QStringView text, qsizetype caret, qsizetype maxSize);

}  // namespace tessaline
