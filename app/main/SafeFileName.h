// Names that arrive inside a received message are chosen by its sender; they
// are reduced to a plain base name before anything is written under them.
#pragma once

#include <QString>

namespace tessaline {

// The last path component of name with control characters removed, path
// separators, drive colons and the other characters Windows forbids in names
// (< > " | ? *) excluded, leading dots dropped (so neither ".." nor a hidden
// file can result) and trailing dots and spaces too (Windows drops them). A
// name Windows reserves for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1
// to LPT9, with or without extension, in any case) gets a leading "_". Empty
// when nothing usable is left.
QString SafeBaseName(const QString &name);

// A path in dir for baseName that does not exist yet: baseName itself, else
// "stem-1.ext", "stem-2.ext", ...
QString UnusedPath(const QString &dir, const QString &baseName);

}  // namespace tessaline
