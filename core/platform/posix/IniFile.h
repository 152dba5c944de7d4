// The settings file as the Linux application has always written it: an INI
// file of sections ([General] for keys of no group), keys escaped with %XX
// and %UXXXX, "\" for a group separator inside a key, values in UTF-8 with C
// escapes, in quotes where they hold ";", "," or "=" or start or end with a
// space, and "@" doubled at the start. Reading follows the same rules, so
// that a file another program wrote, or a person edited, still gives every
// line that can be read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaline::posix {

struct IniEntry {
    // Groups and name, joined by "/" ("Window/Left"; "Language" in General).
    std::u16string key;
    // The value as it stands in the file (escaped), written back unchanged
    // unless the value is set anew, so that kinds of values this program
    // never writes (lists, typed values) survive a rewrite.
    std::string rawValue;
};

struct IniFile {
    // In the order of the file; a key given twice keeps its last value. The
    // file is written in the order of the names.
    std::vector<IniEntry> entries;
    // A section line without "]", or a line that is neither a key, a section
    // nor a ";" comment, was passed over.
    bool damaged = false;

    const IniEntry *find(std::u16string_view key) const;
    // Replaces the key's value, or adds the key at the end.
    void set(std::u16string_view key, std::u16string_view value);
    // Whether any key lies in the group ("Window/"); "" asks for any key.
    bool holdsGroup(std::u16string_view groupPrefix) const;
};

IniFile ParseIniFile(std::string_view data);
std::string SerializeIniFile(const IniFile &file);

// A value as the file holds it, and back. A raw value that holds a list or a
// typed value (other than a byte array) reads as empty.
std::string EscapeIniValue(std::u16string_view value);
std::u16string UnescapeIniValue(std::string_view raw);

std::string EscapeIniKey(std::u16string_view key);
std::u16string UnescapeIniKey(std::string_view raw);

}  // namespace tessaline::posix
