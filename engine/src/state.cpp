#include "state.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "codec.h"
#include "md5.h"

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

// One generator drawn from in a batch: its state is kept in registers and
// written back when the batch ends.
template <uint32_t (*Next)(uint32_t), int First>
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

using LBatch = Batch<lcg_next, kLFirstByte>;
using PBatch = Batch<pm_next, kPFirstByte>;

template <typename B>
void draw_bytes(B &batch, uint8_t *out, uint32_t n) {
    const uint32_t k = batch.finishState(out, n);
    out += k;
    n -= k;
    for (; n > kBytesPerState; n -= kBytesPerState, out += kBytesPerState) batch.wholeState(out);
    if (n > 0) batch.newState(out, n);
}

}  // namespace

void lcg_bytes_through(const uint8_t *table, uint8_t *out, uint32_t n) {
    LBatch l(g_engine.l_gen);
    const uint32_t first = l.finishState(out, n);
    for (uint32_t i = 0; i < first; ++i) out[i] = table[out[i]];
    uint32_t at = first;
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
