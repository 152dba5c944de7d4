#include "md5.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "cpu.h"
#include "state.h"

namespace tsn {

namespace {

// A way of computing a digest, with the question whether this processor can
// run it. The lists below hold them fastest first and end with one that runs
// everywhere. A digest takes the first that runs by looking along its list,
// without building one: the engine's calls allocate nothing, and a static
// built by a call on first use, in whichever thread digests first, is what
// the leak checker's bookkeeping of the library's thread storage did not
// survive.
template <typename Way>
struct Offered {
    Way way;
    bool (*runs)();
};

bool everywhere() { return true; }

template <typename Way, std::size_t N>
Way first_that_runs(const Offered<Way> (&offered)[N]) {
    for (const Offered<Way> &o : offered) {
        if (o.runs()) return o.way;
    }
    return offered[N - 1].way;
}

template <typename Way, std::size_t N>
std::vector<Way> all_that_run(const Offered<Way> (&offered)[N]) {
    std::vector<Way> ways;
    for (const Offered<Way> &o : offered) {
        if (o.runs()) ways.push_back(o.way);
    }
    return ways;
}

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

// Message word i of a block, read in place: no copy of the (possibly secret)
// input is left on the stack.
inline uint32_t word(const uint8_t *block, int i) {
    const uint8_t *p = block + 4 * i;
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Every step below is inlined into its caller: so it is compiled for the
// caller's processor, which matters for the lanes of a wider vector.
#if defined(__GNUC__) || defined(__clang__)
#define TSN_MD5_INLINE inline __attribute__((always_inline))
#else
#define TSN_MD5_INLINE inline
#endif

// The value as it is, hidden from the compiler's regrouping of additions
// by an empty instruction that takes it in a register: left to itself, the
// compiler would add the message word after the round function, one
// operation more on the chain that every step waits on. clang takes a
// vector register there only where the function itself is compiled for
// vectors of the value's size, which the wider lanes' functions are but this
// one is not.
#if defined(__clang__)
constexpr bool kAnyVectorRegister = false;
#else
constexpr bool kAnyVectorRegister = true;
#endif
template <typename T>
TSN_MD5_INLINE void settle(T &value) {
#if defined(__GNUC__) || defined(__clang__)
    if constexpr (sizeof(T) == sizeof(uint32_t)) {
        __asm__("" : "+r"(value));
    } else if constexpr (sizeof(T) == 16 || kAnyVectorRegister) {
        __asm__("" : "+x"(value));
    }
#else
    (void)value;
#endif
}

constexpr uint32_t kInitialState[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// Step I of the 64, on N words of state side by side (each one message, or
// a vector of them); x(i, m) is message word i for the m-th. The round
// function, the message word and the shift are compile-time constants, and
// the four state words take turns as a, b, c and d instead of being moved
// along. The words' steps depend on nothing of each other, so the processor
// works on all of them while each waits for its previous step.
template <int I, typename T, int N, typename Words>
TSN_MD5_INLINE void step(T (&v)[4][N], const Words &x) {
    constexpr int kRound = I / 16;
    constexpr int kA = (64 - I) % 4, kB = (65 - I) % 4, kC = (66 - I) % 4, kD = (67 - I) % 4;
    constexpr int kWord = kRound == 0 ? I % 16 : kRound == 1 ? (5 * I + 1) % 16 : kRound == 2 ? (3 * I + 5) % 16 : (7 * I) % 16;
    constexpr int kS = kShift[I];
    for (int m = 0; m < N; ++m) {
        const T b = v[kB][m], c = v[kC][m], d = v[kD][m];
        // b is the word the previous step has just made, so everything that
        // does without it is added first, while that step is still going:
        // each step then waits on b only for the round function's last
        // operation or two, the rotation and the final addition.
        T sum = v[kA][m] + (x(kWord, m) + kSine[I]);
        if constexpr (kRound == 1) {
            // The two halves have no bit in common, so their sum is their
            // OR, and the half without b joins the sum early.
            sum += c & ~d;
        }
        settle(sum);
        if constexpr (kRound == 0) {
            sum += d ^ (b & (c ^ d));
        } else if constexpr (kRound == 1) {
            sum += b & d;
        } else if constexpr (kRound == 2) {
            sum += b ^ (c ^ d);
        } else {
            sum += c ^ (b | ~d);
        }
        v[kA][m] = b + ((sum << kS) | (sum >> (32 - kS)));
    }
}

template <typename T, int N, typename Words, std::size_t... I>
TSN_MD5_INLINE void steps(T (&v)[4][N], const Words &x, std::index_sequence<I...>) {
    (step<static_cast<int>(I), T, N>(v, x), ...);
}

// One block of each of N words of state.
template <typename T, int N, typename Words>
TSN_MD5_INLINE void transform_each(T (&state)[4][N], const Words &x) {
    T v[4][N];
    std::memcpy(v, state, sizeof v);
    steps(v, x, std::make_index_sequence<64>());
    for (int j = 0; j < 4; ++j) {
        for (int m = 0; m < N; ++m) state[j][m] += v[j][m];
    }
}

// One block of one message, in general-purpose registers.
void transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t v[4][1] = {{state[0]}, {state[1]}, {state[2]}, {state[3]}};
    transform_each(v, [block](int i, int) { return word(block, i); });
    for (int j = 0; j < 4; ++j) state[j] = v[j][0];
}

#if defined(TSN_WIDE_VECTORS)
// The same in one lane of a vector, where the processor has the 512-bit
// instructions for 128-bit vectors: there each round function and each
// rotation is one instruction, so the chain of the 64 steps is shorter than
// in general-purpose registers, where they take up to two.
using OneLaneWord = uint32_t __attribute__((vector_size(16)));

__attribute__((target("avx2,avx512f,avx512vl"))) void transform_ternary(uint32_t state[4], const uint8_t block[64]) {
    OneLaneWord v[4][1];
    for (int j = 0; j < 4; ++j) v[j][0] = OneLaneWord{} + state[j];
    transform_each(v, [block](int i, int) { return OneLaneWord{} + word(block, i); });
    for (int j = 0; j < 4; ++j) state[j] = v[j][0][0];
}
#endif

constexpr Offered<Md5Way> kWays[] = {
#if defined(TSN_WIDE_VECTORS)
    {{"transform_ternary", transform_ternary}, ternary_logic},
#endif
    {{"transform", transform}, everywhere},
};

}  // namespace

std::vector<Md5Way> md5_ways() { return all_that_run(kWays); }

void md5_init(Md5Context &ctx) { md5_init(ctx, first_that_runs(kWays).transform); }

void md5_init(Md5Context &ctx, Md5Transform way) {
    std::memcpy(ctx.state, kInitialState, sizeof ctx.state);
    ctx.bit_count = 0;
    ctx.transform = way;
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
        ctx.transform(ctx.state, ctx.buffer);
        data += room;
        length -= room;
    }
    while (length >= 64) {
        ctx.transform(ctx.state, data);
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
        ctx.transform(ctx.state, ctx.buffer);
        used = 0;
    }
    std::memset(ctx.buffer + used, 0, kLengthOffset - used);
    for (int i = 0; i < 8; ++i) ctx.buffer[kLengthOffset + i] = static_cast<uint8_t>(ctx.bit_count >> (8 * i));
    ctx.transform(ctx.state, ctx.buffer);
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

namespace {

// Several messages are digested side by side in the lanes of a vector, where
// the processor has one: a lane's step then costs a share of one instruction
// per operation. Narrow words are those every processor of the build's target
// has: four lanes where it has 128-bit vectors, else one word per lane. Wide
// words of eight lanes take the five messages in one word, on processors that
// say they have them.
#if defined(__SSE2__) || defined(__ARM_NEON)
using NarrowLaneWord = uint32_t __attribute__((vector_size(16)));
#else
using NarrowLaneWord = uint32_t;
#endif
#if defined(TSN_WIDE_VECTORS)
using WideLaneWord = uint32_t __attribute__((vector_size(32)));
#endif

// Message word i of one block per lane of a LaneWord, built from its elements
// rather than loaded from an array just written a lane at a time: that load
// would wait for the stores.
template <typename LaneWord, std::size_t... L>
TSN_MD5_INLINE void set_lane_word(LaneWord &to, const uint8_t *const *block, int i, std::index_sequence<L...>) {
    to = LaneWord{word(block[L], i)...};
}

template <typename LaneWord>
TSN_MD5_INLINE void digest_lanes(const Md5Input (&in)[kMd5Lanes], uint8_t digests[kMd5Lanes * 16]) {
    constexpr int kLanesPerWord = sizeof(LaneWord) / sizeof(uint32_t);
    constexpr int kLaneWords = (kMd5Lanes + kLanesPerWord - 1) / kLanesPerWord;
    constexpr int kLaneCount = kLaneWords * kLanesPerWord;

    // Each message's last one or two blocks, padded, are made here; its
    // other blocks are read in place. A message with no blocks left is fed a
    // block of zeros until the longest is done, as are the lanes no message
    // uses; their states are never read.
    uint8_t tails[kMd5Lanes][2 * kBlockBytes] = {};
    static constexpr uint8_t kIdle[kBlockBytes] = {};
    std::size_t whole[kMd5Lanes];
    std::size_t blocks[kMd5Lanes];
    std::size_t most = 0;
    for (int m = 0; m < kMd5Lanes; ++m) {
        const std::size_t length = in[m].length;
        whole[m] = length / kBlockBytes;
        const std::size_t rest = length % kBlockBytes;
        if (rest > 0) std::memcpy(tails[m], in[m].data + whole[m] * kBlockBytes, rest);
        tails[m][rest] = 0x80;
        const std::size_t tail_blocks = rest < kLengthOffset ? 1 : 2;
        const uint64_t bits = static_cast<uint64_t>(length) << 3;
        for (int i = 0; i < 8; ++i) {
            tails[m][tail_blocks * kBlockBytes - 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
        }
        blocks[m] = whole[m] + tail_blocks;
        most = std::max(most, blocks[m]);
    }
    const auto block_of = [&](int m, std::size_t k) -> const uint8_t * {
        if (m >= kMd5Lanes || k >= blocks[m]) return kIdle;
        return k < whole[m] ? in[m].data + k * kBlockBytes : tails[m] + (k - whole[m]) * kBlockBytes;
    };

    // Lane m is element m % kLanesPerWord of word m / kLanesPerWord.
    LaneWord state[4][kLaneWords];
    for (int j = 0; j < 4; ++j) std::fill_n(state[j], kLaneWords, LaneWord{} + kInitialState[j]);
    LaneWord x[16][kLaneWords];
    uint32_t lanes[kLaneCount];
    uint32_t final_state[kMd5Lanes][4];
    // Where each lane is a word of its own, an idle block costs as much as a
    // real one: the lanes go on together only while all have blocks left.
    const std::size_t together = kLanesPerWord > 1 ? most : *std::min_element(blocks, blocks + kMd5Lanes);
    for (std::size_t k = 0; k < together; ++k) {
        const uint8_t *block[kLaneCount];
        for (int m = 0; m < kLaneCount; ++m) block[m] = block_of(m, k);
        for (int i = 0; i < 16; ++i) {
            for (int w = 0; w < kLaneWords; ++w) {
                set_lane_word(x[i][w], block + w * kLanesPerWord, i, std::make_index_sequence<kLanesPerWord>());
            }
        }
        transform_each(state, [&x](int i, int w) -> const LaneWord & { return x[i][w]; });
        for (int j = 0; j < 4; ++j) {
            std::memcpy(lanes, state[j], sizeof lanes);
            for (int m = 0; m < kMd5Lanes; ++m) {
                if (k + 1 == std::min(blocks[m], together)) final_state[m][j] = lanes[m];
            }
        }
    }
    for (int m = 0; m < kMd5Lanes; ++m) {
        for (std::size_t k = together; k < blocks[m]; ++k) transform(final_state[m], block_of(m, k));
    }
    for (int m = 0; m < kMd5Lanes; ++m) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) digests[16 * m + 4 * i + j] = static_cast<uint8_t>(final_state[m][i] >> (8 * j));
        }
    }
    wipe(tails, sizeof tails);
    wipe(lanes, sizeof lanes);
    wipe(state, sizeof state);
    wipe(x, sizeof x);
    wipe(final_state, sizeof final_state);
}

#if defined(TSN_WIDE_VECTORS)
__attribute__((target("avx2"))) void md5_lanes_wide(const Md5Input (&in)[kMd5Lanes], uint8_t digests[kMd5Lanes * 16]) {
    digest_lanes<WideLaneWord>(in, digests);
}

// The same steps where the processor also has the 512-bit instructions for
// 256-bit vectors: the compiler makes each round function one three-input
// logical instruction and each rotation one instruction, where the former
// take two each, which shortens the chain every step waits on.
__attribute__((target("avx2,avx512f,avx512vl"))) void md5_lanes_wide_ternary(const Md5Input (&in)[kMd5Lanes],
                                                                           uint8_t digests[kMd5Lanes * 16]) {
    digest_lanes<WideLaneWord>(in, digests);
}
#endif

}  // namespace

void md5_lanes_portable(const Md5Input (&in)[kMd5Lanes], uint8_t digests[kMd5Lanes * 16]) {
    digest_lanes<NarrowLaneWord>(in, digests);
}

namespace {

constexpr Offered<Md5LanesWay> kLanesWays[] = {
#if defined(TSN_WIDE_VECTORS)
    {{"md5_lanes_wide_ternary", md5_lanes_wide_ternary}, ternary_logic},
    {{"md5_lanes_wide", md5_lanes_wide}, wide_vectors},
#endif
    {{"md5_lanes_portable", md5_lanes_portable}, everywhere},
};

}  // namespace

std::vector<Md5LanesWay> md5_lanes_ways() { return all_that_run(kLanesWays); }

void md5_lanes(const Md5Input (&in)[kMd5Lanes], uint8_t digests[kMd5Lanes * 16]) {
    first_that_runs(kLanesWays).digest(in, digests);
}

}  // namespace tsn
