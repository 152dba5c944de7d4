#include "cipher.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "md5.h"

namespace tsn {

CipherState g_cipher;

void erase_cipher_state() {
    wipe(&g_cipher, sizeof g_cipher);
    g_cipher = CipherState{};
}

namespace {

constexpr uint32_t kSegmentBase = 200;
constexpr uint32_t kSegmentSpread = 201;  // L = 200..400
constexpr uint32_t kBlockSizeStart = 8192;
constexpr int kBlockSizeDraws = 8;        // 8192 - 8 x 0..255 + 8 x 0..255
constexpr uint32_t kHeaderBase = 256;
constexpr uint32_t kHeaderSpreadMask = 127;  // w = 256..383
// The smallest block is the shortest header and one body byte.
static_assert(TSN_MIN_BLOCK_CIPHERTEXT == kHeaderBase + 1);
constexpr uint32_t kHighByteOffset = 128;    // the second length byte sits in 128..255
constexpr uint32_t kLengthLowMask = 255;
constexpr uint32_t kLengthHighMask = 127;
constexpr int kCompressedFlagShift = 7;
constexpr uint32_t kWidthChoices = 3;         // b = 10, 11 or 12
constexpr uint32_t kMixOffsets = 64;          // renewal offsets 0..63
constexpr uint32_t kRenewalBytes = kRenewalDigests * kDigestSize;
constexpr uint32_t kMaskSubtractEvery = 3;    // x mod 3 == 0 subtracts
constexpr int kFillerShift = 3;
constexpr int32_t kMaxCount = INT32_MAX;

static_assert(kSegmentBase + kSegmentSpread - 1 == kMaxSegmentLength);
static_assert(kMaxAcceptedBody <= kWorkBufferSize);
static_assert(kHeaderBase + kHeaderSpreadMask < kWorkBufferSize);

const char kBadBlockStart[] = "\n\n!!! START OF BAD BLOCK #%d !!!\n\n";
const char kBadBlockEnd[] = "\n\n!!! END OF BAD BLOCK #%d !!!\n\n";

// The key material and whatever plaintext the work storage still holds are
// gone once a call returns, whichever way it returns.
class CallGuard {
public:
    CallGuard() = default;
    CallGuard(const CallGuard &) = delete;
    CallGuard &operator=(const CallGuard &) = delete;
    ~CallGuard() {
        forget_key();
        EngineState &e = g_engine;
        if (e.allocated != 0) {
            // Only what the call wrote: the rest is still zero from alb or
            // from the guard of an earlier call.
            std::memset(e.block_buf, 0, e.used.block);
            std::memset(e.scratch_buf, 0, e.used.scratch);
            std::memset(e.mask_buf, 0, e.used.mask);
            std::memset(e.slot_code, 0, e.used.slot_code);
            std::memset(e.slot_prefix, 0, e.used.slot_prefix);
            std::memset(e.slot_suffix, 0, e.used.slot_suffix);
        }
        e.used = WorkExtents{};
        wipe(e.decode_stack, kDecodeStackSize);
        CipherState &c = g_cipher;
        wipe(c.segment_key, sizeof c.segment_key);
        wipe(c.previous_segment, sizeof c.previous_segment);
        wipe(c.mix, sizeof c.mix);
        wipe(c.renewal_digests, sizeof c.renewal_digests);
        wipe(c.partners, sizeof c.partners);
        wipe(c.l_draws, sizeof c.l_draws);
        wipe(c.p_draws, sizeof c.p_draws);
    }
};

// Writes clipped at the capacity: what fits is copied, the rest is reported.
class Output {
public:
    Output(uint8_t *destination, uint32_t capacity)
        : m_dst(destination), m_capacity(std::min<uint32_t>(capacity, kMaxCount)) {}

    bool put(const uint8_t *p, uint32_t n) {
        const uint32_t room = m_capacity - m_written;
        const uint32_t fits = std::min(n, room);
        if (fits > 0) std::memcpy(m_dst + m_written, p, fits);
        m_written += fits;
        return fits == n;
    }

    const uint8_t *data() const { return m_dst; }
    uint32_t written() const { return m_written; }

private:
    uint8_t *m_dst;
    uint32_t m_capacity;
    uint32_t m_written = 0;
};

class Input {
public:
    Input(const uint8_t *source, uint32_t length) : m_src(source), m_length(length) {}

    uint32_t remaining() const { return m_length - m_read; }

    // All n bytes or nothing.
    bool take(uint8_t *to, uint32_t n) {
        if (n > remaining()) return false;
        if (n > 0) std::memcpy(to, m_src + m_read, n);
        m_read += n;
        return true;
    }

private:
    const uint8_t *m_src;
    uint32_t m_length;
    uint32_t m_read = 0;
};

uint32_t draw_segment_length() { return pm_byte() % kSegmentSpread + kSegmentBase; }

// Products below are taken modulo 256 through the final narrowing; the block
// index enters as its low byte.
void set_up_segment_key() {
    CipherState &c = g_cipher;
    const uint32_t index = static_cast<uint32_t>(c.block_index);
    const uint32_t length = draw_segment_length();
    c.segment_length = length;
    // Each byte draws q from P, then x and y: x from P and y from L when q is
    // odd, the other way round when it is even. The generators are
    // independent, so P gives q and its other draw byte after byte and L one
    // draw a byte, whichever way round a byte takes them.
    lcg_pm_bytes(c.l_draws, c.p_draws, length);
    pm_bytes(c.p_draws + length, length);
    const uint8_t *key = g_engine.key_block;
    // In runs of the key's length, the key byte needs no division and the
    // compiler takes the bytes in vectors.
    for (uint32_t base = 0; base < length; base += kKeySize) {
        const uint32_t run = std::min<uint32_t>(kKeySize, length - base);
        for (uint32_t j = 0; j < run; ++j) {
            const uint32_t i = base + j;
            const uint32_t q = c.p_draws[2 * i];
            const uint32_t from_p = c.p_draws[2 * i + 1];
            const uint32_t from_l = c.l_draws[i];
            const uint32_t x = (q & 1u) != 0 ? from_p : from_l;
            const uint32_t y = (q & 1u) != 0 ? from_l : from_p;
            const auto k = static_cast<uint8_t>((index + 1) * (i + 1) + key[j]);
            c.segment_key[i] = static_cast<uint8_t>(k ^ static_cast<uint8_t>(y * (x + index)));
        }
    }
}

// Runs after the segment counter has been increased; feeds on the last full
// segment as it was before its XOR and on the key being replaced.
void renew_segment_key() {
    CipherState &c = g_cipher;
    const uint32_t z = c.segment_counter & 0xFFu;
    // The lengths are read into locals once: a byte stored through the
    // state's arrays could alias them as far as the compiler knows, and
    // would make it read them again after every store.
    const uint32_t previous_length = c.segment_length;
    for (uint32_t i = 0; i < previous_length; ++i) {
        c.mix[2 * i] = static_cast<uint8_t>(c.previous_segment[i] - z);
        c.mix[2 * i + 1] = static_cast<uint8_t>(c.segment_key[i] + z * z);
    }

    uint32_t o[kRenewalDigests] = {};
    uint32_t sum = 0;
    for (int d = 0; d < kRenewalDigests; ++d) {
        uint32_t v = 0;
        bool taken = true;
        while (taken) {
            v = pm_byte() % kMixOffsets;
            taken = std::find(o, o + d, v) != o + d;
        }
        o[d] = v;
        sum += v;
    }
    // Each digest starts at one offset and leaves out the next one's share;
    // the spans end below 64 + 4 x 63, inside the 400 mix bytes of the
    // shortest key.
    static_assert(kRenewalDigests == kMd5Lanes);
    Md5Input spans[kMd5Lanes];
    for (int d = 0; d < kRenewalDigests; ++d) spans[d] = {c.mix + o[d], sum - o[(d + 1) % kRenewalDigests]};
    md5_lanes(spans, c.renewal_digests);
    // Doubling the copied run fills the 256 bytes in a few copies.
    for (uint32_t filled = kRenewalBytes; filled < sizeof c.renewal_digests; filled *= 2) {
        std::memcpy(c.renewal_digests + filled, c.renewal_digests,
                    std::min<std::size_t>(filled, sizeof c.renewal_digests - filled));
    }

    const uint32_t length = draw_segment_length();
    c.segment_length = length;
    lcg_bytes_through(c.renewal_digests, c.segment_key, length);
}

// The amounts added to the n bytes of a block when enciphering (subtracted
// when deciphering), into mask_buf[0..n): +y, or -y when x is a multiple of
// 3, for the L draw x and the P draw y of each byte. The P draws wait in
// scratch_buf, which holds nothing while masks are drawn. The sign is chosen
// without a branch, since it is as unpredictable as the key stream.
void draw_masks(uint32_t n) {
    EngineState &e = g_engine;
    note_use(e.used.mask, n);
    note_use(e.used.scratch, n);
    uint8_t *x = e.mask_buf;
    uint8_t *y = e.scratch_buf;
    lcg_pm_bytes(x, y, n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t negate = static_cast<uint32_t>(x[i] % kMaskSubtractEvery == 0);
        x[i] = static_cast<uint8_t>((y[i] ^ (0u - negate)) + negate);
    }
}

// The swap partners of a shuffle of s bytes (s >= 2), in the order they are
// drawn, for k = s - 1 down to 1: ((x << 8) + y) mod (k + 1) for the P draw
// x and the L draw y.
const uint16_t *draw_partners(uint32_t s) {
    CipherState &c = g_cipher;
    const uint32_t count = s - 1;
    lcg_pm_bytes(c.l_draws, c.p_draws, count);
    for (uint32_t t = 0; t < count; ++t) {
        c.partners[t] = static_cast<uint16_t>(
            swap_partner((uint32_t{c.p_draws[t]} << 8) + c.l_draws[t], count - t + 1));
    }
    return c.partners;
}

void shuffle(uint8_t *p, uint32_t s) {
    if (s < 2) return;
    const uint16_t *partner = draw_partners(s);
    uint8_t *last = p + s - 1;
    for (uint32_t t = 0; t + 1 < s; ++t, --last) std::swap(*last, p[partner[t]]);
}

// The same partners, the swaps undone in reverse.
void unshuffle(uint8_t *p, uint32_t s) {
    if (s < 2) return;
    const uint16_t *partner = draw_partners(s);
    uint8_t *last = p + 1;
    for (uint32_t t = s - 1; t-- > 0; ++last) std::swap(*last, p[partner[t]]);
}

void xor_segment(uint8_t *p, uint32_t s) {
    const uint8_t *key = g_cipher.segment_key;
    for (uint32_t j = 0; j < s; ++j) p[j] ^= key[j];
}

// Rotates block_buf[0..n) left by k (0 < k < n) with three plain copies
// through scratch_buf, which holds nothing while a block is rotated; a
// rotation in place moves the bytes one at a time.
void rotate_block(uint32_t n, uint32_t k) {
    note_use(g_engine.used.block, n);
    note_use(g_engine.used.scratch, k);
    uint8_t *block = g_engine.block_buf;
    uint8_t *spare = g_engine.scratch_buf;
    std::memcpy(spare, block, k);
    std::memmove(block, block + k, n - k);
    std::memcpy(block + (n - k), spare, k);
}

// Rotation, compression, masking, then segments XORed and shuffled with
// renewed keys; leaves the body in block_buf and its length in the state.
void transform_block(uint32_t n) {
    CipherState &c = g_cipher;
    uint8_t *block = g_engine.block_buf;
    if (c.rotation != 0) rotate_block(n, c.rotation);

    int compressed = 0;
    const uint32_t body = compress_block(n, c.code_width, compressed);
    c.compressed = compressed;
    c.block_length = body;

    draw_masks(body);
    const uint8_t *mask = g_engine.mask_buf;
    for (uint32_t i = 0; i < body; ++i) block[i] = static_cast<uint8_t>(block[i] + mask[i]);

    for (uint32_t off = 0;;) {
        const uint32_t s = std::min(c.segment_length, body - off);
        // Only a full segment ever feeds a renewal, so s bytes are enough.
        std::memcpy(c.previous_segment, block + off, s);
        xor_segment(block + off, s);
        shuffle(block + off, s);
        off += c.segment_length;
        if (off >= body) break;
        ++c.segment_counter;
        renew_segment_key();
    }
}

// The inverse of transform_block on the body of length n in block_buf; false
// when decompression failed (the block is bad), with the bytes it produced
// left in block_buf and their number in the state.
bool inverse_transform(uint32_t n) {
    CipherState &c = g_cipher;
    uint8_t *block = g_engine.block_buf;
    uint8_t *mask = g_engine.mask_buf;

    // The masks are drawn before the segment draws, as when enciphering.
    draw_masks(n);

    for (uint32_t off = 0;;) {
        const uint32_t s = std::min(c.segment_length, n - off);
        unshuffle(block + off, s);
        xor_segment(block + off, s);
        std::memcpy(c.previous_segment, block + off, s);
        off += c.segment_length;
        if (off >= n) break;
        ++c.segment_counter;
        renew_segment_key();
    }

    for (uint32_t i = 0; i < n; ++i) block[i] = static_cast<uint8_t>(block[i] - mask[i]);

    uint32_t length = n;
    if (c.compressed != 0) {
        const DecompressResult r = decompress_block(n, c.code_width);
        length = r.length;
        c.block_length = length;
        if (r.error != kLzwOk) return false;
    }
    c.block_length = length;
    // A successful decode always yields at least one byte; the guard keeps
    // the division safe regardless.
    if (length == 0) return true;
    const uint32_t rotation = c.rotation % length;
    if (rotation != 0) rotate_block(length, length - rotation);
    return true;
}

// Writes the fenced remains of a bad block; the fences are clipped like
// everything else, and a short destination is not an error here.
void write_bad_block(Output &out, int count) {
    char fence[sizeof kBadBlockStart + 16];
    int n = std::snprintf(fence, sizeof fence, kBadBlockStart, count);
    out.put(reinterpret_cast<const uint8_t *>(fence), static_cast<uint32_t>(n));
    out.put(g_engine.block_buf, g_cipher.block_length);
    n = std::snprintf(fence, sizeof fence, kBadBlockEnd, count);
    out.put(reinterpret_cast<const uint8_t *>(fence), static_cast<uint32_t>(n));
}

void zero_block_work(uint32_t length) {
    std::memset(g_engine.block_buf, 0, length);
    std::memset(g_engine.scratch_buf, 0, length);
}

}  // namespace

int32_t encipher(const uint8_t *source, uint32_t length, uint8_t *destination,
                 uint32_t capacity) noexcept {
    const CallGuard guard;
    EngineState &e = g_engine;
    CipherState &c = g_cipher;
    if (e.allocated == 0) return kEbHeaderShort;
    if (e.key_loaded == 0) return kNoKey;

    Output out(destination, capacity);
    md5(source, length, c.plaintext_digest);
    c.block_index = -1;
    uint32_t done = 0;
    while (done < length) {
        ++c.block_index;
        c.segment_counter = 0;
        set_up_segment_key();

        uint32_t size = kBlockSizeStart;
        for (int i = 0; i < kBlockSizeDraws; ++i) size -= lcg_byte();
        for (int i = 0; i < kBlockSizeDraws; ++i) size += pm_byte();
        c.block_size = size;

        const uint32_t n = std::min(size, length - done);
        note_use(e.used.block, n);
        std::memcpy(e.block_buf, source + done, n);
        done += n;

        const uint32_t rotation_high = lcg_byte();
        const uint32_t rotation_low = pm_byte();
        c.rotation = ((rotation_high << 8) + rotation_low) % n;
        c.code_width = static_cast<int>(lcg_byte() % kWidthChoices) + kMinCodeWidth;

        const uint32_t g = pm_byte();
        const uint32_t h = lcg_byte();
        const uint32_t l = pm_byte();
        const uint32_t m = lcg_byte();
        const uint32_t o = pm_byte();
        const uint32_t r = lcg_byte();
        const uint32_t t = pm_byte();

        transform_block(n);
        const uint32_t body = c.block_length;

        const uint32_t w = kHeaderBase + (g & kHeaderSpreadMask);
        c.header_length = w;
        uint8_t *header = e.scratch_buf;
        note_use(e.used.scratch, w);
        crand_bytes(header, w, kFillerShift);
        header[m & kHeaderSpreadMask] = static_cast<uint8_t>((body & kLengthLowMask) ^ h ^ o);
        header[kHighByteOffset + (r & kHeaderSpreadMask)] = static_cast<uint8_t>(
            ((body >> 8) | (static_cast<uint32_t>(c.compressed) << kCompressedFlagShift)) ^ l ^ t);

        if (!out.put(header, w)) return kEbHeaderShort;
        if (!out.put(e.block_buf, body)) return kEbBodyShort;
        if (c.block_index == 0 && !out.put(c.plaintext_digest, kDigestSize)) return kEbDigestShort;
    }
    return static_cast<int32_t>(out.written());
}

int32_t decipher(const uint8_t *source, uint32_t length, uint8_t *destination,
                 uint32_t capacity) noexcept {
    const CallGuard guard;
    EngineState &e = g_engine;
    CipherState &c = g_cipher;
    if (e.allocated == 0) return kDbInputShort;
    if (e.key_loaded == 0) return kNoKey;

    Input in(source, length);
    Output out(destination, capacity);
    bool have_digest = false;
    c.block_index = -1;
    c.bad_blocks = 0;
    while (in.remaining() > 0) {
        ++c.block_index;
        c.segment_counter = 0;
        set_up_segment_key();

        // The block size draws of the encipherer; the header gives the length.
        for (int i = 0; i < kBlockSizeDraws; ++i) lcg_byte();
        for (int i = 0; i < kBlockSizeDraws; ++i) pm_byte();

        const uint32_t rotation_high = lcg_byte();
        const uint32_t rotation_low = pm_byte();
        c.rotation = (rotation_high << 8) + rotation_low;  // reduced once the length is known
        c.code_width = static_cast<int>(lcg_byte() % kWidthChoices) + kMinCodeWidth;

        const uint32_t w = kHeaderBase + (pm_byte() & kHeaderSpreadMask);
        c.header_length = w;
        uint8_t *header = e.scratch_buf;
        note_use(e.used.scratch, w);
        if (!in.take(header, w)) return kDbInputShort;

        const uint32_t h = lcg_byte();
        const uint32_t l = pm_byte();
        const uint32_t m = lcg_byte();
        const uint32_t o = pm_byte();
        const uint32_t low = header[m & kHeaderSpreadMask] ^ o ^ h;
        const uint32_t r = lcg_byte();
        const uint32_t t = pm_byte();
        const uint32_t high = (header[kHighByteOffset + (r & kHeaderSpreadMask)] ^ t ^ l) & 0xFFu;
        c.compressed = static_cast<int>(high >> kCompressedFlagShift);
        const uint32_t body = ((high & kLengthHighMask) << 8) + (low & kLengthLowMask);

        // No block is empty, and a longer body than any encoder writes can
        // only come from a wrong key or damage.
        if (body == 0 || body > kMaxAcceptedBody) return kDbBadLength;
        note_use(e.used.block, body);
        if (!in.take(e.block_buf, body)) return kDbInputShort;
        c.block_length = body;

        if (inverse_transform(body)) {
            if (!out.put(e.block_buf, c.block_length)) return kDbOutputShort;
        } else {
            ++c.bad_blocks;
            write_bad_block(out, c.bad_blocks);
            if (c.bad_blocks == kMaxBadBlocks) break;
        }

        if (c.block_index == 0) {
            if (!in.take(c.stored_digest, kDigestSize)) return kDbInputShort;
            have_digest = true;
        }
        zero_block_work(std::max({body, c.block_length, w}));
    }

    if (c.bad_blocks > 0) return kDbBadBlockBase - c.bad_blocks;
    if (!have_digest) return kDbDigestMismatch;
    md5(out.data(), out.written(), c.plaintext_digest);
    if (std::memcmp(c.plaintext_digest, c.stored_digest, kDigestSize) != 0) return kDbDigestMismatch;
    return static_cast<int32_t>(out.written());
}

}  // namespace tsn
