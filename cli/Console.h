// What tessaline-cli says and writes: diagnostics on standard error with the
// program's prefix, results to standard output or to a file that is written
// whole or not at all.
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "FileOutput.h"

namespace tessaline::cli {

inline constexpr char kProgramName[] = "tessaline-cli";

void PrintError(const QString &text);    // "tessaline-cli: error: text"
void PrintHint(const QString &text);     // "tessaline-cli: hint: text"
void PrintWarning(const QString &text);  // "tessaline-cli: warning: text"
void PrintNote(const QString &text);     // "tessaline-cli: text"
void PrintRemark(const QString &text);   // "tessaline-cli: note: text"

// Text-table entry with its %1 and %2 filled in, in one pass (a value that
// holds "%2" stays as it is). Pass exactly as many values as the entry has
// places for.
QString Text(int entry, const QStringList &values);
inline QString Text(int entry, const QString &first) { return Text(entry, QStringList{first}); }
inline QString Text(int entry, const QString &first, const QString &second) {
    return Text(entry, QStringList{first, second});
}
inline QString Text(int entry, qint64 number) { return Text(entry, QString::number(number)); }

// The whole of a file, or of standard input for an empty name or "-".
std::optional<QByteArray> ReadInput(const QString &path, QString *error);

// Writes bytes to standard output (empty name or "-") or to path: a regular
// file is replaced only once everything is written; a device, pipe or
// standard stream is written to in place.
bool WriteOutput(const QString &path, const QByteArray &bytes, FileWriteFailure *failure);

// Text from bytes that arrive from outside: UTF-16 after its byte-order mark,
// UTF-8 when they are valid UTF-8 (a byte-order mark is dropped), otherwise
// Windows-1252.
QString DecodeText(const QByteArray &bytes);

// Whether bytes hold a text rather than binary data: they decode (see
// DecodeText) without error and hold no control character other than
// backspace, tab, line feed, form feed and carriage return, as the
// application's plain-text test demands of a file to load. A zero byte counts
// against the text here, since UTF-16 is decoded rather than read bytewise.
bool IsPlainText(const QByteArray &bytes, QString *text);

// The display name of an input or output for messages.
QString DisplayName(const QString &path, bool output);

}  // namespace tessaline::cli
