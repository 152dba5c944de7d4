// What --help shows, and the short usage for a command line without a
// command; both from the text table, in the current language.
#pragma once

#include <string>

namespace tessaline::cli {

std::u16string HelpText();
std::u16string ShortUsage();

}  // namespace tessaline::cli
