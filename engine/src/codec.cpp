#include "codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "state.h"

namespace tsn {

namespace {

constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kNoValue = 0xFF;  // what a non-symbol decodes to
constexpr int kAlphabetPasses = 3;
constexpr uint64_t kMaxResult = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

uint8_t lowByte(int value) { return static_cast<uint8_t>(value & 0xFF); }

constexpr int kSymbolBits = 6;

constexpr int kPairBits = 2 * kSymbolBits;
constexpr uint32_t kPairMask = (1u << kPairBits) - 1;

// The two symbols of every 12-bit value, first symbol first: a group of
// three bytes is then two look-ups rather than four. Built from the key's
// symbol order at each cob, and overwritten when the cob returns.
class SymbolPairs {
public:
    explicit SymbolPairs(const uint8_t *alphabet) {
        for (uint32_t high = 0; high < kAlphabetSize; ++high) {
            for (uint32_t low = 0; low < kAlphabetSize; ++low) {
                m_pairs[high * kAlphabetSize + low][0] = alphabet[high];
                m_pairs[high * kAlphabetSize + low][1] = alphabet[low];
            }
        }
    }
    ~SymbolPairs() { wipe(m_pairs, sizeof m_pairs); }
    SymbolPairs(const SymbolPairs &) = delete;
    SymbolPairs &operator=(const SymbolPairs &) = delete;

    // The three bytes are read once, into one word, before any symbol is
    // written: the output could overlap the input as far as the compiler
    // knows, and would otherwise make it read every byte again after each
    // store.
    void encodeGroup(const uint8_t *in, uint8_t *out) const {
        const uint32_t group = (uint32_t{in[0]} << 16) | (uint32_t{in[1]} << 8) | in[2];
        uint8_t symbols[kGroupSymbols];
        std::memcpy(symbols, m_pairs[group >> kPairBits], 2);
        std::memcpy(symbols + 2, m_pairs[group & kPairMask], 2);
        std::memcpy(out, symbols, kGroupSymbols);
    }

private:
    uint8_t m_pairs[1u << kPairBits][2];
};

// Whether any of the eight bytes in x is a CR or an LF: a byte equal to the
// one sought becomes zero under the XOR, and (y - 0x01..) & ~y & 0x80.. is
// non-zero exactly when some byte of y is zero.
bool hasLineBreak(uint64_t x) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    const uint64_t cr = x ^ (kOnes * kCr);
    const uint64_t lf = x ^ (kOnes * kLf);
    return (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
}

}  // namespace

void build_alphabet(const uint8_t digest[16]) {
    uint8_t *a = g_engine.alphabet;
    for (int i = 0; i < 26; ++i) {
        a[2 * i] = static_cast<uint8_t>('A' + i);
        a[2 * i + 1] = static_cast<uint8_t>('a' + i);
    }
    for (int i = 0; i < 10; ++i) a[52 + i] = static_cast<uint8_t>('0' + i);
    a[62] = '.';
    a[63] = '!';
    for (int pass = 0; pass < kAlphabetPasses; ++pass) {
        for (int n = kAlphabetSize - 1; n >= 1; --n) {
            const int j = (digest[n % kDigestSize] * (n + pass)) % (n + 1);
            std::swap(a[n], a[j]);
        }
    }
}

int32_t encodeLines(uint8_t *source, uint32_t n, uint8_t *destination, uint32_t capacity) {
    build_alphabet(g_engine.key_digest);
    const SymbolPairs pairs(g_engine.alphabet);

    // The crand draws happen in one fixed order (fill bytes, then per line its
    // length, then the trailer's two bytes) so that the same key, salt and
    // text always give the same characters.
    uint64_t total = n;
    uint8_t fill = 0;
    while (total % kGroupBytes != 0) {
        source[total++] = lowByte(crand());
        ++fill;
    }
    if (total == 0) return 0;

    // Counts stay below INT32_MAX so that a length is never read as an error.
    const uint64_t limit = std::min<uint64_t>(capacity, kMaxResult);
    uint64_t written = 0;
    uint64_t rest = total;
    const uint8_t *in = source;
    for (;;) {
        uint64_t len = static_cast<uint64_t>(crand() % kLineGroupChoices + kLineGroupsBase) *
                       kGroupBytes;
        // Only a line that can take everything left takes the trailer, so
        // the trailer always ends the text.
        if (len >= rest) {
            source[total] = fill;
            source[total + 1] = lowByte(crand());
            source[total + 2] = lowByte(crand());
            rest += kTrailerBytes;
            len = rest;
        }
        const uint64_t symbols = len / kGroupBytes * kGroupSymbols;
        if (written + symbols + 2 > limit) return kCodecTooSmall;
        uint8_t *out = destination + written;
        for (uint64_t g = 0; g < len / kGroupBytes; ++g) {
            pairs.encodeGroup(in, out);
            in += kGroupBytes;
            out += kGroupSymbols;
        }
        out[0] = kCr;
        out[1] = kLf;
        written += symbols + 2;
        rest -= len;
        if (rest == 0) return static_cast<int32_t>(written);
    }
}

int32_t decodeLines(uint8_t *source, uint32_t n, uint8_t *destination, uint32_t capacity) {
    build_alphabet(g_engine.key_digest);
    uint8_t value[256];
    std::memset(value, kNoValue, sizeof value);
    for (int i = 0; i < kAlphabetSize; ++i) value[g_engine.alphabet[i]] = static_cast<uint8_t>(i);

    // Line breaks may have been changed or moved in transit; only the
    // symbols count.
    // Eight characters at a time where none of them is a line break, which
    // is all but one or two of every eight-character stretch of a line.
    uint32_t m = 0;
    uint32_t i = 0;
    constexpr uint32_t kChunk = sizeof(uint64_t);
    for (; i + kChunk <= n; i += kChunk) {
        uint64_t chunk;
        std::memcpy(&chunk, source + i, kChunk);
        if (!hasLineBreak(chunk)) {
            std::memcpy(source + m, &chunk, kChunk);
            m += kChunk;
            continue;
        }
        for (uint32_t k = i; k < i + kChunk; ++k) {
            const uint8_t c = source[k];
            if (c != kCr && c != kLf) source[m++] = c;
        }
    }
    for (; i < n; ++i) {
        const uint8_t c = source[i];
        if (c != kCr && c != kLf) source[m++] = c;
    }

    const uint64_t groups = m / kGroupSymbols;
    const uint64_t k = groups * kGroupBytes;
    if (groups == 0) return 0;
    const uint64_t limit =
        capacity == 0 ? kMaxResult : std::min<uint64_t>(capacity, kMaxResult);
    if (k > limit) return kCodecTooSmall;

    uint8_t *s = source;
    uint8_t *d = destination;
    for (uint64_t g = 0; g < groups; ++g) {
        // Held in locals for the reason encodeGroup gives.
        const uint32_t v0 = value[s[0]], v1 = value[s[1]], v2 = value[s[2]], v3 = value[s[3]];
        s[0] = static_cast<uint8_t>(v0);
        s[1] = static_cast<uint8_t>(v1);
        s[2] = static_cast<uint8_t>(v2);
        s[3] = static_cast<uint8_t>(v3);
        d[0] = static_cast<uint8_t>((v0 << 2) | (v1 >> 4));
        d[1] = static_cast<uint8_t>((v1 << 4) | (v2 >> 2));
        d[2] = static_cast<uint8_t>((v2 << 6) | v3);
        s += kGroupSymbols;
        d += kGroupBytes;
    }

    // cob never records a fill above 2. Any other count means the symbols
    // were read with the wrong alphabet or damaged; taken at face value it
    // could make the length negative, so such text holds no data.
    const uint8_t recordedFill = destination[k - kTrailerBytes];
    if (recordedFill > kMaxFillBytes || k < kTrailerBytes + uint64_t{recordedFill}) return 0;
    return static_cast<int32_t>(k - kTrailerBytes - recordedFill);
}

int32_t symbolIndex(int ch) {
    const uint8_t *alphabet = g_engine.alphabet;
    // A built alphabet never holds NUL, so a zero first byte means none exists.
    if (alphabet[0] == 0) return kNoAlphabet;
    const uint8_t c = lowByte(ch);
    for (int i = 0; i < kAlphabetSize; ++i) {
        if (alphabet[i] == c) return i;
    }
    return kNotASymbol;
}

}  // namespace tsn
