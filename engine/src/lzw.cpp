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

// The stream: codes of the block's width, most significant bit first; bits
// short of a whole byte at the end are not written. Returns the bytes
// written. The bits gather in a 64-bit word and leave it 32 at a time, so
// that a code costs a shift and an or, not a loop over its bytes.
uint32_t pack_codes(const uint16_t *codes, uint32_t count, int width, uint8_t *out) {
    constexpr int kWordBits = 32;
    uint64_t bits = 0;  // the pending bits, in the low ones; higher ones are never read
    int pending = 0;
    uint32_t length = 0;
    for (uint32_t i = 0; i < count; ++i) {
        bits = (bits << width) | codes[i];
        pending += width;
        if (pending >= kWordBits) {
            pending -= kWordBits;
            const auto word = static_cast<uint32_t>(bits >> pending);
            out[length] = static_cast<uint8_t>(word >> 24);
            out[length + 1] = static_cast<uint8_t>(word >> 16);
            out[length + 2] = static_cast<uint8_t>(word >> 8);
            out[length + 3] = static_cast<uint8_t>(word);
            length += kWordBits / kByteBits;
        }
    }
    while (pending >= kByteBits) {
        pending -= kByteBits;
        out[length++] = static_cast<uint8_t>(bits >> pending);
    }
    return length;
}

// Whole bytes that count codes fill.
uint32_t packed_length(uint32_t count, const Width &w) { return count * static_cast<uint32_t>(w.bits) / kByteBits; }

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
            // Written out, so that the compiler makes one load of it.
            const uint8_t *b = m_in + at;
            word = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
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

uint32_t *slot_words() { return reinterpret_cast<uint32_t *>(g_engine.slot_code); }

// The encoder's dictionary is a hash table of up to 8192 slots in slot_code,
// never more than half full (3839 strings at most), probed linearly; a short
// block or a narrow width, which add fewer strings, get a smaller table, down
// to 512 slots, so that less is filled and erased. A string is named by the slot that holds
// it, a single byte by an id past the table; a slot holds the name of the
// string's prefix and the byte that extends it. Following a string one byte
// further then waits for no code to be looked up: the slot to look at comes
// from the current slot and the byte alone. Where a string is kept never
// shows in the stream, only the codes do; they sit in a table of their own,
// read when a code is written.
constexpr int kEncodeSlotBits = 13;
constexpr int kSmallestTableBits = 9;
static_assert(kEncodeSlotCount == 1 << kEncodeSlotBits);
static_assert(2 * ((1 << kMaxCodeWidth) - kFirstCode) <= kEncodeSlotCount);
constexpr uint32_t kNameCount = kEncodeSlotCount + kFirstCode;  // in the largest table
// No string (prefix name and byte) is ever mistaken for an empty slot.
constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;
static_assert(kNameCount << kByteBits < kEmptySlot);
// Multiplying the name by 5 (odd, so distinct names stay distinct) keeps the
// step from slot to slot at one address computation; the byte's share is
// spread by an odd multiplier whose low bits, all that the mask keeps, send
// the 256 bytes to 256 different slots of even the smallest table.
constexpr uint32_t kNameStep = 5;
constexpr uint32_t kByteStep = 0x9E3779B1u;  // 2^32 divided by the golden ratio, made odd

// The bits of a table with room for four times the strings a block of len
// bytes can add (one per byte but the first, and no more than the codes of
// width w), or of the largest table: a table filled to a quarter at most
// keeps probing short.
int table_bits(uint32_t len, const Width &w) {
    const uint32_t strings = std::min(len - 1, w.last_code + 1 - kFirstCode);
    int bits = kSmallestTableBits;
    while (bits < kEncodeSlotBits && (1u << bits) < 4 * strings) ++bits;
    return bits;
}

// The codes of the strings by name, 16 bits each, kept in slot_prefix, which
// only the decoder otherwise uses.
static_assert(kNameCount * sizeof(uint16_t) <= kSlotCount * sizeof(uint32_t));

// A quick count that settles most incompressible blocks before any
// dictionary is built. Every dictionary string was met earlier in the block,
// so a pair of adjacent bytes seen for the first time cannot lie inside one:
// each such pair forces a code boundary. When even that many codes leave no
// room for the final reserve, the encoder would give up anyway, so skipping
// it changes nothing but the time.
constexpr uint32_t kPairSetBytes = (1u << 16) / kByteBits;
// The set lives in mask_buf, where the encoder's list of codes goes once the
// count is done.
static_assert(kPairSetBytes <= kWorkBufferSize);

// The count gives up as soon as even a new pair at every remaining position
// could not settle the block, and after its first chunk when that repeated a
// pair at an eighth of its positions or more (random bytes repeat one pair
// or none there): text, which compresses, is let go there, and a wrong guess
// costs only the encoder's time.
constexpr uint32_t kPairChunk = 256;
constexpr uint32_t kTextRepeats = kPairChunk / 8;

bool surely_incompressible(uint32_t len, const Width &w) {
    // All codes but the last are written inside the loop.
    const auto too_many = [&](uint32_t codes) {
        return (codes - 1) * static_cast<uint32_t>(w.bits) / kByteBits + kFinalReserve > len;
    };
    const uint8_t *in = g_engine.block_buf;
    note_use(g_engine.used.mask, kPairSetBytes);
    // The set as words of 32 bits: the byte array provides their storage.
    auto *__restrict seen = reinterpret_cast<uint32_t *>(g_engine.mask_buf);
    constexpr uint32_t kWordBits = 32;
    std::memset(seen, 0, kPairSetBytes);
    uint32_t codes = 1;
    for (uint32_t pos = 0; pos + 1 < len;) {
        const uint32_t chunk_end = std::min(pos + kPairChunk, len - 1);
        for (; pos < chunk_end; ++pos) {
            const uint32_t pair = (uint32_t{in[pos]} << kByteBits) | in[pos + 1];
            const uint32_t bit = 1u << (pair % kWordBits);
            uint32_t &cell = seen[pair / kWordBits];
            codes += (cell & bit) == 0 ? 1 : 0;
            cell |= bit;
        }
        // The count only grows: once it settles the block, the rest cannot
        // unsettle it.
        if (too_many(codes)) return true;
        if (!too_many(codes + (len - 1 - pos))) return false;
        if (pos == kPairChunk && pos + 1 - codes >= kTextRepeats) return false;
    }
    return too_many(codes);
}

// Encodes block_buf[0..len) into scratch_buf. False when the stream would not
// be shorter than the block by the final reserve; the output is then unused.
//
// The codes are collected in a list, in mask_buf (free until the block is
// masked), and packed into bits once the block is done: a string that goes
// on, the commoner case in text, then costs one look-up and nothing else.
bool encode(uint32_t len, const Width &w, uint32_t &stream_length) {
    EngineState &e = g_engine;
    const int bits = table_bits(len, w);
    const uint32_t slot_count = 1u << bits;
    const uint32_t slot_mask = slot_count - 1;
    const uint32_t byte_id = slot_count;  // the name of byte b is byte_id + b
    // Every code but the last three ends a string of at least one byte.
    const uint32_t most_codes = len + 3;
    note_use(e.used.slot_code, slot_count * sizeof(uint32_t));
    note_use(e.used.slot_prefix, (byte_id + kFirstCode) * sizeof(uint16_t));
    note_use(e.used.mask, most_codes * sizeof(uint16_t));
    note_use(e.used.scratch, len);
    uint32_t *__restrict slots = slot_words();
    std::fill_n(slots, slot_count, kEmptySlot);
    // slot_prefix provides the storage for the code table, and mask_buf for
    // the list of codes (C++ lets an array of bytes or words hold objects of
    // another type).
    static_assert(kMaxBlockBody + 3 <= kWorkBufferSize / sizeof(uint16_t));
    auto *__restrict codes = reinterpret_cast<uint16_t *>(e.slot_prefix);
    for (uint32_t b = 0; b < kFirstCode; ++b) codes[byte_id + b] = static_cast<uint16_t>(b);
    auto *__restrict written = reinterpret_cast<uint16_t *>(e.mask_buf);
    uint32_t count = 0;
    uint32_t next_code = kFirstCode;
    const uint8_t *in = e.block_buf;
    // As many codes as make a stream of len bytes.
    const uint32_t too_many = (len * kByteBits + static_cast<uint32_t>(w.bits) - 1) / static_cast<uint32_t>(w.bits);

    // The longest string the dictionary knows is followed byte by byte in a
    // loop of its own, which keeps what it needs in registers; a byte it does
    // not know ends the string and writes its code.
    const uint8_t *p = in + 1;
    const uint8_t *const end = in + len;
    uint32_t s = byte_id + in[0];
    while (p != end) {
        uint32_t y = 0;
        uint32_t string = 0;
        uint32_t i = 0;
        for (;;) {
            y = *p;
            string = (s << kByteBits) | y;
            i = (s * kNameStep + y * kByteStep) & slot_mask;
            uint32_t word = slots[i];
            while (word != string && word != kEmptySlot) {
                i = (i + 1) & slot_mask;
                word = slots[i];
            }
            if (word != string) break;
            s = i;
            if (++p == end) break;
        }
        if (p == end) break;
        ++p;
        // Once the dictionary is full it stays as it is for the rest of the block.
        if (next_code <= w.last_code) {
            slots[i] = string;
            codes[i] = static_cast<uint16_t>(next_code++);
        }
        written[count++] = codes[s];
        // An early way out only: the stream can only grow, and the final
        // check below would refuse it anyway.
        if (count >= too_many) return false;
        s = byte_id + y;
    }
    if (packed_length(count, w) + kFinalReserve > len) return false;
    written[count++] = codes[s];
    written[count++] = static_cast<uint16_t>(w.end_code);
    written[count++] = 0;  // only pushes the end code's bits out
    stream_length = pack_codes(written, count, w.bits, e.scratch_buf);
    return true;
}

// Where a decoder stands between two codes: all the chain-walking loop needs
// to carry on from any point of a stream.
struct DecodeState {
    uint32_t old;        // the previous code
    uint8_t ch;          // the first byte of the previous string
    uint32_t next_code;  // the code the next step defines
    uint32_t emitted;    // bytes in block_buf
    uint32_t code;       // the code about to be expanded
};

// Expands each code by walking its chain of prefixes onto the stack. This
// copes with every stream, including damaged ones whose codes name entries
// never defined (they read whatever the tables hold).
DecompressResult decode_by_chains(BitReader &in, const Width &w, DecodeState s) {
    EngineState &e = g_engine;
    // Local copies of the table pointers: the stores into the stack and the
    // output could otherwise alias them, and every step would reload them.
    uint8_t *__restrict out = e.block_buf;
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
    g_engine.block_buf[s.emitted++] = s.ch;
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

// first ? a : b without a branch. Left to itself the compiler makes one of
// the choice, which costs far more than both values whenever the choice
// follows the data; the empty asm hides that the mask comes from a
// comparison.
uint32_t pick(bool first, uint32_t a, uint32_t b) {
    uint32_t mask = 0u - static_cast<uint32_t>(first);
    __asm__("" : "+r"(mask));
    return (a & mask) | (b & ~mask);
}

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
    BitReader in(e.scratch_buf, len, w.bits);
    DecodeState s;
    DecompressResult result{};
    if (!decode_start(in, s, result)) return result;
    if (s.old > kLargestByte) return decode_by_chains(in, w, s);

    uint8_t *__restrict out = e.block_buf;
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
        const uint32_t room = kRoom - emitted;
        uint32_t length = 0;
        if (code < next_code) {
            // A single byte is taken as a string of one that lies where it
            // is about to be written: bytes and strings, which text mixes
            // in no order the processor could learn, then go the same way.
            const uint32_t stored = spans[code];
            const uint32_t span = pick(code <= kLargestByte, (here << kSpanStartShift) | 1, stored);
            length = span & kSpanLengthMask;
            const uint8_t *from = out + (span >> kSpanStartShift);
            // The byte goes in first for both: a string's bytes all lie
            // before here, so it changes none of them, and the copy
            // overwrites it.
            if (length + kCopyChunk <= room) {
                out[here] = static_cast<uint8_t>(code);
                copy_string(out + here, from, length);
            } else {
                // Near the end of the room, where no excess may be written.
                const uint32_t fits = std::min(length, room);
                if (fits != 0) out[here] = static_cast<uint8_t>(code);
                std::memmove(out + here, from, fits);
                if (fits < length) return {kRoom, kLzwOutputFull};
            }
            emitted += length;
        } else {
            // The code this step defines: the previous string, which ends
            // right here, and once more its first byte.
            length = old_length + 1;
            const uint32_t fits = std::min(length, room);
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
    BitReader in(g_engine.scratch_buf, len, w.bits);
    DecodeState s;
    DecompressResult result{};
    if (!decode_start(in, s, result)) return result;
    return decode_by_chains(in, w, s);
}

template <DecompressResult (*Decode)(uint32_t, const Width &)>
DecompressResult decompress(uint32_t len, int b) {
    if (!valid_width(b) || len > kWorkBufferSize) return {0, kLzwBadArguments};
    // The stream goes to scratch_buf, its rotation undone in two plain
    // copies on the way, and the decoder writes the block back where the
    // stream was.
    const uint32_t k = len / kRotationDivisor;
    WorkExtents &used = g_engine.used;
    // The decoder defines codes below 2^b in the tables, and its copies may
    // run a chunk past its output.
    const std::size_t codes = std::size_t{1} << b;
    note_use(used.slot_code, codes * sizeof(uint32_t));
    note_use(used.slot_prefix, codes * sizeof(uint32_t));
    note_use(used.slot_suffix, codes);
    note_use(used.scratch, len);
    const uint8_t *block = g_engine.block_buf;
    uint8_t *stream = g_engine.scratch_buf;
    std::memcpy(stream, block + (len - k), k);
    std::memcpy(stream + k, block, len - k);
    const DecompressResult r = Decode(len, width_of(b));
    note_use(used.block, std::min<std::size_t>(std::size_t{r.length} + kCopyChunk, kWorkBufferSize));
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
    note_use(g_engine.used.block, n);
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
