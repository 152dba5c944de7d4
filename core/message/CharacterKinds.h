// What characters around and between a message's symbols are to the tolerant
// search: the kinds that mail programs, word processors and HTML put into text.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first CR or LF from `from` on, or the end of the text. Inline, eight
// units compared a step where the processor compares eight at once: lines
// are tens of characters long, where two calls of the C library's search,
// one for each character, cost more than the search.
inline std::size_t FindLineEnd(std::u16string_view text, std::size_t from) {
    std::size_t i = from;
#if defined(__SSE2__)
    for (; text.size() - i >= 8; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'\r')), _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\n')));
        if (const int mask = _mm_movemask_epi8(ends); mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
#endif
    while (i < text.size() && text[i] != u'\r' && text[i] != u'\n') ++i;
    return i;
}

// The ASCII characters that are message symbols: the letters, the digits,
// "." and "!".
inline constexpr std::array<bool, 128> kAsciiSymbols = [] {
    std::array<bool, 128> symbols{};
    for (std::size_t c = 0; c < symbols.size(); ++c)
        symbols[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '!';
    return symbols;
}();

// Whether `c` is one of the 64 message symbols.
inline bool IsSymbolCharacter(char16_t c) { return c < kAsciiSymbols.size() && kAsciiSymbols[c]; }

// How many characters from `from` on, before `end`, are message symbols
// before the first that is not. Runs of symbols are most of what texts of
// megabytes hold: eight characters are compared at once where the processor
// can, one at a time elsewhere.
#if defined(__SSE2__)
// Two bits for each of the eight characters at `at` that is a message
// symbol. Unsigned ranges are compared as signed ones, each lane biased by
// 2^15.
inline unsigned SymbolMask(const char16_t *at) {
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const auto inRange = [&](__m128i v, char16_t low, char16_t high) {
        const __m128i offset = _mm_add_epi16(_mm_sub_epi16(v, _mm_set1_epi16(static_cast<short>(low))), bias);
        return _mm_cmplt_epi16(offset, _mm_set1_epi16(static_cast<short>(high - low + 1 - 0x8000)));
    };
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    const __m128i letters = inRange(_mm_or_si128(v, _mm_set1_epi16(0x20)), u'a', u'z');
    const __m128i marks = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'.')), _mm_cmpeq_epi16(v, _mm_set1_epi16(u'!')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letters, inRange(v, u'0', u'9')), marks)));
}
#endif

inline std::size_t SymbolRunLength(const char16_t *from, const char16_t *end) {
    const char16_t *at = from;
#if defined(__SSE2__)
    for (; end - at >= 8; at += 8) {
        // The first lane that is no symbol ends the run.
        if (const unsigned mask = SymbolMask(at); mask != 0xFFFF)
            return static_cast<std::size_t>(at - from) + static_cast<std::size_t>(__builtin_ctz(~mask)) / 2;
    }
#endif
    while (at != end && IsSymbolCharacter(*at)) ++at;
    return static_cast<std::size_t>(at - from);
}

// The same, with the symbols copied to `to` one byte each as they are read.
inline std::size_t CopySymbolRun(const char16_t *from, const char16_t *end, char *to) {
    const char16_t *at = from;
#if defined(__SSE2__)
    // Eight bytes are written at a time, within the room of the characters read.
    for (; end - at >= 8; at += 8, to += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(v, v));
        if (const unsigned mask = SymbolMask(at); mask != 0xFFFF)
            return static_cast<std::size_t>(at - from) + static_cast<std::size_t>(__builtin_ctz(~mask)) / 2;
    }
#endif
    while (at != end && IsSymbolCharacter(*at)) *to++ = static_cast<char>(*at++);
    return static_cast<std::size_t>(at - from);
}

// The same backwards: how many characters before `end`, after `begin`, are
// message symbols behind the last that is not.
inline std::size_t SymbolRunLengthBefore(const char16_t *begin, const char16_t *end) {
    const char16_t *at = end;
#if defined(__SSE2__)
    for (; at - begin >= 8; at -= 8) {
        // The last lane that is no symbol ends the run.
        if (const unsigned mask = SymbolMask(at - 8); mask != 0xFFFF) {
            const auto lane = static_cast<std::size_t>(31 - __builtin_clz(~mask & 0xFFFF)) / 2;
            return static_cast<std::size_t>(end - at) + 7 - lane;
        }
    }
#endif
    while (at != begin && IsSymbolCharacter(at[-1])) --at;
    return static_cast<std::size_t>(end - at);
}

}  // namespace tessaline
