// Plain-text files moved into and out of the text box.
//
// A file is read as UTF-8 when its bytes are valid UTF-8 (a byte-order mark
// is dropped), as UTF-16 when it starts with a UTF-16 byte-order mark, and as
// Windows-1252 otherwise, so that files written on Western European systems
// load with their accented letters. Lines end at CR LF or at a lone CR; a
// lone LF stays inside its line. Files are written as UTF-8 (Windows-1252 on
// Windows) with CR LF line ends.
#pragma once

#include "FileOutput.h"
#include "Outcome.h"

#include <QByteArrayView>
#include <QString>

namespace tessaline {

// Results of ClassifyTextFile.
inline constexpr int kTextFileMissing = -1;      // no such regular file
inline constexpr int kTextFileUnreadable = -2;   // empty, or nothing could be read
inline constexpr int kTextFileCannotOpen = -3;
inline constexpr int kTextFileNotPlain = 0;      // too many control characters
inline constexpr int kTextFileMixedLines = 1;    // plain text with CR LF, both kinds, or no line ends
inline constexpr int kTextFileLfLines = 2;       // plain text with line feeds only
inline constexpr int kTextFileCrLines = 3;       // plain text with carriage returns only

// How much of a file the plain-text test looks at; the rest is not examined.
inline constexpr qint64 kPlainTextTestBytes = 16384;

// True when fileName names an existing regular file (a link to one counts).
// False for an empty name, a folder, a device or a pipe: reading those
// could block or never end.
bool FileExists(const QString &fileName);

// Decides whether the first maxBytes bytes of fileName look like plain text.
// Control characters other than backspace, tab, line feed, form feed and
// carriage return are bad; the file is refused when more than
// thresholdPercent of the examined characters are bad (with 0, any bad one).
// With skipMarks, NUL characters and a byte-order mark are not examined. A
// file with a UTF-16 byte-order mark is judged by its two-byte characters.
int ClassifyTextFile(const QString &fileName, qint64 maxBytes, int thresholdPercent, bool skipMarks);

// The same test on bytes already read.
int ClassifyTextBytes(QByteArrayView bytes, int thresholdPercent, bool skipMarks);

// The text of fileName with its lines joined by CR LF: empty lines before the
// first non-empty one are dropped, and so is the line end of the last line.
// On failure returns an empty string and sets *error to the system's
// description; *error is emptied otherwise.
QString ReadTextFile(const QString &fileName, QString *error);

// The same for the bytes of a file.
QString TextFromFileBytes(QByteArrayView bytes);

// Writes text and one line end to fileName; every line end in text (CR LF,
// lone CR or lone LF, as a text box reports it) is written as CR LF, so that
// ReadTextFile gives the text back. The file is written as WriteWholeFile
// writes it; on failure *failure says why.
bool WriteTextFile(const QString &text, const QString &fileName, FileWriteFailure *failure);

// The bytes WriteTextFile writes for text.
QByteArray TextFileBytes(const QString &text);

// Loading a file into the text box, all checks in their order.
enum class TextFileLoadResult {
    Loaded,
    Empty,            // 0 bytes
    TooLarge,         // more bytes than the text box may hold characters
    NotPlainText,     // control characters among the examined bytes
    NothingReadable,  // nothing could be read
    CannotOpen,       // missing, not a regular file, or not openable
    ReadError,        // reading failed after the checks
};

struct TextFileLoad {
    TextFileLoadResult result = TextFileLoadResult::CannotOpen;
    QString text;     // the text when Loaded, else empty
    qint64 size = 0;  // the file's size in bytes, once known
    QString error;    // the system's description of a read error
};

TextFileLoad LoadTextFile(const QString &fileName, qint64 maxSize = kMaxMessageSize);

// The message box for a load that did not succeed.
struct TextFileLoadMessage {
    QString text;
    // Entry of the title; 0 means the Load button's caption.
    int titleEntry = 0;
    // The text goes to the main window's over-size message, which adds the
    // maximum size and has its own title and icon.
    bool overSize = false;
};

// Text-table entries of loading and saving.
namespace entries {
inline constexpr int kOpenFileTitle = 42;
inline constexpr int kTextboxEmpty = 44;
inline constexpr int kSaveFileTitle = 45;
inline constexpr int kFileReadError = 46;
inline constexpr int kFileTooLarge = 49;
inline constexpr int kFileEmpty = 50;
inline constexpr int kFileEmptyTitle = 51;
inline constexpr int kFileNotPlainText = 395;
inline constexpr int kFileNothingReadable = 396;
inline constexpr int kFileCannotOpen = 397;
}  // namespace entries

// The message for load (not Loaded) of fileName, in the current language.
TextFileLoadMessage LoadMessage(const TextFileLoad &load, const QString &fileName);

}  // namespace tessaline
