// The tolerant search's candidates: which blocks it proposes for mail text
// that the block search cannot use, in which order and within which bounds.
// Deciphering them is the pipeline's, tested with the engine elsewhere.
#include "core/message/BlockFinder.h"
#include "core/message/TolerantSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

// Symbol lines shaped as the encoder writes them, each ended by CR LF.
std::string shapedBlock(std::initializer_list<int> lineLengths, std::uint32_t seed) {
    std::string block;
    std::uint32_t state = seed;
    for (int length : lineLengths) {
        for (int i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            block += strSymbols[(state >> 24) % strSymbols.size()];
        }
        block += "\r\n";
    }
    return block;
}

const std::string &fakeMessage() {
    static const std::string block = shapedBlock({56, 44, 52, 48, 56, 56, 44, 48, 28}, 7);
    return block;
}

std::u16string widened(const std::string &ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string symbolsOf(const std::string &block) {
    std::string s;
    for (const char c : block)
        if (c != '\r' && c != '\n') s += c;
    return s;
}

// Every line of the block with prefix in front.
std::u16string prefixed(const std::string &block, const std::u16string &prefix) {
    std::u16string out;
    std::size_t start = 0;
    for (std::size_t end; (end = block.find("\r\n", start)) != std::string::npos; start = end + 2)
        out += prefix + widened(block.substr(start, end - start)) + u"\r\n";
    return out;
}

std::vector<std::string> candidatesOf(const std::u16string &text) { return TolerantSearch(text).Candidates(); }

TEST(TolerantCandidates, QuotedReplyGivesTheBlockFirstAndExactly) {
    const std::u16string mail =
        u"On Monday, Ann wrote:\r\n> Regards\r\n> " + prefixed(fakeMessage(), u"> > ").substr(2) +
        u"> Tom\r\n>\r\n> Thanks, bye.\r\n";
    const std::vector<std::string> candidates = candidatesOf(mail);
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front(), fakeMessage());
}

// The shapes of every candidate, on a text holding blocks, prose, symbol
// words and glued runs: lines of symbols only, a whole number of groups, at
// least a message's worth, and never the same symbols twice.
TEST(TolerantCandidates, EveryCandidateIsPlausibleAndNew) {
    const std::string other = shapedBlock({48, 48, 52, 56, 44, 56, 52, 20}, 9);
    std::u16string spaced = widened(symbolsOf(fakeMessage()));
    std::replace(spaced.begin(), spaced.end(), u'A', u' ');
    const std::u16string mail = u"Regards\r\nTom\r\n" + widened(fakeMessage()) + u"Talk to you soon.\r\n\r\n" +
                                u"soon." + widened(symbolsOf(other)) + u"Regards\r\n\r\n" + spaced;
    const std::vector<std::string> candidates = candidatesOf(mail);
    ASSERT_GT(candidates.size(), 3u);
    std::vector<std::string> seen;
    for (const std::string &block : candidates) {
        const std::string symbols = symbolsOf(block);
        EXPECT_TRUE(block.ends_with("\r\n"));
        EXPECT_EQ(block.find("\r\n\r\n"), std::string::npos);
        for (const char c : symbols) ASSERT_TRUE(IsMessageSymbol(static_cast<unsigned char>(c)));
        EXPECT_EQ(symbols.size() % 4, 0u);
        EXPECT_GE(static_cast<std::ptrdiff_t>(symbols.size()), kMinMessageSymbols);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), symbols), 0);
        seen.push_back(symbols);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), symbolsOf(fakeMessage())), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), symbolsOf(other)), 1);
}

// Runs of symbols that do not mix as enciphered bytes (words of prose, a
// table of figures) are never offered, however they are laid out.
TEST(TolerantCandidates, ProseAndFiguresAreNotOffered) {
    std::u16string prose, figures;
    for (int i = 0; i < 40; ++i) {
        prose += u"the board read the figures twice on Thursday and Friday\r\n";
        figures += u"1250.75 3310.20 88.125 4711.0 2026.12 13.2250 99.9990 5\r\n";
    }
    EXPECT_TRUE(candidatesOf(prose).empty());
    EXPECT_TRUE(candidatesOf(figures).empty());
}

TEST(TolerantCandidates, TheBlockAlreadyTriedIsNotProposedAgain) {
    const std::u16string mail = u"Regards\r\n" + widened(fakeMessage());
    const TolerantSearch search(mail);
    int offered = 0;
    search.Propose(
        [&](const std::string &block) {
            EXPECT_NE(symbolsOf(block), symbolsOf(fakeMessage()));
            ++offered;
            return false;
        },
        fakeMessage());
    EXPECT_GT(offered, 0);
    // Accepting a candidate ends the search at once.
    offered = 0;
    EXPECT_TRUE(search.Propose([&](const std::string &) { return ++offered == 2; }).accepted);
    EXPECT_EQ(offered, 2);
}

// The flag is looked at before every candidate and every pass: set while one
// candidate is tried, it lets no other be offered; set before, none at all.
TEST(TolerantCandidates, TheCancelFlagEndsTheSearchAtOnce) {
    std::u16string many;
    for (std::uint32_t i = 0; i < 40; ++i)
        many += widened(shapedBlock({56, 56, 56, 56, 56, 20}, i)) + u"--\r\n";
    const TolerantSearch search(many);
    for (const int cancelAt : {0, 1, 3}) {
        SCOPED_TRACE(cancelAt);
        CancelFlag cancel;
        if (cancelAt == 0) cancel.cancel();
        int offered = 0;
        const SearchResult result = search.Propose(
            [&](const std::string &) {
                if (++offered == cancelAt) cancel.cancel();
                return false;
            },
            {}, &cancel);
        EXPECT_EQ(offered, cancelAt);
        EXPECT_TRUE(result.cancelled);
        EXPECT_FALSE(result.accepted);
    }
    EXPECT_FALSE(search.Propose([](const std::string &) { return false; }).cancelled);
}

TEST(TolerantCandidates, WorkStaysWithinTheBounds) {
    // Thousands of message-shaped blocks, each its own stretch.
    std::u16string many;
    for (std::uint32_t i = 0; i < 3000; ++i)
        many += widened(shapedBlock({56, 56, 56, 56, 56, 56, 56, 20}, i)) + u"--\r\n";
    EXPECT_EQ(static_cast<std::ptrdiff_t>(candidatesOf(many).size()), kMaxTolerantCandidates);

    // One run of symbols far longer than a message: no candidate may copy it
    // whole, and all of them together stay within the symbol budget.
    const std::u16string huge =
        widened(symbolsOf(shapedBlock({static_cast<int>(kMaxCandidateSymbols + 40)}, 5))) + u" Regards";
    std::ptrdiff_t total = 0;
    int count = 0;
    TolerantSearch(huge).Propose([&](const std::string &block) {
        EXPECT_LE(static_cast<std::ptrdiff_t>(block.size()), kMaxCandidateSymbols + 2);
        total += static_cast<std::ptrdiff_t>(block.size());
        ++count;
        return false;
    });
    EXPECT_LE(count, kMaxTolerantCandidates);
    EXPECT_LE(total, TolerantSymbolBudget(static_cast<std::ptrdiff_t>(huge.size())) + 2 * kMaxTolerantCandidates);

    // A long run copied onto line after line offers what one copy offers.
    const std::u16string run = widened(symbolsOf(shapedBlock({4000}, 7)));
    std::u16string copies;
    for (int i = 0; i < 2000; ++i) copies += run + u"\r\n";
    EXPECT_EQ(candidatesOf(copies), candidatesOf(run));
}

}  // namespace
