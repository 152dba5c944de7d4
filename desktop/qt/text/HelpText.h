// The text of the help window, one paragraph per text-table entry, in the
// current language.
#pragma once

#include "core/text/Entries.h"

#include <QString>

namespace tessaline {

// The paragraphs are the entries from the first to the last help paragraph.
inline constexpr int kHelpParagraphCount = entries::kHelpParagraph12 - entries::kHelpParagraph1 + 1;

// The help paragraphs in the current language, each followed by an empty
// line; empty while the current language has no texts of its own (it is
// neither English nor German).
QString HelpText();

}  // namespace tessaline
