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

void encodeGroup(const uint8_t *in, const uint8_t *alphabet, uint8_t *out) {
    out[0] = alphabet[in[0] >> 2];
    out[1] = alphabet[((in[0] & 3) << 4) | (in[1] >> 4)];
    out[2] = alphabet[((in[1] & 15) << 2) | (in[2] >> 6)];
    out[3] = alphabet[in[2] & 63];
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
    const uint8_t *alphabet = g_engine.alphabet;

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
            encodeGroup(in, alphabet, out);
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
    uint32_t m = 0;
    for (uint32_t i = 0; i < n; ++i) {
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
        for (int j = 0; j < kGroupSymbols; ++j) s[j] = value[s[j]];
        d[0] = static_cast<uint8_t>((s[0] << 2) | (s[1] >> 4));
        d[1] = static_cast<uint8_t>((s[1] << 4) | (s[2] >> 2));
        d[2] = static_cast<uint8_t>((s[2] << 6) | s[3]);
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
