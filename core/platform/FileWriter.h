// Writing a result to a path the person named. A regular file is replaced all
// or nothing; anything else that already exists there (a terminal, a device,
// a named pipe, a socket, a console, a standard stream) is written to in
// place, because putting a new file in its place would destroy it and leave
// the data on disk where the person meant it to vanish or flow on.
#pragma once

#include <string>
#include <string_view>

namespace tessaline {

// Why a write did not succeed.
struct FileWriteError {
    // errno on POSIX, a GetLastError code on Windows.
    int code = 0;
    // SystemErrorText(code) ("No space left on device").
    std::u16string reason;
    // An existing file that had to be rewritten in place (a file with a second
    // name) was changed before the error, so it holds neither its old content
    // nor the new one. False whenever the old file is exactly as it was.
    bool leftIncomplete = false;
};

// Writes bytes to path and returns true once all of them are written and on
// disk. A symbolic link is followed to its target, also one whose target does
// not exist yet, but on POSIX never one that someone else planted in a shared
// folder such as /tmp (it is refused as Linux's fs.protected_symlinks refuses
// it, with EACCES, whatever that setting). A new or existing regular file is written to a temporary file
// beside it that replaces it only when complete, so a failed write leaves the
// old file exactly as it was; the replacement keeps what the old file's
// access was (on POSIX its permission bits and, where the process may set
// them, its owner and group; on Windows its attributes and security). A file
// with more than one name (a hard link) is rewritten in place instead, so that
// every name keeps showing the same content; its room is reserved before its
// first byte changes. On POSIX /dev/stdout, /dev/stderr and /dev/fd/N write to
// the program's own descriptor. On failure *error says why.
bool WriteWholeFile(std::u16string_view path, std::string_view bytes, FileWriteError *error);

}  // namespace tessaline
