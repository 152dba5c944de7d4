// Writing a result to a path the user named. A regular file is replaced all
// or nothing; anything else that already exists there (a terminal, a device,
// a named pipe, a socket, a standard stream) is written to in place, because
// putting a new file in its place would destroy it and leave the data on disk
// where the user meant it to vanish or flow on.
#pragma once

#include <QByteArray>
#include <QString>

namespace tessaline {

// Why a write did not succeed.
struct FileWriteFailure {
    // The system's description of the error ("No space left on device").
    QString reason;
    // An existing file that had to be rewritten in place (see WriteWholeFile)
    // was changed before the error, so it holds neither its old content nor
    // the new one. False whenever the old file is exactly as it was.
    bool leftIncomplete = false;
};

// Writes bytes to path and returns true once all of them are written. A
// symbolic link is followed to its target. A new or existing regular file is
// written to a temporary file beside it that replaces it only when complete,
// so a failed write leaves the old file exactly as it was; the replacement
// keeps the old file's permission bits and, where the process may set them,
// its owner and group. A file with more than one name (a hard link) is
// rewritten in place instead, so that every name keeps showing the same
// content; its room is reserved before its first byte changes. /dev/stdout,
// /dev/stderr and /dev/fd/N write to the program's own descriptor. On
// failure *failure says why.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, FileWriteFailure *failure);

}  // namespace tessaline
