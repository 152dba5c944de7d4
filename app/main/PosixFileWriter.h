// The ways FileOutput writes on a POSIX system, each straight through the
// system's calls so that a failure is reported with the system's own error
// (a full disk is "No space left on device", never a guess).
#pragma once

#include "FileOutput.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX

namespace tessaline::posix {

// All of bytes to an open descriptor, at its current position.
bool WriteToDescriptor(int fd, const QByteArray &bytes, FileWriteFailure *failure);

// Opens an existing device, pipe or socket without truncating or seeking it
// and writes bytes to it.
bool WriteToSpecialFile(const QString &path, const QByteArray &bytes, FileWriteFailure *failure);

// Writes bytes to the regular file at path, which is no symbolic link:
// replaced through a temporary file in the same folder, or rewritten in
// place when it has more than one name.
bool WriteRegularFile(const QString &path, const QByteArray &bytes, FileWriteFailure *failure);

}  // namespace tessaline::posix

#endif
