// Names that arrive inside a received message are chosen by its sender; they
// are reduced to a plain base name before anything is written under them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaline {

// The last path component of name with control characters removed, path
// separators, drive colons and the other characters Windows forbids in names
// (< > " | ? *) excluded, leading dots dropped (so neither ".." nor a hidden
// file can result) and trailing dots and spaces too (Windows drops them). A
// name Windows reserves for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1
// to LPT9, with or without extension, in any case) gets a leading "_". At
// most 200 UTF-16 units, never a surrogate pair cut in half. Empty when
// nothing usable is left.
std::u16string SafeBaseName(std::u16string_view name);

// The name for the number-th received file (counted from 1) when SafeBaseName
// leaves nothing of its own, in the person's language: "attachment-3" is the
// third file of the message, the one in its third row.
std::u16string NumberedFileName(std::size_t number);

// A path in dir for baseName under which nothing exists yet, not even a
// dangling link: baseName itself, else "stem-1.ext", "stem-2.ext", ... The
// path is dir and the name joined by "/", as the person named dir ("." when
// dir is empty).
std::u16string UnusedPath(std::u16string_view dir, std::u16string_view baseName);

}  // namespace tessaline
