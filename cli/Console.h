// What tessaline-cli says and writes: diagnostics on standard error with the
// program's prefix, results to standard output or to a file that is written
// whole or not at all.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "cli/InputText.h"
#include "core/platform/FileWriter.h"
#include "core/text/SizeText.h"

namespace tessaline::cli {

inline constexpr char kProgramName[] = "tessaline-cli";

void PrintError(std::u16string_view text);    // "tessaline-cli: error: text"
void PrintHint(std::u16string_view text);     // "tessaline-cli: hint: text"
void PrintWarning(std::u16string_view text);  // "tessaline-cli: warning: text"
void PrintNote(std::u16string_view text);     // "tessaline-cli: text"
void PrintRemark(std::u16string_view text);   // "tessaline-cli: note: text"

// Text-table entry n in the current language.
std::u16string GetText(int n);

// Text-table entry with its %1 and %2 filled in, in one pass (a value that
// holds "%2" stays as it is).
std::u16string Text(int entry, std::initializer_list<std::u16string_view> values);

// n in decimal, as the program writes it into a sentence of its own.
std::u16string Decimal(std::int64_t n);

// How the current language writes numbers and sizes: the locale's digits
// when the locale is of that language (ProgramNumberFormat).
NumberFormat LocaleNumbers();

// The whole of a file, or of standard input for an empty name or "-", read
// until its end or until gauge stops the reading: then the bytes hold what
// was read, and gauge.stop() says why. A named pipe is read until its writer
// closes it.
std::optional<std::string> ReadInput(std::u16string_view path, InputGauge &gauge, std::u16string *error);

// Writes bytes to standard output (empty name or "-") or to path: a regular
// file is replaced only once everything is written; a device, pipe or
// standard stream is written to in place.
bool WriteOutput(std::u16string_view path, std::string_view bytes, FileWriteError *failure);

bool IsStandardStream(std::u16string_view path);

// The display name of an input or output for messages.
std::u16string DisplayName(std::u16string_view path, bool output);

}  // namespace tessaline::cli
