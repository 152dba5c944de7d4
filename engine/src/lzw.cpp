#include "lzw.h"

#include <algorithm>
#include <cstring>

#include "state.h"

namespace tsn {

namespace {

constexpr uint32_t kFirstCode = 256;
constexpr uint32_t kLargestByte = 255;
constexpr int kByteBits = 8;
constexpr int kBufferBits = 32;
// Refill threshold of the bit reader: with at most 24 bits buffered another
// whole byte still fits into the 32-bit buffer.
constexpr int kRefillBelow = kBufferBits - kByteBits;
// Expanding one code may take at most this many prefix steps; a longer chain
// can only come from a damaged stream.
constexpr int kMaxExpansionSteps = 4095;
// The final three codes (last prefix, end code, padding code) take at most
// 7 pending bits + 36 bits, i.e. 5 whole bytes. Reserving all 5 keeps an
// accepted stream no longer than its block, so a body never exceeds the
// largest block length.
constexpr uint32_t kFinalReserve = 5;
// The rotation moves a third of the stream.
constexpr uint32_t kRotationDivisor = 3;

// Every code is below 2^12 and so is every prefix stored in the tables, which
// keeps all table look-ups inside the 5003 slots, even for damaged streams
// that name codes never defined.
static_assert((1 << kMaxCodeWidth) <= kSlotCount);
static_assert(kDecodeStackSize >= kMaxExpansionSteps + 1);

struct Width {
    int bits;
    uint32_t end_code;   // E
    uint32_t last_code;  // M, the last code the dictionary assigns
};

bool valid_width(int b) { return b >= kMinCodeWidth && b <= kMaxCodeWidth; }

Width width_of(int b) {
    const uint32_t codes = 1u << b;
    return {b, codes - 1, codes - 2};
}

class BitWriter {
public:
    BitWriter(uint8_t *out, int width) : m_out(out), m_width(width) {}

    void put(uint32_t code) {
        m_bits |= code << (kBufferBits - m_width - m_count);
        m_count += m_width;
        while (m_count >= kByteBits) {
            m_out[m_length++] = static_cast<uint8_t>(m_bits >> (kBufferBits - kByteBits));
            m_bits <<= kByteBits;
            m_count -= kByteBits;
        }
    }

    // Bits short of a whole byte are never written.
    uint32_t length() const { return m_length; }

private:
    uint8_t *m_out;
    int m_width;
    uint32_t m_bits = 0;
    int m_count = 0;
    uint32_t m_length = 0;
};

class BitReader {
public:
    BitReader(const uint8_t *in, uint32_t length, int width)
        : m_in(in), m_length(length), m_width(width) {}

    // False when the code would begin beyond the stream: the end code is
    // missing. Refilling near the end fetches zeros instead of reading on.
    bool get(uint32_t &code) {
        if (m_consumed >= uint64_t{m_length} * kByteBits) return false;
        while (m_count <= kRefillBelow) {
            const uint32_t byte = m_next < m_length ? m_in[m_next] : 0;
            ++m_next;
            m_bits |= byte << (kRefillBelow - m_count);
            m_count += kByteBits;
        }
        code = m_bits >> (kBufferBits - m_width);
        m_bits <<= m_width;
        m_count -= m_width;
        m_consumed += static_cast<uint64_t>(m_width);
        return true;
    }

private:
    const uint8_t *m_in;
    uint32_t m_length;
    int m_width;
    uint32_t m_next = 0;
    uint32_t m_bits = 0;
    int m_count = 0;
    uint64_t m_consumed = 0;
};

// The encoder keeps a slot's code, prefix and byte together in one word of
// slot_code, so that each probe reads one word: code in the top 12 bits, the
// prefix code in the next 12, the byte in the low 8. An empty slot holds -1,
// whose code field 4095 is never assigned.
constexpr int kSlotCodeShift = 20;
constexpr int kSlotPrefixShift = 8;
constexpr uint32_t kSlotStringMask = (1u << kSlotCodeShift) - 1;
constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;
static_assert(kMaxCodeWidth + kSlotCodeShift == 32 && kMaxCodeWidth + kSlotPrefixShift == kSlotCodeShift);

uint32_t *slot_words() { return reinterpret_cast<uint32_t *>(g_engine.slot_code); }

// Multiplicative hashing into a power-of-two table that is less than half
// full (3839 strings in 8192 slots, 32 KB), probed linearly: most look-ups end
// at their first or second slot. Where a string is kept never shows in the
// stream, only the codes do. Returns the slot that holds the string
// prefix + byte, or the free slot where it belongs.
constexpr int kEncodeSlotBits = 13;
static_assert(kEncodeSlotCount == 1 << kEncodeSlotBits);
static_assert(2 * ((1 << kMaxCodeWidth) - kFirstCode) <= kEncodeSlotCount);
constexpr uint32_t kHashMultiplier = 0x9E3779B1u;  // 2^32 divided by the golden ratio, made odd

uint32_t find_slot(const uint32_t *slots, uint32_t prefix, uint8_t byte) {
    const uint32_t string = (prefix << kSlotPrefixShift) | byte;
    uint32_t i = (string * kHashMultiplier) >> (32 - kEncodeSlotBits);
    for (;;) {
        const uint32_t word = slots[i];
        if (word == kEmptySlot || (word & kSlotStringMask) == string) return i;
        i = (i + 1) & (kEncodeSlotCount - 1);
    }
}

// A quick count that settles most incompressible blocks before any
// dictionary is built. Every dictionary string was met earlier in the block,
// so a pair of adjacent bytes seen for the first time cannot lie inside one:
// each such pair forces a code boundary. When even that many codes leave no
// room for the final reserve, the encoder would give up anyway, so skipping
// it changes nothing but the time.
constexpr uint32_t kPairSetBytes = (1u << 16) / kByteBits;
// The set lives in scratch_buf behind the longest stream the encoder writes.
static_assert(kMaxBlockBody + 2 + kPairSetBytes <= kWorkBufferSize);

uint32_t fewest_codes(const uint8_t *in, uint32_t len, uint8_t *seen) {
    std::memset(seen, 0, kPairSetBytes);
    uint32_t codes = 1;
    for (uint32_t pos = 0; pos + 1 < len; ++pos) {
        const uint32_t pair = (uint32_t{in[pos]} << kByteBits) | in[pos + 1];
        const auto bit = static_cast<uint8_t>(1u << (pair % kByteBits));
        uint8_t &cell = seen[pair / kByteBits];
        codes += (cell & bit) == 0 ? 1 : 0;
        cell = static_cast<uint8_t>(cell | bit);
    }
    return codes;
}

bool surely_incompressible(uint32_t len, const Width &w) {
    uint8_t *seen = g_engine.scratch_buf + (kWorkBufferSize - kPairSetBytes);
    const uint32_t codes = fewest_codes(g_engine.block_buf, len, seen);
    // All codes but the last are written inside the loop.
    const uint32_t written = (codes - 1) * static_cast<uint32_t>(w.bits) / kByteBits;
    return written + kFinalReserve > len;
}

// Encodes block_buf[0..len) into scratch_buf. False when the stream would not
// be shorter than the block by the final reserve; the output is then unused.
bool encode(uint32_t len, const Width &w, uint32_t &stream_length) {
    EngineState &e = g_engine;
    uint32_t *slots = slot_words();
    std::fill_n(slots, kEncodeSlotCount, kEmptySlot);
    uint32_t next_code = kFirstCode;
    BitWriter out(e.scratch_buf, w.bits);
    const uint8_t *in = e.block_buf;

    uint32_t s = in[0];
    for (uint32_t pos = 1; pos != len; ++pos) {
        const uint8_t y = in[pos];
        const uint32_t i = find_slot(slots, s, y);
        if (slots[i] != kEmptySlot) {
            s = slots[i] >> kSlotCodeShift;
            continue;
        }
        // Once the dictionary is full it stays as it is for the rest of the block.
        if (next_code <= w.last_code) {
            slots[i] = (next_code << kSlotCodeShift) | (s << kSlotPrefixShift) | y;
            ++next_code;
        }
        if (out.length() >= len) return false;
        out.put(s);
        s = y;
    }
    if (out.length() + kFinalReserve > len) return false;
    out.put(s);
    out.put(w.end_code);
    out.put(0);  // only pushes the end code's bits out
    stream_length = out.length();
    return true;
}

// Decodes block_buf[0..len) into scratch_buf.
DecompressResult decode(uint32_t len, const Width &w) {
    EngineState &e = g_engine;
    // Local copies of the table pointers: the stores into the stack and the
    // output could otherwise alias them, and every step would reload them.
    uint8_t *__restrict out = e.scratch_buf;
    uint8_t *__restrict stack = e.decode_stack;
    uint32_t *__restrict prefix = e.slot_prefix;
    uint8_t *__restrict suffix = e.slot_suffix;
    BitReader in(e.block_buf, len, w.bits);
    uint32_t emitted = 0;
    uint32_t next_code = kFirstCode;

    uint32_t old = 0;
    if (!in.get(old)) return {emitted, kLzwNoEndCode};
    uint8_t ch = static_cast<uint8_t>(old);
    out[emitted++] = ch;

    uint32_t code = 0;
    if (!in.get(code)) return {emitted, kLzwNoEndCode};
    while (code != w.end_code) {
        int pos = 0;
        uint32_t x = code;
        if (code >= next_code) {
            // The code being defined by this very step: the previous string
            // followed by its own first byte.
            stack[pos++] = ch;
            x = old;
        }
        int steps = 0;
        while (x > kLargestByte) {
            if (++steps == kMaxExpansionSteps) return {emitted, kLzwStringTooLong};
            stack[pos++] = suffix[x];
            x = prefix[x];
        }
        stack[pos] = static_cast<uint8_t>(x);
        ch = stack[pos];
        // The string lies reversed on the stack; as much of it as fits.
        const uint32_t count = static_cast<uint32_t>(pos) + 1;
        const uint32_t fits = std::min<uint32_t>(count, static_cast<uint32_t>(kWorkBufferSize) - emitted);
        for (uint32_t k = 0; k < fits; ++k) out[emitted + k] = stack[pos - static_cast<int>(k)];
        emitted += fits;
        if (fits < count) return {emitted, kLzwOutputFull};
        if (next_code <= w.last_code) {
            prefix[next_code] = old;
            suffix[next_code] = ch;
            ++next_code;
        }
        old = code;
        if (!in.get(code)) return {emitted, kLzwNoEndCode};
    }
    return {emitted, kLzwOk};
}

}  // namespace

uint32_t compress_block(uint32_t len, int b, int &compressed) {
    if (!valid_width(b) || len == 0 || len > kMaxBlockBody) return 0;
    const Width w = width_of(b);
    uint32_t n = 0;
    if (surely_incompressible(len, w) || !encode(len, w, n)) {
        compressed = 0;
        return len;
    }
    const uint32_t k = n / kRotationDivisor;
    uint8_t *block = g_engine.block_buf;
    const uint8_t *stream = g_engine.scratch_buf;
    std::memcpy(block, stream + k, n - k);
    std::memcpy(block + (n - k), stream, k);
    compressed = 1;
    return n;
}

DecompressResult decompress_block(uint32_t len, int b) {
    if (!valid_width(b) || len > kWorkBufferSize) return {0, kLzwBadArguments};
    uint8_t *block = g_engine.block_buf;
    const uint32_t k = len / kRotationDivisor;
    std::rotate(block, block + (len - k), block + len);
    const DecompressResult r = decode(len, width_of(b));
    std::memcpy(block, g_engine.scratch_buf, r.length);
    return r;
}

}  // namespace tsn
