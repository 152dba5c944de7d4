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
// to LPT9, with or without extension, in any case) gets a leading "_". Cut
// between characters to what the system takes in one name (kMaxFileNameLength
// in its units), less the room that UnusedPath may need for a number; the
// extension stays whole when part of the stem stays beside it. Empty when
// nothing usable is left.
std::u16string SafeBaseName(std::u16string_view name);

// The name for the number-th received file (counted from 1) when SafeBaseName
// leaves nothing of its own, in the person's language: "attachment-3" is the
// third file of the message, the one in its third row.
std::u16string NumberedFileName(std::size_t number);

// The most numbered names that UnusedPath tries.
inline constexpr int kMaxNumberedNames = 9999;

struct UnusedPathOutcome {
    bool found = false;
    // The path found; else the one that could not be looked up or, when
    // every name is taken, baseName's own.
    std::u16string path;
    // When not found, the system's reason.
    std::u16string reason;
};

// A path in dir for baseName (as SafeBaseName gives it) under which nothing
// exists yet, not even a dangling link: baseName itself, else "stem-1.ext",
// "stem-2.ext", ... up to kMaxNumberedNames. The path is dir and the name
// joined by "/", as the person named dir ("." when dir is empty). Not found
// when a name cannot be looked up (a name too long for the file system, a
// folder that may not be searched) or when every name is taken.
UnusedPathOutcome UnusedPath(std::u16string_view dir, std::u16string_view baseName);

}  // namespace tessaline
