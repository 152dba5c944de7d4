// The block cipher behind eb and db. Every key-dependent choice is drawn from
// the L and P generators in one fixed order that both directions share; that
// order is the message format, so each draw is a statement of its own.
//
// Results besides the byte counts:
//   encipher: -1 a block header did not fit (also: no work storage, alb not
//                done or failed), -2 a block body did not fit, -3 the
//                plaintext digest did not fit.
//   decipher: -6 the input ended inside a block header or body, or fewer than
//                16 bytes were left for the digest behind block 0 (also: no
//                work storage), -7 a deciphered block did not fit, -8 a block
//                length of 0 or above kMaxAcceptedBody, -9 the digest of the
//                output differs from the stored one (also for an empty
//                source), -21..-29 that many bad blocks (-20 minus the count).
//   both:     -10 no key loaded (checked after the storage).
// Both erase the key block on every return, so each call needs its own oi.
// Writes are clipped at the capacity; what fitted stays written. A capacity
// above INT32_MAX is treated as INT32_MAX so that a count is never mistaken
// for an error.
#pragma once

#include <cstdint>

#include "lzw.h"
#include "state.h"

namespace tsn {

inline constexpr int32_t kEbHeaderShort = TSN_EB_HEADER_TOO_SMALL;
inline constexpr int32_t kEbBodyShort = TSN_EB_BODY_TOO_SMALL;
inline constexpr int32_t kEbDigestShort = TSN_EB_DIGEST_TOO_SMALL;
inline constexpr int32_t kDbInputShort = TSN_DB_INPUT_TRUNCATED;
inline constexpr int32_t kDbOutputShort = TSN_DB_TOO_SMALL;
inline constexpr int32_t kDbBadLength = TSN_DB_BAD_LENGTH;
inline constexpr int32_t kDbDigestMismatch = TSN_DB_BAD_DIGEST;
inline constexpr int32_t kDbBadBlockBase = TSN_DB_BAD_BLOCK_BASE;
inline constexpr int kMaxBadBlocks = TSN_DB_MAX_BAD_BLOCKS;
inline constexpr int32_t kNoKey = TSN_NO_KEY;

// Bodies up to this length are accepted when deciphering: an encoder that
// reserves only 3 bytes for its final codes can let a block of the largest
// size grow by 2 bytes, and such messages must still open.
inline constexpr uint32_t kMaxAcceptedBody = kMaxBlockBody + 2;
inline constexpr uint32_t kMaxSegmentLength = 400;
inline constexpr int kRenewalDigests = 5;

// draw mod d for a shuffle's draw (below 2^16) and a divisor from 2 to 401,
// computed through a float quotient so that compilers can take several at
// once. It is exact: draw / d is at least 1/d away from the next integer
// above it, more than the float's rounding error of a quotient below 2^15,
// so the quotient truncates to the integer one; the product and the
// difference are integers below 2^24, which a float holds exactly.
inline uint32_t swap_partner(uint32_t draw, uint32_t d) {
    const auto n = static_cast<float>(draw);
    const auto divisor = static_cast<float>(d);
    const auto quotient = static_cast<float>(static_cast<int32_t>(n / divisor));
    return static_cast<uint32_t>(static_cast<int32_t>(n - quotient * divisor));
}

struct CipherState {
    int32_t block_index = -1;
    uint32_t segment_counter = 0;
    uint32_t segment_length = 0;  // L
    uint8_t segment_key[kMaxSegmentLength] = {};
    uint8_t previous_segment[kMaxSegmentLength] = {};
    uint8_t mix[2 * kMaxSegmentLength] = {};
    // The renewal's digests, then repeated up to 256 bytes: a renewed key
    // byte is digest byte (draw mod 80), which is then byte draw of these.
    uint8_t renewal_digests[256] = {};
    uint16_t partners[kMaxSegmentLength] = {};  // of the segment being shuffled, as drawn
    // One segment's draws, in a batch; a segment key's first setting takes
    // two of P for each byte.
    uint8_t l_draws[kMaxSegmentLength] = {};
    uint8_t p_draws[2 * kMaxSegmentLength] = {};
    uint32_t block_size = 0;     // the drawn size of the current block (eb)
    uint32_t header_length = 0;  // w of the current block
    uint32_t rotation = 0;
    int code_width = 0;          // b
    int compressed = 0;          // F
    uint32_t block_length = 0;   // current length of the block in block_buf
    uint8_t plaintext_digest[kDigestSize] = {};
    uint8_t stored_digest[kDigestSize] = {};
    int bad_blocks = 0;
};

extern CipherState g_cipher;

// Overwrites the cipher's state, which holds key-stream material between
// calls, and resets it.
void erase_cipher_state();

int32_t encipher(const uint8_t *source, uint32_t length, uint8_t *destination,
                 uint32_t capacity) noexcept;
int32_t decipher(const uint8_t *source, uint32_t length, uint8_t *destination,
                 uint32_t capacity) noexcept;

}  // namespace tsn
