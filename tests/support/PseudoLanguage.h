// The tests' pseudo-language (make_pseudo_language.py): the shipped table with
// one more language, made from the English texts, in which every text is
// accented, a third longer and bracketed. A window run in it shows a text that
// did not come from the table as letters outside brackets, and a caption
// sized for English only as a cut one.
#pragma once

#include "core/text/Unicode.h"

#include <string_view>

namespace tessaline {

// The table beside the test programs, and its third language's code.
inline constexpr std::u16string_view kPseudoTableFile = u"tsn_pseudo.dat";
inline constexpr std::u16string_view kPseudoLanguageCode = u"QPS";

// Whether text shows a letter outside brackets; digits, signs and spaces
// (a count, "© 2026") may stand there.
inline bool ShowsUnbracketedLetters(std::u16string_view text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t units = 1;
        const char32_t c = CodePointAt(text, i, &units);
        i += units;
        if (c == U'[') {
            ++depth;
        } else if (c == U']') {
            if (depth > 0) --depth;
        } else if (depth == 0 && IsLetterOrNumber(c) && !(c >= U'0' && c <= U'9')) {
            return true;
        }
    }
    return false;
}

}  // namespace tessaline
