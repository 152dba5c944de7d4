// Reading the key without putting it on the command line, where it would land
// in shell history and process lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaline::cli {

// The first line of the file ("-": of standard input), without its line end
// (LF or CR LF), decoded as text files are (see DecodeText). Empty optional
// with *error set when the file cannot be read. *othersMayRead, when asked
// for, tells whether the file's permissions let other people read it.
std::optional<std::u16string> ReadKeyFile(std::u16string_view path, std::u16string *error,
                                          bool *othersMayRead = nullptr);

}  // namespace tessaline::cli
