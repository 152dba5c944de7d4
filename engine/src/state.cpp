#include "state.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "codec.h"
#include "cpu.h"
#include "md5.h"

#if defined(TSN_WIDE_VECTORS)
#include <immintrin.h>
#endif

namespace tsn {

EngineState g_engine;

namespace {

thread_local uint32_t t_crand_state = 1;

template <typename T>
T *obtain(std::size_t count) {
    return new (std::nothrow) T[count]();
}

template <typename T>
void discard(T *&p, std::size_t count) {
    if (p != nullptr) {
        wipe(p, count * sizeof(T));
        delete[] p;
        p = nullptr;
    }
}

void discard_all() {
    EngineState &e = g_engine;
    discard(e.block_buf, kWorkBufferSize);
    discard(e.scratch_buf, kWorkBufferSize);
    discard(e.mask_buf, kWorkBufferSize);
    discard(e.slot_code, kEncodeSlotCount);
    discard(e.slot_prefix, kSlotCount);
    discard(e.slot_suffix, kSlotCount);
}

uint32_t le_word(const uint8_t *p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace

void wipe(void *p, std::size_t n) {
#if defined(__GNUC__) || defined(__clang__)
    // A plain fill is many times faster than stores one byte at a time; the
    // empty statement claims to read the memory afterwards, so the optimiser
    // cannot drop the fill as dead stores before a release.
    if (n == 0) return;
    std::memset(p, 0, n);
    __asm__ __volatile__("" : : "r"(p) : "memory");
#else
    volatile uint8_t *v = static_cast<volatile uint8_t *>(p);
    while (n-- > 0) *v++ = 0;
#endif
}

bool allocate_storage() {
    EngineState &e = g_engine;
    if (e.allocated != 0) discard_all();  // a second alb starts afresh rather than leaking
    e.allocated = 1;
    e.block_buf = obtain<uint8_t>(kWorkBufferSize);
    e.scratch_buf = obtain<uint8_t>(kWorkBufferSize);
    e.mask_buf = obtain<uint8_t>(kWorkBufferSize);
    e.slot_code = obtain<int32_t>(kEncodeSlotCount);
    e.slot_prefix = obtain<uint32_t>(kSlotCount);
    e.slot_suffix = obtain<uint8_t>(kSlotCount);
    if (!e.block_buf || !e.scratch_buf || !e.mask_buf || !e.slot_code || !e.slot_prefix ||
        !e.slot_suffix) {
        discard_all();
        e.allocated = 0;
        return false;
    }
    return true;
}

void release_storage() {
    if (g_engine.allocated != 0) discard_all();
    // The key lingers in more than the key block: its digest, the symbol
    // order and the generators are all drawn from it.
    wipe(&g_engine, sizeof g_engine);
    g_engine = EngineState{};
    wipe(&t_crand_state, sizeof t_crand_state);
    t_crand_state = 1;
}

namespace {

// Stores the four bytes of v, least significant first.
void store_le32(uint8_t *out, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &v, sizeof v);
    } else {
        for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>(v >> (8 * k));
    }
}

// Whole states of a generator, many at once: each draw function below writes
// the bytes of whole states to out, leaving at least kWideRoom - 1 of the n
// bytes undrawn as the last store of a round runs past its bytes, advances
// state past them and returns their number, a multiple of three. Without
// wide vectors they draw nothing.
//
// Each generator is a chain of one multiplication per state, so a long draw
// waits on the multiplier's latency however few instructions it takes. A
// state several steps ahead is a function of the current one alone (for L,
// A^k s + C_k modulo 2^32; for P, a^k s modulo 2^31 - 1), so a round takes
// eight states side by side from the state before it, and only one
// multiplication per round stays in the chain.
constexpr uint32_t kWideStates = 8;
constexpr uint32_t kWideBytes = kWideStates * kBytesPerState;
constexpr uint32_t kWideRoom = kWideBytes + 4;

#if defined(TSN_WIDE_VECTORS)

constexpr uint32_t kPmModulus = 2147483647u;
constexpr uint32_t kPmMultiplier = 16807u;

// s x f modulo 2^31 - 1 for s and f in 1 .. 2^31 - 2: a product's high and
// low 31 bits add up to it modulo 2^31 - 1, below twice the modulus.
constexpr uint32_t pm_times(uint32_t s, uint32_t f) {
    const uint64_t p = uint64_t{s} * f;
    const uint64_t r = (p & kPmModulus) + (p >> 31);
    return static_cast<uint32_t>(r >= kPmModulus ? r - kPmModulus : r);
}

struct Jumps {
    uint32_t l_mul[kWideStates];  // state k + 1 of L is l_mul[k] s + l_add[k]
    uint32_t l_add[kWideStates];
    uint32_t p_mul[kWideStates];  // and of P, p_mul[k] s, as long as P stays in its group
};

constexpr Jumps make_jumps() {
    Jumps j{};
    uint32_t mul = 1, add = 0, power = 1;
    for (uint32_t k = 0; k < kWideStates; ++k) {
        mul = lcg_next(mul) - lcg_next(0);
        add = lcg_next(add);
        power = pm_times(power, kPmMultiplier);
        j.l_mul[k] = mul;
        j.l_add[k] = add;
        j.p_mul[k] = power;
    }
    return j;
}

constexpr Jumps kJumps = make_jumps();
static_assert(kJumps.l_mul[0] * 5u + kJumps.l_add[0] == lcg_next(5));
static_assert(kJumps.l_mul[1] * 5u + kJumps.l_add[1] == lcg_next(lcg_next(5)));
static_assert(kJumps.p_mul[1] == kPmMultiplier * kPmMultiplier);

// s div 127773 for s below 2^31 in a 32 x 32-bit multiply and a shift: the
// rounding excess of the reciprocal stays below 2^(48 - 31).
constexpr uint64_t kPmReciprocal48 = 2202930015u;
static_assert(kPmReciprocal48 * 127773u >= uint64_t{1} << 48 &&
              kPmReciprocal48 * 127773u - (uint64_t{1} << 48) <= uint64_t{1} << 17);

// The three bytes of each state a generator gives, packed at the start of
// each 128-bit half.
template <int First>
__attribute__((target("avx2"))) __m256i state_bytes() {
    constexpr char a = First, b = First + 1, c = First + 2, z = -1;
    return _mm256_setr_epi8(a, b, c, a + 4, b + 4, c + 4, a + 8, b + 8, c + 8, a + 12, b + 12, c + 12, z, z, z, z,
                            a, b, c, a + 4, b + 4, c + 4, a + 8, b + 8, c + 8, a + 12, b + 12, c + 12, z, z, z, z);
}

// Stores the 24 bytes of eight states: the second half overwrites the first
// one's four spare bytes, and writes four of its own past the 24.
__attribute__((target("avx2"))) void store_states(uint8_t *out, __m256i packed) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm256_castsi256_si128(packed));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + kWideBytes / 2), _mm256_extracti128_si256(packed, 1));
}

// Products are taken in 64-bit lanes: of the even words, and of the odd
// words shifted into the even places; this puts their low halves back into
// the 32-bit words they came from.
__attribute__((target("avx2"))) __m256i join(__m256i even, __m256i odd) {
    return _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
}

__attribute__((target("avx2"))) __m256i load_words(const uint32_t (&w)[kWideStates]) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(w));
}

__attribute__((target("avx2"))) uint32_t lcg_states_wide(uint32_t &state, uint8_t *out, uint32_t n) {
    const __m256i mul = load_words(kJumps.l_mul);
    const __m256i add = load_words(kJumps.l_add);
    const __m256i bytes = state_bytes<kLFirstByte>();
    uint32_t s = state;
    uint32_t at = 0;
    for (; n - at >= kWideRoom; at += kWideBytes) {
        const __m256i states = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(s)), mul), add);
        store_states(out + at, _mm256_shuffle_epi8(states, bytes));
        s = kJumps.l_mul[kWideStates - 1] * s + kJumps.l_add[kWideStates - 1];
    }
    state = s;
    return at;
}

// P leaves the multiplicative group modulo 2^31 - 1 whenever pm_next keeps a
// negative difference (about one step in a hundred), and from a state
// outside it the jump is wrong. So each round also takes pm_next itself of
// the eight states before the ones it jumped to, and keeps the jumped states
// up to the first that differs; the chain then takes that step and those
// after it until the state is back in 1 .. 2^31 - 2.
__attribute__((target("avx2"))) uint32_t pm_states_wide(uint32_t &state, uint8_t *out, uint32_t n) {
    const __m256i powers = load_words(kJumps.p_mul);
    const __m256i odd_powers = _mm256_srli_epi64(powers, 32);
    const __m256i modulus = _mm256_set1_epi32(static_cast<int>(kPmModulus));
    const __m256i modulus_wide = _mm256_set1_epi64x(kPmModulus);
    const __m256i reciprocal = _mm256_set1_epi64x(static_cast<long long>(kPmReciprocal48));
    const __m256i multiplier = _mm256_set1_epi32(static_cast<int>(kPmMultiplier));
    const __m256i one_back = _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6);
    const __m256i bytes = state_bytes<kPFirstByte>();
    const auto reduce = [modulus_wide](__m256i p) __attribute__((target("avx2"))) {
        return _mm256_add_epi64(_mm256_and_si256(p, modulus_wide), _mm256_srli_epi64(p, 31));
    };
    uint32_t s = state;
    uint32_t at = 0;
    while (n - at >= kWideRoom) {
        if (s - 1u >= kPmModulus - 1u) {
            s = pm_next(s);
            store_le32(out + at, s >> (8 * kPFirstByte));
            at += kBytesPerState;
            continue;
        }
        const __m256i start = _mm256_set1_epi32(static_cast<int>(s));
        __m256i states = join(reduce(_mm256_mul_epu32(start, powers)), reduce(_mm256_mul_epu32(start, odd_powers)));
        states = _mm256_min_epu32(states, _mm256_sub_epi32(states, modulus));

        // pm_next of each state before: from a state in the group, its
        // difference is never zero, so no zero is replaced here.
        const __m256i before = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(states, one_back), start, 0x01);
        const __m256i hi = join(_mm256_srli_epi64(_mm256_mul_epu32(before, reciprocal), 48),
                                _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(before, 32), reciprocal), 48));
        const __m256i chained =
            _mm256_sub_epi32(_mm256_mullo_epi32(before, multiplier), _mm256_sub_epi32(_mm256_slli_epi32(hi, 31), hi));
        const auto agree = static_cast<unsigned>(
            _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(chained, states))));

        store_states(out + at, _mm256_shuffle_epi8(states, bytes));
        if (agree == (1u << kWideStates) - 1) {
            at += kWideBytes;
            s = pm_times(s, kJumps.p_mul[kWideStates - 1]);
            continue;
        }
        const auto kept = static_cast<uint32_t>(std::countr_one(agree));
        at += kept * kBytesPerState;
        if (kept > 0) s = pm_times(s, kJumps.p_mul[kept - 1]);
        s = pm_next(s);
        store_le32(out + at, s >> (8 * kPFirstByte));
        at += kBytesPerState;
    }
    state = s;
    return at;
}

// Each of n bytes replaced by its entry in a table of 256, 64 bytes at a
// time: the byte's low seven bits choose within each half of the table, its
// top bit between the halves.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void through_table_wide(const uint8_t *table, uint8_t *bytes,
                                                                              uint32_t n) {
    const __m512i low_first = _mm512_loadu_si512(table);
    const __m512i low_second = _mm512_loadu_si512(table + 64);
    const __m512i high_first = _mm512_loadu_si512(table + 128);
    const __m512i high_second = _mm512_loadu_si512(table + 192);
    for (uint32_t i = 0; i < n; i += 64) {
        const __mmask64 in = n - i >= 64 ? ~__mmask64{0} : (__mmask64{1} << (n - i)) - 1;
        const __m512i b = _mm512_maskz_loadu_epi8(in, bytes + i);
        const __m512i low = _mm512_permutex2var_epi8(low_first, b, low_second);
        const __m512i high = _mm512_permutex2var_epi8(high_first, b, high_second);
        _mm512_mask_storeu_epi8(bytes + i, in, _mm512_mask_blend_epi8(_mm512_movepi8_mask(b), low, high));
    }
}

uint32_t lcg_states(uint32_t &state, uint8_t *out, uint32_t n) {
    return wide_vectors() ? lcg_states_wide(state, out, n) : 0;
}

uint32_t pm_states(uint32_t &state, uint8_t *out, uint32_t n) {
    return wide_vectors() ? pm_states_wide(state, out, n) : 0;
}

#else

uint32_t lcg_states(uint32_t &, uint8_t *, uint32_t) { return 0; }
uint32_t pm_states(uint32_t &, uint8_t *, uint32_t) { return 0; }

#endif

void through_table(const uint8_t *table, uint8_t *bytes, uint32_t n) {
#if defined(TSN_WIDE_VECTORS)
    if (byte_permutations()) {
        through_table_wide(table, bytes, n);
        return;
    }
#endif
    for (uint32_t i = 0; i < n; ++i) bytes[i] = table[bytes[i]];
}

// One generator drawn from in a batch: its state is kept in registers and
// written back when the batch ends.
template <uint32_t (*Next)(uint32_t), int First, uint32_t (*States)(uint32_t &, uint8_t *, uint32_t)>
class Batch {
public:
    explicit Batch(ByteGenerator &g) : m_generator(g), m_state(g.state), m_position(g.position) {}
    ~Batch() {
        m_generator.state = m_state;
        m_generator.position = m_position;
    }
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    // The bytes the current state has left, n at most; returns their number.
    uint32_t finishState(uint8_t *out, uint32_t n) {
        uint32_t k = 0;
        for (; k < n && m_position != kEnd; ++k) out[k] = static_cast<uint8_t>(m_state >> (8 * m_position++));
        return k;
    }

    // Whole states, many at once where the processor allows: only once the
    // current state is used up. Returns the number of bytes drawn.
    uint32_t wholeStates(uint8_t *out, uint32_t n) { return States(m_state, out, n); }

    // The three bytes of a whole new state, as the low bytes of a word.
    uint32_t wholeWord() {
        m_state = Next(m_state);
        return m_state >> (8 * First);
    }

    // A whole new state, stored as one word whose fourth byte belongs to the
    // next: only while more bytes follow.
    void wholeState(uint8_t *out) { store_le32(out, wholeWord()); }

    // The first n bytes (1 to 3) of a new state.
    void newState(uint8_t *out, uint32_t n) {
        m_state = Next(m_state);
        m_position = First;
        finishState(out, n);
    }

private:
    static constexpr int kEnd = First + kBytesPerState;

    ByteGenerator &m_generator;
    uint32_t m_state;
    int m_position;
};

using LBatch = Batch<lcg_next, kLFirstByte, lcg_states>;
using PBatch = Batch<pm_next, kPFirstByte, pm_states>;

template <typename B>
void draw_bytes(B &batch, uint8_t *out, uint32_t n) {
    const uint32_t k = batch.finishState(out, n);
    out += k;
    n -= k;
    const uint32_t w = batch.wholeStates(out, n);
    out += w;
    n -= w;
    for (; n > kBytesPerState; n -= kBytesPerState, out += kBytesPerState) batch.wholeState(out);
    if (n > 0) batch.newState(out, n);
}

}  // namespace

void lcg_bytes_through(const uint8_t *table, uint8_t *out, uint32_t n) {
    LBatch l(g_engine.l_gen);
    const uint32_t first = l.finishState(out, n);
    uint32_t at = first + l.wholeStates(out + first, n - first);
    through_table(table, out, at);
    for (; n - at >= kBytesPerState; at += kBytesPerState) {
        const uint32_t w = l.wholeWord();
        out[at] = table[w & 0xFFu];
        out[at + 1] = table[(w >> 8) & 0xFFu];
        out[at + 2] = table[(w >> 16) & 0xFFu];
    }
    if (at < n) {
        l.newState(out + at, n - at);
        for (; at < n; ++at) out[at] = table[out[at]];
    }
}

void pm_bytes(uint8_t *out, uint32_t n) {
    PBatch p(g_engine.p_gen);
    draw_bytes(p, out, n);
}

void lcg_pm_bytes(uint8_t *l_out, uint8_t *p_out, uint32_t n) {
    LBatch l(g_engine.l_gen);
    PBatch p(g_engine.p_gen);
    uint32_t at_l = l.finishState(l_out, n);
    uint32_t at_p = p.finishState(p_out, n);
    at_l += l.wholeStates(l_out + at_l, n - at_l);
    at_p += p.wholeStates(p_out + at_p, n - at_p);
    // Whole states side by side while more bytes follow in both, counted
    // first so that the loop tests one counter.
    const uint32_t left = n - std::max(at_l, at_p);
    const uint32_t together = left == 0 ? 0 : (left - 1) / kBytesPerState;
    for (uint32_t k = 0; k < together; ++k, at_l += kBytesPerState, at_p += kBytesPerState) {
        l.wholeState(l_out + at_l);
        p.wholeState(p_out + at_p);
    }
    draw_bytes(l, l_out + at_l, n - at_l);
    draw_bytes(p, p_out + at_p, n - at_p);
}

namespace {

uint32_t crand_next(uint32_t s) { return s * 214013u + 2531011u; }
int crand_value(uint32_t s) { return static_cast<int>((s >> 16) & 32767u); }

}  // namespace

int crand() {
    t_crand_state = crand_next(t_crand_state);
    return crand_value(t_crand_state);
}

void crand_bytes(uint8_t *out, uint32_t n, int shift) {
    uint32_t s = t_crand_state;
    for (uint32_t i = 0; i < n; ++i) {
        s = crand_next(s);
        out[i] = static_cast<uint8_t>(crand_value(s) >> shift);
    }
    t_crand_state = s;
}

void crand_seed(uint32_t seed) { t_crand_state = seed; }

void load_key(const uint8_t *key, uint32_t salt) {
    EngineState &e = g_engine;
    std::memcpy(e.key_block, key, kKeySize);
    md5(e.key_block, kKeySize, e.key_digest);
    const uint32_t d0 = le_word(e.key_digest);
    const uint32_t d1 = le_word(e.key_digest + 4);
    const uint32_t d2 = le_word(e.key_digest + 8);
    const uint32_t d3 = le_word(e.key_digest + 12);

    e.l_gen.state = d0 + d2;
    e.l_gen.position = 4;

    const uint32_t k0 = e.key_block[0], k1 = e.key_block[1], k2 = e.key_block[2];
    uint32_t s = d1 + d3;
    if (s == 0) {
        s = k0 * k1 * k2;
    } else if (s > 2147483646u) {
        s = s / ((k0 % 4) + 3);
    }
    e.p_gen.state = s;
    e.p_gen.position = 3;

    const int a = pm_byte() % 32;
    const int b = lcg_byte() % 32;
    for (int i = 0; i < a + b + 16; ++i) {
        lcg_byte();
        pm_byte();
    }

    build_alphabet(e.key_digest);
    e.key_loaded = 1;

    if (salt != 0) {
        const uint32_t p = pm_byte() | 1u;
        const uint32_t l = lcg_byte() | 1u;
        crand_seed(p * l + 3u * salt + 12420u);
        const int ca = pm_byte() % 64;
        const int cb = lcg_byte() % 64;
        for (int i = 0; i < ca + cb; ++i) crand();
    }
}

void forget_key() {
    wipe(g_engine.key_block, kKeySize);
    g_engine.key_loaded = 0;
}

}  // namespace tsn
