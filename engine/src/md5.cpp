#include "md5.h"

#include <cstring>

#include "state.h"

namespace tsn {

namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};

constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr std::size_t kBlockBytes = 64;
constexpr std::size_t kLengthOffset = kBlockBytes - 8;

constexpr uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

// Message word i of a block, read in place: no copy of the (possibly secret)
// input is left on the stack.
inline uint32_t word(const uint8_t *block, int i) {
    const uint8_t *p = block + 4 * i;
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// One round of sixteen steps, unrolled by the compiler: the round function,
// the order of the message words and the shifts are compile-time constants.
template <int Round>
inline void round16(uint32_t &a, uint32_t &b, uint32_t &c, uint32_t &d, const uint8_t *block) {
    for (int k = 0; k < 16; ++k) {
        const int i = Round * 16 + k;
        uint32_t f;
        int g;
        if constexpr (Round == 0) {
            f = d ^ (b & (c ^ d));
            g = k;
        } else if constexpr (Round == 1) {
            f = c ^ (d & (b ^ c));
            g = (5 * i + 1) % 16;
        } else if constexpr (Round == 2) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t next = b + rotl(a + f + kSine[i] + word(block, g), kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
}

void transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    round16<0>(a, b, c, d, block);
    round16<1>(a, b, c, d, block);
    round16<2>(a, b, c, d, block);
    round16<3>(a, b, c, d, block);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void md5_init(Md5Context &ctx) {
    ctx.state[0] = 0x67452301;
    ctx.state[1] = 0xefcdab89;
    ctx.state[2] = 0x98badcfe;
    ctx.state[3] = 0x10325476;
    ctx.bit_count = 0;
}

void md5_update(Md5Context &ctx, const uint8_t *data, std::size_t length) {
    std::size_t used = static_cast<std::size_t>((ctx.bit_count >> 3) & 63);
    ctx.bit_count += static_cast<uint64_t>(length) << 3;
    if (used != 0) {
        const std::size_t room = 64 - used;
        if (length < room) {
            std::memcpy(ctx.buffer + used, data, length);
            return;
        }
        std::memcpy(ctx.buffer + used, data, room);
        transform(ctx.state, ctx.buffer);
        data += room;
        length -= room;
    }
    while (length >= 64) {
        transform(ctx.state, data);
        data += 64;
        length -= 64;
    }
    if (length > 0) std::memcpy(ctx.buffer, data, length);
}

void md5_final(Md5Context &ctx, uint8_t digest[16]) {
    // The padding goes straight into the buffer: a 1 bit, zeros, and the
    // length in bits in the last 8 bytes, in a second block when the first
    // has no room for it.
    std::size_t used = static_cast<std::size_t>((ctx.bit_count >> 3) & 63);
    ctx.buffer[used++] = 0x80;
    if (used > kLengthOffset) {
        std::memset(ctx.buffer + used, 0, kBlockBytes - used);
        transform(ctx.state, ctx.buffer);
        used = 0;
    }
    std::memset(ctx.buffer + used, 0, kLengthOffset - used);
    for (int i = 0; i < 8; ++i) ctx.buffer[kLengthOffset + i] = static_cast<uint8_t>(ctx.bit_count >> (8 * i));
    transform(ctx.state, ctx.buffer);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(ctx.state[i] >> (8 * j));
    }
    wipe(&ctx, sizeof ctx);
}

void md5(const uint8_t *data, std::size_t length, uint8_t digest[16]) {
    Md5Context ctx;
    md5_init(ctx);
    md5_update(ctx, data, length);
    md5_final(ctx, digest);
}

}  // namespace tsn
