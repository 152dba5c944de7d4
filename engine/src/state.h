// The engine's module-level state: one key, one set of work buffers and one
// set of generator states per process. Every export works on this one state.
#pragma once

#include "tsn.h"

#include <cstddef>
#include <cstdint>

namespace tsn {

inline constexpr std::size_t kWorkBufferSize = 30720;  // block_buf, scratch_buf, mask_buf
inline constexpr int kSlotCount = 5003;                 // LZW decoding tables: prefix and byte per code
inline constexpr int kEncodeSlotCount = 8192;           // LZW encoding dictionary
inline constexpr int kDecodeStackSize = 4096;
inline constexpr int kKeySize = TSN_KEY_SIZE;
inline constexpr int kDigestSize = 16;
inline constexpr int kAlphabetSize = 64;

struct ByteGenerator {
    uint32_t state = 0;
    int position = 0;
};

// How much of each work area, counted in bytes from its start, the current
// eb or db has written: what its guard erases when it returns. Every work
// area is used from its start.
struct WorkExtents {
    std::size_t block = 0;
    std::size_t scratch = 0;
    std::size_t mask = 0;
    std::size_t slot_code = 0;
    std::size_t slot_prefix = 0;
    std::size_t slot_suffix = 0;
};

inline void note_use(std::size_t &extent, std::size_t bytes) {
    if (bytes > extent) extent = bytes;
}

struct EngineState {
    int32_t allocated = 0;
    uint8_t *block_buf = nullptr;
    uint8_t *scratch_buf = nullptr;
    uint8_t *mask_buf = nullptr;
    int32_t *slot_code = nullptr;  // kEncodeSlotCount words
    uint32_t *slot_prefix = nullptr;
    uint8_t *slot_suffix = nullptr;
    uint8_t decode_stack[kDecodeStackSize] = {};
    uint8_t key_block[kKeySize] = {};
    int32_t key_loaded = 0;  // 1 from an oi with a key until eb or db returns
    uint8_t key_digest[kDigestSize] = {};
    ByteGenerator l_gen;
    ByteGenerator p_gen;
    uint8_t alphabet[kAlphabetSize] = {};
    WorkExtents used;
};

extern EngineState g_engine;

// Obtains the zero-filled work storage; false (and nothing kept) on failure.
bool allocate_storage();
// Overwrites the work storage with zeros and releases it (when there is
// any), then overwrites the rest of the module state: the key, its digest,
// the symbol order, the generators and this thread's filler generator.
void release_storage();

// Overwrites n bytes in a way the optimiser may not drop.
void wipe(void *p, std::size_t n);

// The L generator yields bytes 1, 2 and 3 of each state, the P generator
// bytes 0, 1 and 2.
inline constexpr int kLFirstByte = 1;
inline constexpr int kPFirstByte = 0;
inline constexpr int kBytesPerState = 3;

constexpr uint32_t lcg_next(uint32_t s) { return s * 247945u + 4893200u; }

// s div 127773. Every draw of P waits for the quotient of the one before,
// so its delay is what counts: where the processor multiplies 64 by 64 bits,
// the high half of s x ceil(2^64 / 127773) is the quotient in one multiply,
// where the division by a constant takes a multiply and four more steps. It
// is exact because s times the rounding excess (below 127773) stays far
// below 2^64.
#if defined(__SIZEOF_INT128__)
__extension__ using PmWide = unsigned __int128;
#endif

inline uint32_t pm_quotient(uint32_t s) {
#if defined(__SIZEOF_INT128__)
    constexpr uint64_t kReciprocal = 144371221413832u;
    static_assert(PmWide{kReciprocal} * 127773u >= PmWide{1} << 64 &&
                  PmWide{kReciprocal - 1} * 127773u < PmWide{1} << 64);
    return static_cast<uint32_t>((PmWide{s} * kReciprocal) >> 64);
#else
    return s / 127773u;
#endif
}

inline uint32_t pm_next(uint32_t s) {
    // 16807 (s mod 127773) - 2836 (s div 127773), where a negative difference
    // is deliberately kept as its unsigned pattern: the format depends on it.
    // As 16807 x 127773 + 2836 = 2^31 - 1, that is 16807 s - (2^31 - 1) hi
    // modulo 2^32, which the processor reaches in fewer steps one after the
    // other.
    const uint32_t hi = pm_quotient(s);
    const uint32_t next = 16807u * s - ((hi << 31) - hi);
    return next == 0 ? 2147483647u : next;
}

// Inline, as both generators are drawn once or twice for every byte a
// message holds.
inline uint8_t lcg_byte() {
    ByteGenerator &g = g_engine.l_gen;
    if (g.position == kLFirstByte + kBytesPerState) {
        g.state = lcg_next(g.state);
        g.position = kLFirstByte;
    }
    return static_cast<uint8_t>(g.state >> (8 * g.position++));
}

inline uint8_t pm_byte() {
    ByteGenerator &g = g_engine.p_gen;
    if (g.position == kPFirstByte + kBytesPerState) {
        g.state = pm_next(g.state);
        g.position = kPFirstByte;
    }
    return static_cast<uint8_t>(g.state >> (8 * g.position++));
}

// Draws in a batch, exactly as n calls of lcg_byte or pm_byte would draw
// them. The two generators are independent, so a run of draws that
// alternates between them may take each one's bytes in a batch: a state then
// yields its three bytes in one go.
//
// n bytes of L, each replaced by its entry in the 256 bytes of table, in one
// pass rather than a pass of draws and one of look-ups.
void lcg_bytes_through(const uint8_t *table, uint8_t *out, uint32_t n);
// n bytes of P.
void pm_bytes(uint8_t *out, uint32_t n);
// n bytes of each at once: the two chains of states advance side by side, so
// that the processor works on both while each waits for its last step.
void lcg_pm_bytes(uint8_t *l_out, uint8_t *p_out, uint32_t n);

// The small filler generator, per thread, starting at 1: 0..32767.
int crand();
// n draws of crand at once, each shifted right by shift and kept as a byte.
// The thread's state is found once rather than for every draw, which in a
// shared library is a call of its own.
void crand_bytes(uint8_t *out, uint32_t n, int shift);
void crand_seed(uint32_t seed);

// Loads a key: copies 64 bytes, digests them, seeds L and P, warms them up,
// builds the symbol alphabet and, for a non-zero salt, seeds crand.
void load_key(const uint8_t *key, uint32_t salt);

// Erases the key block and marks no key as loaded; what was drawn from the
// key (digest, alphabet, generators) stays until the next load_key.
void forget_key();

}  // namespace tsn
