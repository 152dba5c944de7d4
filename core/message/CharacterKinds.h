// What characters around and between a message's symbols are to the tolerant
// search: the kinds that mail programs, word processors and HTML put into text.
#pragma once

namespace tessaline {

// Characters that HTML mail and word processors put into text without
// showing them: soft hyphen, zero-width and joiner characters, direction
// marks, the byte-order mark.
inline bool IsInvisibleCharacter(char16_t c) {
    // Asked for every character of texts of megabytes, most of them ASCII.
    if (c < 0x00AD) return false;
    return c == 0x00AD || c == 0x034F || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

// Line ends besides CR and LF: a word processor's manual line break (VT), the
// form feed, NEL and the Unicode line and paragraph separators.
inline bool IsOtherLineSeparator(char16_t c) {
    if (c > 0x000C && c < 0x0085) return false;
    return c == 0x000B || c == 0x000C || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

// Blanks of any width, the non-breaking ones included, and control
// characters other than the line ends.
inline bool IsBlankCharacter(char16_t c) {
    if (c < 0x00A0) return c <= 0x20;
    return c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace tessaline
