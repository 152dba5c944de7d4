// The test sentence generator: its fixed text for seed 1 and the shape of
// every text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sentences.h"
#include "state.h"
#include "tsn.h"

namespace {

// The generator is given a buffer of this size, and every test checks that it writes nothing past
// its terminator inside it.
constexpr int kBuffer = tsn::kTestSentencesBufferSize;
// Fill byte for the whole buffer before mt runs, so any byte still holding it after the NUL proves
// that nothing was written there.
constexpr char kUnwritten = '\x7F';

// Runs mt for seed and returns the r bytes before its NUL, where r is mt's result. It also checks
// that r is positive, that byte r is the terminator, and that every later byte is untouched; on r
// <= 0 it returns an empty string.
std::string sentences(int32_t seed, int32_t *result = nullptr) {
    std::vector<char> buffer(kBuffer, kUnwritten);
    const int32_t r = mt(seed, buffer.data());
    if (result != nullptr) *result = r;
    EXPECT_GT(r, 0);
    if (r <= 0) return {};
    EXPECT_EQ(buffer[static_cast<std::size_t>(r)], '\0') << "seed " << seed;
    for (std::size_t i = static_cast<std::size_t>(r) + 1; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], kUnwritten) << "seed " << seed << ": written at " << i;
    return {buffer.data(), static_cast<std::size_t>(r)};
}

TEST(TestSentences, SeedOneGivesItsKnownText) {
    int32_t r = 0;
    const std::string text = sentences(1, &r);
    EXPECT_EQ(text,
              "By the way, conniving drinkers usually imitate reckless landlords\r\n"
              "because zealous lawyers and politicians usually frolic with female company\r\n"
              "and tipsy actors usually chase ambitious con artists!!\r\n");
    EXPECT_EQ(r, static_cast<int32_t>(text.size()));
}

// Covers seeds 0 to 2999 and the extremes -1, INT32_MIN, INT32_MAX, 0x7FFF and 0x10000.
TEST(TestSentences, EveryTextIsThreeLinesWithinItsBounds) {
    std::vector<int32_t> seeds;
    for (int32_t s = 0; s < 3000; ++s) seeds.push_back(s);
    for (int32_t s : {-1, INT32_MIN, INT32_MAX, 0x7FFF, 0x10000}) seeds.push_back(s);
    for (int32_t seed : seeds) {
        const std::string text = sentences(seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_GE(text.size(), 112u);
        ASSERT_LE(text.size(), static_cast<std::size_t>(tsn::kMaxTestSentencesLength));
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        int lineEnds = 0;
        // Each CR or LF must start a CRLF pair; i then steps onto the LF so the pair counts once
        // and the NUL check sees the LF.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' || text[i] == '\r') {
                ASSERT_EQ(text.compare(i, 2, "\r\n"), 0) << "a bare line break at " << i;
                ++lineEnds;
                ++i;
            }
            ASSERT_NE(text[i], '\0');
        }
        EXPECT_EQ(lineEnds, 3);
        EXPECT_EQ(text.find("  "), std::string::npos) << "one space between words";
        EXPECT_EQ(text.find(" \r\n"), std::string::npos);
    }
}

// Reseeding crand and running another seed in between must not change the text for 4711.
TEST(TestSentences, TheSeedAloneDecidesTheText) {
    const std::string first = sentences(4711);
    tsn::crand_seed(123);
    sentences(99);
    EXPECT_EQ(sentences(4711), first);
    EXPECT_NE(sentences(4712), first);
}

// After mt with seed 555, the next crand must be the 22nd draw of a sequence seeded with 555, so
// mt leaves the shared crand state 21 draws past that seed.
TEST(TestSentences, LeavesCrandTwentyOneDrawsOn) {
    tsn::crand_seed(555);
    for (int i = 0; i < 21; ++i) tsn::crand();
    const int expected = tsn::crand();
    sentences(555);
    EXPECT_EQ(tsn::crand(), expected);
}

}  // namespace
