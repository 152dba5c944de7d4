// The text of the help window, one paragraph per text-table entry, in the
// current language.
#pragma once

#include "core/text/Entries.h"

#include <string>

namespace tessaline {

// The paragraphs are the entries from the first to the last help paragraph.
inline constexpr int kHelpParagraphCount = entries::kHelpParagraph17 - entries::kHelpParagraph1 + 1;

// The help paragraphs in the current language, each followed by an empty
// line (CR LF CR LF); empty while the current language has no texts of its
// own (it is neither English nor German), since the help window shows no
// language's text in place of another's.
std::u16string HelpScreenText();

}  // namespace tessaline
