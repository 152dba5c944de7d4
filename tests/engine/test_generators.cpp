// Work storage, key loading and the three number generators. The expected
// numbers were worked out by hand from the generator definitions, so these
// tests pin the arithmetic rather than repeat it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "state.h"
#include "tsn.h"

namespace {

using tsn::g_engine;

bool allZero(const void *p, std::size_t n) {
    const auto *b = static_cast<const uint8_t *>(p);
    for (std::size_t i = 0; i < n; ++i) {
        if (b[i] != 0) return false;
    }
    return true;
}

void expectStorageZeroFilled() {
    ASSERT_NE(g_engine.block_buf, nullptr);
    ASSERT_NE(g_engine.scratch_buf, nullptr);
    ASSERT_NE(g_engine.mask_buf, nullptr);
    ASSERT_NE(g_engine.slot_code, nullptr);
    ASSERT_NE(g_engine.slot_prefix, nullptr);
    ASSERT_NE(g_engine.slot_suffix, nullptr);
    EXPECT_TRUE(allZero(g_engine.block_buf, tsn::kWorkBufferSize));
    EXPECT_TRUE(allZero(g_engine.scratch_buf, tsn::kWorkBufferSize));
    EXPECT_TRUE(allZero(g_engine.mask_buf, tsn::kWorkBufferSize));
    EXPECT_TRUE(allZero(g_engine.slot_code, tsn::kEncodeSlotCount * sizeof(int32_t)));
    EXPECT_TRUE(allZero(g_engine.slot_prefix, tsn::kSlotCount * sizeof(uint32_t)));
    EXPECT_TRUE(allZero(g_engine.slot_suffix, tsn::kSlotCount));
}

void dirtyStorage() {
    std::memset(g_engine.block_buf, 0x5A, tsn::kWorkBufferSize);
    std::memset(g_engine.scratch_buf, 0x5A, tsn::kWorkBufferSize);
    std::memset(g_engine.mask_buf, 0x5A, tsn::kWorkBufferSize);
    std::memset(g_engine.slot_code, 0x5A, tsn::kEncodeSlotCount * sizeof(int32_t));
    std::memset(g_engine.slot_prefix, 0x5A, tsn::kSlotCount * sizeof(uint32_t));
    std::memset(g_engine.slot_suffix, 0x5A, tsn::kSlotCount);
}

// Leaves the storage as the test found it, so that the order in which tests
// run never matters.
class WorkStorage : public ::testing::Test {
protected:
    void SetUp() override { m_wasAllocated = g_engine.allocated != 0; }
    void TearDown() override {
        if (m_wasAllocated) {
            ASSERT_EQ(alb(), 1);
        } else {
            dalb();
        }
    }

private:
    bool m_wasAllocated = false;
};

TEST_F(WorkStorage, AlbGivesZeroFilledStorageEveryTime) {
    ASSERT_EQ(alb(), 1);
    EXPECT_EQ(g_engine.allocated, 1);
    expectStorageZeroFilled();

    dirtyStorage();
    ASSERT_EQ(alb(), 1);  // a second alb without dalb starts afresh
    expectStorageZeroFilled();

    dirtyStorage();
    dalb();
    ASSERT_EQ(alb(), 1);
    expectStorageZeroFilled();
}

TEST_F(WorkStorage, DalbReleasesOnceAndIsHarmlessWithoutAlb) {
    ASSERT_EQ(alb(), 1);
    dalb();
    EXPECT_EQ(g_engine.allocated, 0);
    EXPECT_EQ(g_engine.block_buf, nullptr);
    EXPECT_EQ(g_engine.slot_code, nullptr);
    dalb();
    dalb();
    EXPECT_EQ(g_engine.allocated, 0);
    EXPECT_EQ(g_engine.block_buf, nullptr);
}

// The P generator steps when its position reaches 3 and then gives bytes 0,
// 1 and 2 of the new state.
TEST(Generators, PStepsAndGivesItsLowThreeBytes) {
    const struct {
        uint32_t state;
        uint32_t next;
        const char *why;
    } cases[] = {
        {1u, 16807u, "the plain multiplication"},
        {123456789u, 469049721u, "an ordinary state"},
        {0u, 2147483647u, "a zero result is replaced"},
        {2147483647u, 2147483647u, "the modulus itself maps to zero, replaced"},
        {4294967294u, 2147483647u, "an unsigned state above the modulus that maps to zero"},
        {12777300u, 4294683696u, "a negative difference stays as its unsigned pattern"},
        {4294683696u, 1676019355u, "that pattern is divided as an unsigned number next"},
        {4294961621u, 2052137536u, "the last state of the highest quotient but one"},
        {4294961622u, 4199637992u, "the first state of the highest quotient"},
        {4294967295u, 16807u, "the highest state"},
    };
    for (const auto &c : cases) {
        g_engine.p_gen = {c.state, 3};
        EXPECT_EQ(tsn::pm_byte(), static_cast<uint8_t>(c.next)) << c.why;
        EXPECT_EQ(g_engine.p_gen.state, c.next) << c.why;
        EXPECT_EQ(tsn::pm_byte(), static_cast<uint8_t>(c.next >> 8)) << c.why;
        EXPECT_EQ(tsn::pm_byte(), static_cast<uint8_t>(c.next >> 16)) << c.why;
        EXPECT_EQ(g_engine.p_gen.state, c.next) << "byte 3 is never given: " << c.why;
    }
    g_engine.p_gen = {12777300u, 3};
    tsn::pm_byte();
    tsn::pm_byte();
    tsn::pm_byte();
    tsn::pm_byte();
    EXPECT_EQ(g_engine.p_gen.state, 1676019355u) << "two steps in a row";
}

// The L generator steps when its position reaches 4 and then gives bytes 1,
// 2 and 3 of the new state.
TEST(Generators, LStepsAndGivesItsHighThreeBytes) {
    const struct {
        uint32_t state;
        uint32_t next;
    } cases[] = {
        {0u, 0x004AAA10u},
        {1u, 0x004E7299u},
        {0xDEADBEEFu, 0x253D8FF7u},
    };
    for (const auto &c : cases) {
        g_engine.l_gen = {c.state, 4};
        EXPECT_EQ(tsn::lcg_byte(), static_cast<uint8_t>(c.next >> 8));
        EXPECT_EQ(g_engine.l_gen.state, c.next);
        EXPECT_EQ(tsn::lcg_byte(), static_cast<uint8_t>(c.next >> 16));
        EXPECT_EQ(tsn::lcg_byte(), static_cast<uint8_t>(c.next >> 24));
        EXPECT_EQ(g_engine.l_gen.state, c.next);
        tsn::lcg_byte();
        EXPECT_EQ(g_engine.l_gen.state, c.next * 247945u + 4893200u);
    }
}

struct GeneratorPair {
    tsn::ByteGenerator l;
    tsn::ByteGenerator p;
};

// The batches take whole states where they can, many at a time in long
// draws, and single bytes at either end; from every position within a state,
// for counts that end at every position and around a round of many states,
// and from states in and out of P's range 1 .. 2^31 - 2 (P leaves it about
// once in a hundred steps, so the longest draws leave it many times), they
// must give the bytes and leave the generators as single draws do.
TEST(Generators, BatchesDrawAsSingleDrawsDo) {
    uint8_t table[256];
    for (int b = 0; b < 256; ++b) table[b] = static_cast<uint8_t>(b * 7 + 3);
    const struct {
        uint32_t l;
        uint32_t p;
    } seeds[] = {
        {123456789u, 987654321u},
        {0u, 0u},                    // P: zero is replaced by the modulus
        {0xFFFFFFFFu, 2147483647u},  // P: the modulus stays where it is
        {1u, 1u},
        {0xDEADBEEFu, 2147483646u},  // P: the last state in range
        {42u, 12777300u},            // P: its next step leaves the range
        {7u, 4294683696u},           // P: out of range, as that step leaves it
        {99u, 4294967295u},
    };
    for (const auto &seed : seeds) {
    for (int skip = 0; skip < 3; ++skip) {
        for (uint32_t n : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 27u, 28u, 29u, 30u, 31u, 32u, 52u, 55u, 200u, 400u, 10240u}) {
            const auto start = [skip, seed] {
                g_engine.l_gen = {seed.l, 4};
                g_engine.p_gen = {seed.p, 3};
                for (int i = 0; i < skip; ++i) tsn::lcg_byte();
                for (int i = 0; i < 2 - skip; ++i) tsn::pm_byte();
            };
            start();
            std::vector<uint8_t> l(n), p(n), mapped(n);
            for (uint32_t i = 0; i < n; ++i) {
                l[i] = tsn::lcg_byte();
                p[i] = tsn::pm_byte();
                mapped[i] = table[l[i]];
            }
            const GeneratorPair single{g_engine.l_gen, g_engine.p_gen};
            const std::string at = "seeds " + std::to_string(seed.l) + " " + std::to_string(seed.p) + ", skip " +
                                   std::to_string(skip) + ", n " + std::to_string(n);

            start();
            std::vector<uint8_t> lBatch(n), pBatch(n);
            tsn::lcg_pm_bytes(lBatch.data(), pBatch.data(), n);
            EXPECT_EQ(lBatch, l) << at;
            EXPECT_EQ(pBatch, p) << at;
            EXPECT_EQ(g_engine.l_gen.state, single.l.state) << at;
            EXPECT_EQ(g_engine.l_gen.position, single.l.position) << at;
            EXPECT_EQ(g_engine.p_gen.state, single.p.state) << at;
            EXPECT_EQ(g_engine.p_gen.position, single.p.position) << at;

            start();
            std::vector<uint8_t> pAlone(n);
            tsn::pm_bytes(pAlone.data(), n);
            EXPECT_EQ(pAlone, p) << at;
            EXPECT_EQ(g_engine.p_gen.state, single.p.state) << at;
            EXPECT_EQ(g_engine.p_gen.position, single.p.position) << at;

            start();
            std::vector<uint8_t> through(n);
            tsn::lcg_bytes_through(table, through.data(), n);
            EXPECT_EQ(through, mapped) << at;
            EXPECT_EQ(g_engine.l_gen.state, single.l.state) << at;
            EXPECT_EQ(g_engine.l_gen.position, single.l.position) << at;
        }
    }
    }
}

// The warm-up that follows the seeding, run from the given seeds.
GeneratorPair warmedUp(uint32_t lSeed, uint32_t pSeed) {
    g_engine.l_gen = {lSeed, 4};
    g_engine.p_gen = {pSeed, 3};
    const int a = tsn::pm_byte() % 32;
    const int b = tsn::lcg_byte() % 32;
    for (int i = 0; i < a + b + 16; ++i) {
        tsn::lcg_byte();
        tsn::pm_byte();
    }
    return {g_engine.l_gen, g_engine.p_gen};
}

std::array<uint8_t, tsn::kKeySize> testKey(char first) {
    static const char kBase[] = "Tessaline test key, long enough for sixty-four bytes of key data";
    static_assert(sizeof kBase == tsn::kKeySize + 1);
    std::array<uint8_t, tsn::kKeySize> key{};
    std::memcpy(key.data(), kBase, tsn::kKeySize);
    key[0] = static_cast<uint8_t>(first);
    return key;
}

std::array<uint8_t, tsn::kKeySize> keyFromBytes(const char (&bytes)[tsn::kKeySize + 1]) {
    std::array<uint8_t, tsn::kKeySize> key{};
    std::memcpy(key.data(), bytes, tsn::kKeySize);
    return key;
}

// Found by searching the last eight bytes: its digest words D1 and D3 add up
// to 2^32, so P must be seeded from the first three key bytes.
const char kZeroSumKey[] =
    "Tessaline zero-sum key search .........................."
    "\x01\x00\x00\x00\x89\xce\xd2\x86";

// The seeds below come from the MD5 of each key: L = D0 + D2, and P = D1 + D3
// unless that is 0 (then k0 * k1 * k2) or above 2147483646 (then divided by
// (k0 mod 4) + 3).
TEST(Generators, KeySeedsLAndPFromItsDigest) {
    const struct {
        std::array<uint8_t, tsn::kKeySize> key;
        uint32_t lSeed;
        uint32_t pSeed;
        const char *why;
    } cases[] = {
        {testKey('#'), 1424221244u, 1795215781u, "D1 + D3 in range is the seed"},
        {testKey('$'), 120821829u, 960183594u, "2880550783 / 3, k0 mod 4 = 0"},
        {testKey('!'), 3870926406u, 881133342u, "3524533368 / 4, k0 mod 4 = 1"},
        {testKey('"'), 696084791u, 586712347u, "2933561737 / 5, k0 mod 4 = 2"},
        {testKey('+'), 2238931801u, 539213627u, "3235281767 / 6, k0 mod 4 = 3"},
        {{}, 2131774249u, 879090947u, "the all-zero key"},
        {keyFromBytes(kZeroSumKey), 197510502u, 84u * 101u * 115u, "D1 + D3 = 0: 'T' * 'e' * 's'"},
    };
    for (const auto &c : cases) {
        tsn::load_key(c.key.data(), 0);
        const GeneratorPair loaded{g_engine.l_gen, g_engine.p_gen};
        const GeneratorPair expected = warmedUp(c.lSeed, c.pSeed);
        EXPECT_EQ(loaded.l.state, expected.l.state) << c.why;
        EXPECT_EQ(loaded.l.position, expected.l.position) << c.why;
        EXPECT_EQ(loaded.p.state, expected.p.state) << c.why;
        EXPECT_EQ(loaded.p.position, expected.p.position) << c.why;
    }
}

std::vector<int> crandValues(int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(tsn::crand());
    return v;
}

TEST(Crand, StartsAtOneInEveryThreadAndFollowsItsSeed) {
    const std::vector<int> fromOne{41, 18467, 6334, 26500, 19169};
    std::vector<int> inThread;
    tsn::crand_seed(777);  // this thread's state must not leak into another
    std::thread([&] { inThread = crandValues(5); }).join();
    EXPECT_EQ(inThread, fromOne);

    tsn::crand_seed(1);
    EXPECT_EQ(crandValues(5), fromOne);

    // The batch of the headers' filler: the same draws, shifted, and the
    // sequence goes on from where the batch left it.
    tsn::crand_seed(1);
    uint8_t filler[4];
    tsn::crand_bytes(filler, 4, 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(filler[i], static_cast<uint8_t>(fromOne[static_cast<std::size_t>(i)] >> 3));
    EXPECT_EQ(tsn::crand(), fromOne[4]);
}

TEST(Crand, OnlyASaltedKeyReseedsIt) {
    const auto key = testKey('#');
    tsn::crand_seed(4242);
    const std::vector<int> untouched = crandValues(8);

    tsn::crand_seed(4242);
    oi(key.data(), 1, 0);
    EXPECT_EQ(crandValues(8), untouched) << "salt 0 leaves crand alone";

    oi(key.data(), 1, 1234);
    const std::vector<int> salted = crandValues(8);
    tsn::crand_seed(99);
    oi(key.data(), 0, 1234);
    EXPECT_EQ(crandValues(8), salted) << "same key and salt, same sequence";

    oi(key.data(), 1, 1235);
    EXPECT_NE(crandValues(8), salted) << "another salt";
    const auto other = testKey('$');
    oi(other.data(), 1, 1234);
    EXPECT_NE(crandValues(8), salted) << "another key";
}

}  // namespace
