// What characters around and between a message's symbols are to the tolerant
// search: the kinds that mail programs, word processors and HTML put into text.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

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

// The first unit `c` (an ASCII character) in [from, to) of the text, or
// `to`. memchr reads many bytes at a time, where line after line of texts of
// megabytes is looked through; a byte of the character's value is the
// character or part of another, which the check of its unit tells apart in
// either byte order.
inline std::size_t FindAsciiCharacter(std::u16string_view text, char16_t c, std::size_t from, std::size_t to) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t size = to * sizeof(char16_t);
    for (std::size_t at = from * sizeof(char16_t); at < size;) {
        const void *hit = std::memchr(bytes + at, c, size - at);
        if (hit == nullptr) break;
        const auto offset = static_cast<std::size_t>(static_cast<const unsigned char *>(hit) - bytes);
        if (text[offset / sizeof(char16_t)] == c) return offset / sizeof(char16_t);
        at = offset + 1;
    }
    return to;
}

}  // namespace tessaline
