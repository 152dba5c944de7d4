// The message box for a text file that could not be loaded into the text
// box, worded apart from the window so that every way a load ends can be
// shown without a file that really fails that way.
#pragma once

#include "core/files/TextFile.h"

#include <string>
#include <string_view>

namespace tessaline {

struct FileLoadBox {
    std::u16string text;
    std::u16string title;
};

// The box for load of the file named name, in the current language, for
// every result but Loaded and TooLarge (the over-size message has its own
// wording and title; both give an empty box here).
FileLoadBox FileLoadRefusal(const TextFileLoad &load, std::u16string_view name);

}  // namespace tessaline
