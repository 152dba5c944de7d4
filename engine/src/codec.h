// The printable-text codec: 64 key-shuffled symbols, random fill, a pad
// trailer and lines of random length.
#pragma once

#include "tsn.h"

#include <cstdint>

namespace tsn {

// Symbols per source group of three bytes, and the bytes of that group.
inline constexpr int kGroupBytes = 3;
inline constexpr int kGroupSymbols = 4;
// The pad trailer: the fill count, then two random bytes.
inline constexpr int kTrailerBytes = 3;
// The most fill a source can need to reach a whole group.
inline constexpr int kMaxFillBytes = 2;
// cob writes fill and trailer behind the data, so its source needs this much
// room beyond the data bytes.
inline constexpr int kEncodeSourceSlack = kMaxFillBytes + kTrailerBytes;
static_assert(kEncodeSourceSlack == TSN_CODEC_SOURCE_RESERVE);
// Source bytes per line other than the last: (draw mod 4) + 11 groups.
inline constexpr int kLineGroupsBase = 11;
inline constexpr int kLineGroupChoices = 4;

inline constexpr int32_t kCodecTooSmall = TSN_COB_TOO_SMALL;
static_assert(TSN_DCOB_TOO_SMALL == kCodecTooSmall);
inline constexpr int32_t kNoAlphabet = TSN_CCI_NO_ORDER;
inline constexpr int32_t kNotASymbol = TSN_CCI_NOT_A_SYMBOL;

// Builds the symbol alphabet in the engine state from a 16-byte key digest.
void build_alphabet(const uint8_t digest[16]);

// Writes the n bytes at source as CR LF-terminated lines of symbols.
// source must have room for n + kEncodeSourceSlack bytes: the fill and the
// trailer are written into it. Returns the characters written, 0 for n = 0,
// or kCodecTooSmall when the next line would pass capacity (the lines
// before it stay written). A result is never above INT32_MAX: a capacity
// beyond it counts as INT32_MAX.
int32_t encodeLines(uint8_t *source, uint32_t n, uint8_t *destination, uint32_t capacity);

// Turns the symbols among the n characters at source back into bytes; CR and
// LF are skipped wherever they are, a trailing partial group of symbols is
// ignored, and source is left compacted (line breaks removed, symbols
// replaced by their values). capacity 0 trusts destination to hold three
// bytes per four symbols; any other capacity is a hard limit. Returns
// kCodecTooSmall, with nothing written, when the decoded bytes would not fit
// (or, whatever the capacity, would number above INT32_MAX). Otherwise
// returns the data length that the trailer records, or 0 when there is no
// whole group or the trailer's fill count is not 0, 1 or 2 (never the case
// for text that cob made with the same key); the result is thus always
// between 0 and the decoded count less 3.
int32_t decodeLines(uint8_t *source, uint32_t n, uint8_t *destination, uint32_t capacity);

// The position of the character ch (0..255) in the current alphabet,
// kNotASymbol when it is none of them, kNoAlphabet before any alphabet.
int32_t symbolIndex(int ch);

}  // namespace tsn
