// What the command line needs of the system and that differs between systems:
// the standard streams, the arguments, the person's language and opening
// files. One side each in posix/ and windows/.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::cli {

// Before anything is read or written: the standard streams carry bytes as
// they are (no line-end translation on Windows).
void PrepareStandardStreams();

// The arguments after the program's name, as the person typed them.
std::vector<std::u16string> ProgramArguments(int argc, char **argv);

// UTF-8 text to standard error; a console shows it as characters whatever its
// code page.
void WriteStandardError(std::string_view utf8);

// Bytes to standard output, flushed; a console is given the characters of
// UTF-8 text. False with the system's reason when they could not be written.
bool WriteStandardOutput(std::string_view bytes, std::u16string *reason);

// The line end of the system's text files and tools (LF; CR LF on Windows),
// which a decrypted text is written with.
std::u16string_view TextLineEnd();

// The language the person's locale names, as its ISO 639 code ("de"); empty
// when none is named.
std::u16string LocaleLanguage();

// A reader that went away gives a write error from here on, instead of a
// signal that ends the program before it can clean up.
void IgnoreBrokenPipe();

// fopen for reading bytes; null with errno set when it cannot be opened.
std::FILE *OpenForReading(const std::filesystem::path &path);

// Whether file is a regular file whose permissions let people other than
// its owner read it (the group's or others' read bit on POSIX; never on
// Windows, whose files are private to their owner's profile unless shared).
bool OthersMayRead(std::FILE *file);

// From here on the process cannot be dumped or traced by its user's other
// programs (Linux: PR_SET_DUMPABLE 0), since it holds a key; nothing on
// systems without such a switch.
void ProtectKeyMemory();

// A file that did not exist, opened for writing bytes; null with errno set
// when it exists already or cannot be made. Never replaces anything.
std::FILE *CreateNewFile(const std::filesystem::path &path);

}  // namespace tessaline::cli
