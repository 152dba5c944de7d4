// Web addresses opened from the windows, and what is said when no program
// could be started for one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaline {

// The web address the publisher's name opens, set when the program is built;
// empty when the build names none, and then the name is plain text.
std::u16string_view PublisherWebAddress();

// Whether the publisher's name is a link (coloured, underlined, opened on a
// click): only where the build names an address, since a link that can only
// fail is worse than plain text.
bool PublisherNameIsLink();

// The part of path's last component after its last ".", lower-cased when
// lowerCase is set; empty when the last component has no ".". Either "/" or
// "\" ends a component, so an address and a path of either platform give the
// same answer. Lower case applies to the letters of Latin-1, which is all an
// extension that a shell associates with a program is written in.
std::u16string FileExtension(std::u16string_view path, bool lowerCase);

// The shell's results from this one up mean that a program was started.
inline constexpr int kShellOpenSucceeded = 33;

// The message when no program could be started for address. shellCode is the
// system shell's result where the platform gives one; a front-end whose
// desktop only says that it failed passes none. The shell's codes for an
// extension without a program, for too little memory and for a file not
// found add a sentence of their own after an empty line.
std::u16string WebLinkFailureText(std::u16string_view address, std::optional<int> shellCode = std::nullopt);

std::u16string WebLinkFailureTitle();

}  // namespace tessaline
