// The text of the help window, one paragraph per text-table entry, in the
// current language.
#pragma once

#include "core/text/Entries.h"

#include <string>

namespace tessaline {

// The paragraphs are the entries from the first to the last help paragraph.
inline constexpr int kHelpParagraphCount = entries::kHelpParagraph17 - entries::kHelpParagraph1 + 1;

// The help window first opens inside the main window's frame, offset from its
// top-left corner and smaller by these amounts, so that both stay in reach;
// every front-end places it so.
inline constexpr int kHelpLeftOffsetTwips = 200;
inline constexpr int kHelpTopOffsetTwips = 480;
inline constexpr int kHelpNarrowerThanMainTwips = 400;
inline constexpr int kHelpShorterThanMainTwips = 680;
// Its smallest size, either way, and the margin around the text.
inline constexpr int kHelpMinSizeTwips = 3000;
inline constexpr int kHelpMarginTwips = 105;

// The help paragraphs in the current language, each followed by an empty
// line (CR LF CR LF); empty while the current language has no texts of its
// own (it is neither English nor German), since the help window shows no
// language's text in place of another's.
std::u16string HelpScreenText();

}  // namespace tessaline
