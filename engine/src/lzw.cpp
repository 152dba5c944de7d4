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

// Reads each code with one four-byte load at its bit position: a code of
// 12 bits starting anywhere in a byte spans at most three bytes.
class BitReader {
public:
    BitReader(const uint8_t *in, uint32_t length, int width)
        : m_in(in), m_length(length), m_width(width) {}

    // False when the code would begin beyond the stream: the end code is
    // missing. A code that runs past the end is completed with zeros rather
    // than with whatever follows the stream.
    bool get(uint32_t &code) {
        const uint32_t at = m_position / kByteBits;
        uint32_t word = 0;
        if (at + kWordBytes <= m_length) {
            for (uint32_t k = 0; k < kWordBytes; ++k) word = (word << kByteBits) | m_in[at + k];
        } else {
            if (m_position >= m_length * kByteBits) return false;
            for (uint32_t k = 0; k < kWordBytes; ++k) {
                word = (word << kByteBits) | (at + k < m_length ? m_in[at + k] : 0u);
            }
        }
        code = (word << (m_position % kByteBits)) >> (kBufferBits - m_width);
        m_position += static_cast<uint32_t>(m_width);
        return true;
    }

private:
    static constexpr uint32_t kWordBytes = kBufferBits / kByteBits;
    static_assert(kMaxCodeWidth + kByteBits - 1 <= kBufferBits);

    const uint8_t *m_in;
    uint32_t m_length;
    int m_width;
    uint32_t m_position = 0;  // in bits; the stream is far shorter than 2^29 bytes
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

// Where a decoder stands between two codes: all the chain-walking loop needs
// to carry on from any point of a stream.
struct DecodeState {
    uint32_t old;        // the previous code
    uint8_t ch;          // the first byte of the previous string
    uint32_t next_code;  // the code the next step defines
    uint32_t emitted;    // bytes in scratch_buf
    uint32_t code;       // the code about to be expanded
};

// Expands each code by walking its chain of prefixes onto the stack. This
// copes with every stream, including damaged ones whose codes name entries
// never defined (they read whatever the tables hold).
DecompressResult decode_by_chains(BitReader &in, const Width &w, DecodeState s) {
    EngineState &e = g_engine;
    // Local copies of the table pointers: the stores into the stack and the
    // output could otherwise alias them, and every step would reload them.
    uint8_t *__restrict out = e.scratch_buf;
    uint8_t *__restrict stack = e.decode_stack;
    uint32_t *__restrict prefix = e.slot_prefix;
    uint8_t *__restrict suffix = e.slot_suffix;
    uint32_t old = s.old;
    uint8_t ch = s.ch;
    uint32_t next_code = s.next_code;
    uint32_t emitted = s.emitted;
    uint32_t code = s.code;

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

// Reads the first two codes and writes the first byte; false, with the
// result set, when the stream ends before them.
bool decode_start(BitReader &in, DecodeState &s, DecompressResult &result) {
    s = {0, 0, kFirstCode, 0, 0};
    if (!in.get(s.old)) {
        result = {0, kLzwNoEndCode};
        return false;
    }
    s.ch = static_cast<uint8_t>(s.old);
    g_engine.scratch_buf[s.emitted++] = s.ch;
    if (!in.get(s.code)) {
        result = {s.emitted, kLzwNoEndCode};
        return false;
    }
    return true;
}

// While a stream is one the encoder could have written (a first code below
// 256, then no code beyond the one being defined), the string of every code
// already lies in the output: the string of a new code starts where the
// previous string was written and runs one byte into the string after it. So
// instead of walking chains, the decoder keeps each code's place in the
// output (start << 16 | length, in slot_code, which only the encoder
// otherwise uses) and copies from there. It still fills the chain tables, so
// that at the first code the encoder could not have written the chain-walking
// loop takes over from exactly the same point. Well-formed strings are at most
// 3840 bytes long (each code adds one byte to an earlier string), so they
// never reach the expansion limit.
constexpr int kSpanStartShift = 16;
constexpr uint32_t kSpanLengthMask = (1u << kSpanStartShift) - 1;
static_assert(kWorkBufferSize <= (std::size_t{1} << (32 - kSpanStartShift)));
static_assert(kMaxExpansionSteps <= kSpanLengthMask);

// Strings are copied 16 bytes at a time, the last chunk running past the
// string's end; the string that follows overwrites the excess. Each chunk is
// read before it is written, and every byte a string needs lies before the
// place it is copied to, so the excess never reaches into it.
constexpr uint32_t kCopyChunk = 16;

void copy_string(uint8_t *to, const uint8_t *from, uint32_t n) {
    const uint8_t *const end = to + n;
    do {
        uint8_t chunk[kCopyChunk];
        std::memcpy(chunk, from, kCopyChunk);
        std::memcpy(to, chunk, kCopyChunk);
        from += kCopyChunk;
        to += kCopyChunk;
    } while (to < end);
}

DecompressResult decode(uint32_t len, const Width &w) {
    EngineState &e = g_engine;
    BitReader in(e.block_buf, len, w.bits);
    DecodeState s;
    DecompressResult result{};
    if (!decode_start(in, s, result)) return result;
    if (s.old > kLargestByte) return decode_by_chains(in, w, s);

    uint8_t *__restrict out = e.scratch_buf;
    uint32_t *__restrict prefix = e.slot_prefix;
    uint8_t *__restrict suffix = e.slot_suffix;
    uint32_t *__restrict spans = slot_words();
    constexpr auto kRoom = static_cast<uint32_t>(kWorkBufferSize);
    uint32_t old = s.old;
    uint32_t next_code = s.next_code;
    uint32_t emitted = s.emitted;
    uint32_t code = s.code;
    // Where the previous string was written.
    uint32_t old_start = 0;
    uint32_t old_length = 1;

    while (code != w.end_code) {
        if (code > next_code) return decode_by_chains(in, w, {old, out[old_start], next_code, emitted, code});
        const uint32_t here = emitted;
        uint32_t length = 1;
        if (code <= kLargestByte) {
            if (emitted == kRoom) return {emitted, kLzwOutputFull};
            out[emitted++] = static_cast<uint8_t>(code);
        } else if (code < next_code) {
            const uint32_t span = spans[code];
            length = span & kSpanLengthMask;
            const uint8_t *from = out + (span >> kSpanStartShift);
            if (length + kCopyChunk <= kRoom - emitted) {
                copy_string(out + emitted, from, length);
            } else if (length > kRoom - emitted) {
                std::memcpy(out + emitted, from, kRoom - emitted);
                return {kRoom, kLzwOutputFull};
            } else {
                std::memcpy(out + emitted, from, length);
            }
            emitted += length;
        } else {
            // The code this step defines: the previous string, which ends
            // right here, and once more its first byte.
            length = old_length + 1;
            const uint32_t fits = std::min(length, kRoom - emitted);
            std::memcpy(out + emitted, out + old_start, std::min(old_length, fits));
            if (fits == length) out[emitted + old_length] = out[old_start];
            emitted += fits;
            if (fits < length) return {emitted, kLzwOutputFull};
        }
        if (next_code <= w.last_code) {
            spans[next_code] = (old_start << kSpanStartShift) | (old_length + 1);
            prefix[next_code] = old;
            suffix[next_code] = out[here];
            ++next_code;
        }
        old = code;
        old_start = here;
        old_length = length;
        if (!in.get(code)) return {emitted, kLzwNoEndCode};
    }
    return {emitted, kLzwOk};
}

DecompressResult decode_only_by_chains(uint32_t len, const Width &w) {
    BitReader in(g_engine.block_buf, len, w.bits);
    DecodeState s;
    DecompressResult result{};
    if (!decode_start(in, s, result)) return result;
    return decode_by_chains(in, w, s);
}

template <DecompressResult (*Decode)(uint32_t, const Width &)>
DecompressResult decompress(uint32_t len, int b) {
    if (!valid_width(b) || len > kWorkBufferSize) return {0, kLzwBadArguments};
    uint8_t *block = g_engine.block_buf;
    // Undoes the rotation through scratch_buf, which the decoder fills only
    // afterwards: three plain copies instead of a rotation byte by byte.
    const uint32_t k = len / kRotationDivisor;
    std::memcpy(g_engine.scratch_buf, block + (len - k), k);
    std::memmove(block + k, block, len - k);
    std::memcpy(block, g_engine.scratch_buf, k);
    const DecompressResult r = Decode(len, width_of(b));
    std::memcpy(block, g_engine.scratch_buf, r.length);
    return r;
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

DecompressResult decompress_block(uint32_t len, int b) { return decompress<decode>(len, b); }

DecompressResult decompress_block_by_chains(uint32_t len, int b) { return decompress<decode_only_by_chains>(len, b); }

}  // namespace tsn
