// The text of the help window, one paragraph per text-table entry, in the
// current language.
#pragma once

#include <QString>

namespace tessaline {

inline constexpr int kHelpFirstParagraphEntry = 801;
inline constexpr int kHelpParagraphCount = 12;

// The help paragraphs in the current language, each followed by an empty
// line; empty while the current language has no texts of its own (it is
// neither English nor German).
QString HelpText();

}  // namespace tessaline
