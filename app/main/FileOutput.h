// Writing a result to a path the user named. A regular file is replaced all
// or nothing; anything else that already exists there (a terminal, a device,
// a named pipe, a socket, a standard stream) is written to in place, because
// putting a new file in its place would destroy it and leave the data on disk
// where the user meant it to vanish or flow on.
#pragma once

#include <QByteArray>
#include <QString>

namespace tessaline {

// Writes bytes to path and returns true once all of them are written. A
// symbolic link is followed to its target. A new or existing regular file is
// written to a temporary file beside it that replaces it only when complete,
// so a failed write leaves the old file exactly as it was. /dev/stdout,
// /dev/stderr and /dev/fd/N write to the program's own descriptor. On failure
// *error holds the platform's description.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *error);

}  // namespace tessaline
