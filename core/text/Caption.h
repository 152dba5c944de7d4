// Captions carry the access-key marker of the text table ("&Help", "&&" for a
// literal ampersand; see the header comment of tsn_e.dat). A window hands
// them to its buttons as they are; everywhere a caption is shown as plain
// text (a message-box title, a dialog title, an accessible name) it goes
// through PlainCaption first.
#pragma once

#include <string>
#include <string_view>

namespace tessaline {

// caption without its marker: "&" before a letter or number is dropped, "&&"
// becomes "&", and any other "&" (as in "a & b") stays as it is.
std::u16string PlainCaption(std::u16string_view caption);

// Entry number in the current language, without its marker.
std::u16string GetPlainProgramText(int number);

}  // namespace tessaline
