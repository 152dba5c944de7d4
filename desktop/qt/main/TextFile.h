// Plain-text files for the text box, with the toolkit's strings. Reading,
// judging and writing them is the portable core's: core/files/TextFile.h.
#pragma once

#include "desktop/qt/main/FileOutput.h"
#include "desktop/qt/message/Outcome.h"
#include "core/files/TextFile.h"
#include "core/text/Entries.h"

#include <QString>

namespace tessaline {

// The core's load of the file named in the toolkit's way.
TextFileLoad LoadTextFile(const QString &fileName, qint64 maxSize = kMaxMessageSize);

// Writes text and one line end to fileName, as the core's WriteTextFile does;
// on failure *failure says why.
bool WriteTextFile(const QString &text, const QString &fileName, FileWriteFailure *failure);

// The message box for a load that did not succeed.
struct TextFileLoadMessage {
    QString text;
    // Entry of the title; 0 means the Load button's caption.
    int titleEntry = 0;
    // The text goes to the main window's over-size message, which adds the
    // maximum size and has its own title and icon.
    bool overSize = false;
};


// The message for load (not Loaded) of fileName, in the current language.
TextFileLoadMessage LoadMessage(const TextFileLoad &load, const QString &fileName);

}  // namespace tessaline
