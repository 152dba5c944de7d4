// LZW compression of one cipher block, in place in the engine's work storage:
// fixed-width codes of 10, 11 or 12 bits, no dictionary reset, and the
// compressed stream rotated left by a third of its length.
#pragma once

#include "tsn.h"

#include <cstdint>

namespace tsn {

inline constexpr int kMinCodeWidth = 10;
inline constexpr int kMaxCodeWidth = 12;
// The largest block the cipher hands to the compressor.
inline constexpr uint32_t kMaxBlockBody = TSN_MAX_BLOCK_BODY;

// Decoder outcomes. A stream made with a wrong key or damaged in transit ends
// in one of the negative values; the cipher then treats its block as bad.
enum LzwError : int {
    kLzwOk = 0,
    kLzwOutputFull = -1,     // the output would exceed the 30,720-byte buffer
    kLzwStringTooLong = -2,  // a code expands to 4095 or more steps
    kLzwNoEndCode = -3,      // the stream ran out before its end code
    kLzwBadArguments = -4,   // code width outside 10..12 or length beyond the buffer
};

struct DecompressResult {
    uint32_t length;  // bytes now in block_buf (also after an error)
    int error;        // an LzwError
};

// Compresses the first len bytes of block_buf (1..kMaxBlockBody) with code
// width b. Returns the new block length and sets compressed to 1 when
// block_buf now holds the rotated stream; when compression does not pay it
// sets compressed to 0, leaves block_buf alone and returns len. A compressed
// stream is never longer than len. A width outside 10..12 or a length outside
// 1..kMaxBlockBody returns 0 and changes nothing.
uint32_t compress_block(uint32_t len, int b, int &compressed);

// Turns the first len bytes of block_buf, a rotated stream of width b, back
// into the block. Bytes past len are never read.
DecompressResult decompress_block(uint32_t len, int b);

// decompress_block without its shortcut for well-formed streams: every code
// is expanded by walking its chain of prefixes, as the codes of a damaged
// stream always are. Both give the same bytes and the same outcome for any
// stream and any table contents left from earlier calls; tests and fuzzing
// hold them to that.
DecompressResult decompress_block_by_chains(uint32_t len, int b);

}  // namespace tsn
