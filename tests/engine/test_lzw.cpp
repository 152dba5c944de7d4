#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "lzw.h"
#include "state.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Lzw : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tsn::allocate_storage()); }
    void TearDown() override { tsn::release_storage(); }

    static void load(const Bytes &data) {
        ASSERT_LE(data.size(), tsn::kWorkBufferSize);
        std::memcpy(tsn::g_engine.block_buf, data.data(), data.size());
    }
    static Bytes block(std::size_t n) {
        return Bytes(tsn::g_engine.block_buf, tsn::g_engine.block_buf + n);
    }
};

// A stream as the encoder lays it out: codes packed most significant bit
// first, bits short of a whole byte dropped, then rotated left by a third.
Bytes packStream(const std::vector<uint32_t> &codes, int width) {
    Bytes out;
    uint64_t bits = 0;
    int count = 0;
    for (uint32_t code : codes) {
        bits = (bits << width) | code;
        count += width;
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(bits >> (count - 8)));
            count -= 8;
        }
    }
    std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(out.size() / 3), out.end());
    return out;
}

uint32_t endCode(int width) { return (1u << width) - 1; }

Bytes randomBytes(std::size_t n, unsigned alphabet, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto &x : b) x = static_cast<uint8_t>(rng() % alphabet);
    return b;
}

Bytes prose(std::size_t n) {
    static const char *const kWords[] = {
        "the",   "quiet", "harbour", "keeps", "its",  "boats",  "until", "morning",
        "when",  "every", "sailor",  "reads", "a",    "letter", "from",  "home",
        "while", "gulls", "circle",  "over",  "grey", "water",  "and",   "wind"};
    std::mt19937 rng(7);
    std::string s;
    while (s.size() < n) {
        s += kWords[rng() % std::size(kWords)];
        s += (rng() % 9 == 0) ? ". " : " ";
    }
    return Bytes(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

// Every adjacent pair of bytes differs: runs of 256 steps of an odd stride
// visit each (x, x + stride) pair once, and the stride tells the runs apart.
Bytes noRepeatedPairs(std::size_t n) {
    Bytes b;
    for (unsigned stride = 1; b.size() < n; stride += 2) {
        for (unsigned i = 0; i < 256 && b.size() < n; ++i) b.push_back(static_cast<uint8_t>(i * stride));
    }
    return b;
}

TEST_F(Lzw, OneByteBlockStaysUncompressed) {
    for (int width = tsn::kMinCodeWidth; width <= tsn::kMaxCodeWidth; ++width) {
        load({0x41});
        int flag = -1;
        EXPECT_EQ(tsn::compress_block(1, width, flag), 1u);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(block(1), Bytes{0x41});
    }
}

TEST_F(Lzw, IdenticalBytesShrinkToAFewHundredAtEveryWidth) {
    const Bytes data(tsn::kMaxBlockBody, 'x');
    for (int width = tsn::kMinCodeWidth; width <= tsn::kMaxCodeWidth; ++width) {
        load(data);
        int flag = 0;
        const uint32_t n = tsn::compress_block(tsn::kMaxBlockBody, width, flag);
        EXPECT_EQ(flag, 1);
        EXPECT_LT(n, 400u) << "width " << width;
        const tsn::DecompressResult r = tsn::decompress_block(n, width);
        EXPECT_EQ(r.error, tsn::kLzwOk);
        EXPECT_EQ(block(r.length), data);
    }
}

TEST_F(Lzw, DataWithoutRepeatedPairsIsLeftAlone) {
    const Bytes data = noRepeatedPairs(tsn::kMaxBlockBody);
    for (int width = tsn::kMinCodeWidth; width <= tsn::kMaxCodeWidth; ++width) {
        load(data);
        int flag = 1;
        EXPECT_EQ(tsn::compress_block(tsn::kMaxBlockBody, width, flag), tsn::kMaxBlockBody);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(block(data.size()), data);
    }
}

TEST_F(Lzw, WidthOutsideTheRangeChangesNothing) {
    const Bytes data(100, 'q');
    for (int width : {0, 9, 13}) {
        load(data);
        int flag = 7;
        EXPECT_EQ(tsn::compress_block(100, width, flag), 0u) << "width " << width;
        EXPECT_EQ(flag, 7);
        EXPECT_EQ(block(100), data);
    }
}

// Each kind of data at every width and at the sizes that matter: the block
// either comes back exactly or is left alone, and a compressed stream is never
// longer than its block.
TEST_F(Lzw, RoundTripsAtEveryWidth) {
    const struct {
        const char *name;
        Bytes data;
    } cases[] = {
        {"prose", prose(tsn::kMaxBlockBody)},
        {"four letters", randomBytes(tsn::kMaxBlockBody, 4, 1)},
        {"sixty letters", randomBytes(tsn::kMaxBlockBody, 60, 2)},
        {"zeros", Bytes(tsn::kMaxBlockBody, 0)},
        {"random", randomBytes(tsn::kMaxBlockBody, 256, 3)},
    };
    for (const auto &c : cases) {
        for (std::size_t len : {std::size_t{2}, std::size_t{40}, std::size_t{6152}, c.data.size()}) {
            const Bytes data(c.data.begin(), c.data.begin() + static_cast<std::ptrdiff_t>(len));
            for (int width = tsn::kMinCodeWidth; width <= tsn::kMaxCodeWidth; ++width) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << len << " bytes, width " << width);
                load(data);
                int flag = -1;
                const uint32_t n = tsn::compress_block(static_cast<uint32_t>(len), width, flag);
                ASSERT_LE(n, len);
                if (flag == 0) {
                    EXPECT_EQ(n, len);
                    EXPECT_EQ(block(len), data);
                    continue;
                }
                ASSERT_EQ(flag, 1);
                const tsn::DecompressResult r = tsn::decompress_block(n, width);
                EXPECT_EQ(r.error, tsn::kLzwOk);
                EXPECT_EQ(block(r.length), data);
            }
        }
    }
}

// A run of one byte followed by random bytes: the stream grows faster than the
// block, so at some length compression stops paying. Around that length the
// last codes decide, and the stream must never outgrow its block, or the
// largest blocks could not be carried.
TEST_F(Lzw, StreamNeverOutgrowsTheBlockAtBreakEven) {
    Bytes source = randomBytes(tsn::kMaxBlockBody, 256, 5);
    std::fill_n(source.begin(), 2000, 'x');
    for (int width = tsn::kMinCodeWidth; width <= tsn::kMaxCodeWidth; ++width) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        auto compressAt = [&](uint32_t len, int &flag) {
            load(source);
            return tsn::compress_block(len, width, flag);
        };
        // The last length at which the stream is still taken.
        uint32_t lo = 2000;
        uint32_t hi = tsn::kMaxBlockBody + 1;
        while (hi - lo > 1) {
            const uint32_t mid = (lo + hi) / 2;
            int flag = 0;
            compressAt(mid, flag);
            (flag == 1 ? lo : hi) = mid;
        }
        ASSERT_LT(lo, tsn::kMaxBlockBody) << "no break-even inside a block";
        uint32_t tightest = UINT32_MAX;
        for (uint32_t len = lo - 40; len <= std::min(lo + 40, tsn::kMaxBlockBody); ++len) {
            int flag = 0;
            const uint32_t n = compressAt(len, flag);
            ASSERT_LE(n, len) << "at " << len;
            if (flag == 1) tightest = std::min(tightest, len - n);
        }
        // The sweep really reached the edge.
        EXPECT_LE(tightest, 8u);
    }
}

TEST_F(Lzw, DictionaryStaysFixedOnceFull) {
    // Four letters at random fill the 767 codes of width 10 a few thousand
    // bytes in; the rest of the block is coded with the full dictionary.
    const Bytes data = randomBytes(tsn::kMaxBlockBody, 4, 11);
    for (int width : {10, 11}) {
        load(data);
        int flag = 0;
        const uint32_t n = tsn::compress_block(tsn::kMaxBlockBody, width, flag);
        ASSERT_EQ(flag, 1);
        // More codes were written than the dictionary can hold.
        ASSERT_GT(n * 8 / static_cast<uint32_t>(width), (1u << width) - 256u + 2u);
        const tsn::DecompressResult r = tsn::decompress_block(n, width);
        EXPECT_EQ(r.error, tsn::kLzwOk);
        EXPECT_EQ(block(r.length), data);
    }
}

// Hand-made streams pin the decoder: the code defined by its own step, a
// missing end code, and the two limits.
TEST_F(Lzw, CodeDefinedByItsOwnStepIsThePreviousStringPlusItsFirstByte) {
    // 'a', then 256 before it exists ("aa"), then 257 before it exists ("aaa").
    for (int width = tsn::kMinCodeWidth; width <= tsn::kMaxCodeWidth; ++width) {
        const Bytes stream = packStream({'a', 256, 257, 'b', endCode(width), 0}, width);
        load(stream);
        const tsn::DecompressResult r =
            tsn::decompress_block(static_cast<uint32_t>(stream.size()), width);
        EXPECT_EQ(r.error, tsn::kLzwOk);
        const std::string expected = "aaaaaab";
        EXPECT_EQ(block(r.length), Bytes(expected.begin(), expected.end()));
    }
}

TEST_F(Lzw, StreamWithoutEndCodeIsAnErrorAndNothingBeyondItIsRead) {
    // Width 10, three bytes: 'a', 'b', then a code of which only 4 bits lie
    // inside the stream. Were the bytes behind the stream read, the 0xFF here
    // would complete that code to the end code and hide the damage.
    const int width = 10;
    const Bytes stream = {0x18, 0x46, 0x2F};  // 0001100001 1000100010 1111......
    Bytes withTail = stream;
    std::rotate(withTail.begin(), withTail.begin() + 1, withTail.end());
    withTail.resize(64, 0xFF);
    load(withTail);
    const tsn::DecompressResult r = tsn::decompress_block(3, width);
    EXPECT_EQ(r.error, tsn::kLzwNoEndCode);
    ASSERT_GE(r.length, 2u);
    EXPECT_EQ(block(2), (Bytes{'a', 'b'}));

    // A stream that stops on a code boundary fails the same way.
    const Bytes cut = packStream({'a', 'b', 'c', 'd'}, 12);
    load(cut);
    const tsn::DecompressResult c = tsn::decompress_block(static_cast<uint32_t>(cut.size()), 12);
    EXPECT_EQ(c.error, tsn::kLzwNoEndCode);
    EXPECT_EQ(block(c.length), (Bytes{'a', 'b', 'c', 'd'}));
}

TEST_F(Lzw, OutputBeyondTheBufferStops) {
    // 'a', 256, 257, ... each one byte longer than the last: about 250 codes
    // already give more than 30,720 bytes.
    const int width = 10;
    std::vector<uint32_t> codes = {'a'};
    for (uint32_t c = 256; c < 600; ++c) codes.push_back(c);
    codes.push_back(endCode(width));
    codes.push_back(0);
    const Bytes stream = packStream(codes, width);
    load(stream);
    const tsn::DecompressResult r = tsn::decompress_block(static_cast<uint32_t>(stream.size()), width);
    EXPECT_EQ(r.error, tsn::kLzwOutputFull);
    EXPECT_EQ(r.length, tsn::kWorkBufferSize);
    EXPECT_EQ(block(r.length), Bytes(tsn::kWorkBufferSize, 'a'));
}

TEST_F(Lzw, EndlessExpansionOfAnUndefinedCodeStops) {
    // 600 and 700 are never defined; expanding 700 follows 600's prefix,
    // which a damaged table points back at 600 itself.
    const int width = 10;
    tsn::g_engine.slot_prefix[600] = 600;
    tsn::g_engine.slot_suffix[600] = 'z';
    const Bytes stream = packStream({'a', 600, 700, endCode(width), 0}, width);
    load(stream);
    const tsn::DecompressResult r = tsn::decompress_block(static_cast<uint32_t>(stream.size()), width);
    EXPECT_EQ(r.error, tsn::kLzwStringTooLong);
    EXPECT_EQ(block(r.length), (Bytes{'a', 'a', 'a'}));
}

// The decoder's shortcut for well-formed streams against the plain
// chain-walking decoder: same bytes, same outcome and the same tables left
// behind, from tables that hold what earlier calls might have left there. A
// code beyond the next one is expanded as the one being defined, and becomes
// the next code's prefix: expanding that code reads the stale entry.
struct Decoded {
    tsn::DecompressResult result;
    Bytes output;
    std::vector<uint32_t> prefix;
    Bytes suffix;
};

Decoded decodeWith(tsn::DecompressResult (*decoder)(uint32_t, int), const Bytes &stream, int width) {
    tsn::EngineState &e = tsn::g_engine;
    for (uint32_t i = 0; i < static_cast<uint32_t>(tsn::kSlotCount); ++i) {
        // Above 3000 every entry is its own prefix, an endless chain.
        e.slot_prefix[i] = i >= 3000 ? i : (i * 5 + 3) % 4096;
        e.slot_suffix[i] = static_cast<uint8_t>(i * 7);
    }
    std::memset(e.block_buf, 0xFF, tsn::kWorkBufferSize);
    std::copy(stream.begin(), stream.end(), e.block_buf);
    Decoded d;
    d.result = decoder(static_cast<uint32_t>(stream.size()), width);
    d.output.assign(e.block_buf, e.block_buf + d.result.length);
    d.prefix.assign(e.slot_prefix, e.slot_prefix + tsn::kSlotCount);
    d.suffix.assign(e.slot_suffix, e.slot_suffix + tsn::kSlotCount);
    return d;
}

void expectDecodersAgree(const Bytes &stream, int width) {
    const Decoded fast = decodeWith(tsn::decompress_block, stream, width);
    const Decoded chains = decodeWith(tsn::decompress_block_by_chains, stream, width);
    EXPECT_EQ(fast.result.error, chains.result.error);
    EXPECT_EQ(fast.result.length, chains.result.length);
    EXPECT_TRUE(fast.output == chains.output) << "outputs differ";
    EXPECT_TRUE(fast.prefix == chains.prefix && fast.suffix == chains.suffix) << "tables differ";
}

// 'a' and then 256, 257, ... each defined by its own step: strings of 1, 2,
// 3, ... bytes, n codes in all.
std::vector<uint32_t> growingRun(uint32_t n) {
    std::vector<uint32_t> codes = {'a'};
    for (uint32_t c = 256; codes.size() < n; ++c) codes.push_back(c);
    return codes;
}

std::vector<uint32_t> operator+(std::vector<uint32_t> a, const std::vector<uint32_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Lzw, DecodersAgreeOnHandMadeStreams) {
    const uint32_t E10 = endCode(10);
    const uint32_t E12 = endCode(12);
    // 200 codes give 20,100 bytes; 53 more of the longest string (200 bytes)
    // and one of 20 bytes fill the buffer exactly.
    const std::vector<uint32_t> exactlyFull =
        growingRun(200) + std::vector<uint32_t>(53, 256 + 198) + std::vector<uint32_t>{256 + 18};
    const auto nextCode = static_cast<uint32_t>(256 + exactlyFull.size() - 1);
    const struct {
        const char *name;
        int width;
        std::vector<uint32_t> codes;
    } cases[] = {
        {"code defined by its own step", 10, {'a', 256, 257, 'b', E10, 0}},
        {"undefined code mid-stream", 10, {'t', 'h', 256, 700, 'x', 257, 258, E10, 0}},
        {"undefined code after a self-defined one", 11, {'a', 256, 257, 900, 'q', E10 * 2 + 1, 0}},
        {"code one beyond the next", 10, {'a', 'b', 258, 'c', E10, 0}},
        {"first code beyond a byte", 10, {600, 'a', 256, 257, 'b', E10, 0}},
        {"first code beyond a byte, then bytes", 12, {3000, 'a', 'b', E12, 0}},
        {"undefined code whose chain never ends", 12, {'a', 3500, 257, 'c', E12, 0}},
        {"end code first", 10, {E10, 0}},
        {"no end code", 10, {'a', 'b', 256, 258}},
        {"no end code after an undefined code", 10, {'a', 700, 'b'}},
        {"empty stream", 10, {}},
        {"buffer overflows in a self-defined string", 10, growingRun(400) + std::vector<uint32_t>{E10, 0}},
        {"buffer overflows in an earlier string", 10,
         growingRun(200) + std::vector<uint32_t>(60, 256 + 198) + std::vector<uint32_t>{E10, 0}},
        {"buffer exactly full, then ends", 10, exactlyFull + std::vector<uint32_t>{E10, 0}},
        {"buffer exactly full, then one byte more", 10, exactlyFull + std::vector<uint32_t>{'b', E10, 0}},
        {"buffer exactly full, then a self-defined string", 10, exactlyFull + std::vector<uint32_t>{nextCode, E10, 0}},
        {"buffer overflows after an undefined code", 10,
         growingRun(240) + std::vector<uint32_t>{1000, 400, 401, 402, E10, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectDecodersAgree(packStream(c.codes, c.width), c.width);
    }
}

// Real streams with a byte changed, a bit flipped or their end cut off, as a
// wrong key or a damaged message gives them.
TEST_F(Lzw, DecodersAgreeOnDamagedRealStreams) {
    const Bytes data = prose(tsn::kMaxBlockBody);
    std::mt19937 rng(17);
    for (int width = tsn::kMinCodeWidth; width <= tsn::kMaxCodeWidth; ++width) {
        load(data);
        int flag = 0;
        const uint32_t n = tsn::compress_block(tsn::kMaxBlockBody, width, flag);
        ASSERT_EQ(flag, 1);
        const Bytes stream = block(n);
        expectDecodersAgree(stream, width);
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", round " << round);
            Bytes damaged = stream;
            const std::size_t at = rng() % n;
            switch (round % 3) {
            case 0: damaged[at] = static_cast<uint8_t>(rng()); break;
            case 1: damaged[at] = static_cast<uint8_t>(damaged[at] ^ (1u << (rng() % 8))); break;
            default:
                // Cut before the rotation, so that the codes up to the cut survive.
                std::rotate(damaged.begin(), damaged.end() - static_cast<std::ptrdiff_t>(n / 3), damaged.end());
                damaged.resize(at);
                std::rotate(damaged.begin(), damaged.begin() + static_cast<std::ptrdiff_t>(at / 3), damaged.end());
                break;
            }
            expectDecodersAgree(damaged, width);
        }
    }
}

}  // namespace
