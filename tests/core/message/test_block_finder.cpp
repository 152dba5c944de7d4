// The block search: what a mail may hold around a message, where a block
// starts and stops, the least it may hold, and two messages in one text.
#include "core/message/BlockFinder.h"

#include "core/text/Unicode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

// A message block shaped as the encoder writes it: lines of 44 to 56 symbols
// (the last one shorter), each ending with CR LF.
std::u16string symbolLines(std::initializer_list<int> lineLengths, std::uint32_t seed) {
    std::u16string block;
    std::uint32_t state = seed;
    for (int length : lineLengths) {
        for (int i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            block += static_cast<char16_t>(strSymbols[(state >> 24) % strSymbols.size()]);
        }
        block += u"\r\n";
    }
    return block;
}

// The block as the search returns it: without the line end behind it.
std::u16string core(std::u16string block) {
    TrimControlChars(block);
    return block;
}

std::u16string withoutFirstLine(const std::u16string &block) { return block.substr(block.find(u'\n') + 1); }

std::u16string replaceAll(std::u16string s, std::u16string_view from, std::u16string_view to) {
    for (std::size_t at = s.find(from); at != std::u16string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

std::u16string lfOnly(const std::u16string &s) { return replaceAll(s, u"\r\n", u"\n"); }
std::u16string crOnly(const std::u16string &s) { return replaceAll(s, u"\r\n", u"\r"); }

std::u16string prefixEveryLine(const std::u16string &block, std::u16string_view prefix) {
    std::u16string out;
    std::size_t start = 0;
    while (start <= block.size()) {
        const std::size_t end = std::min(block.find(u"\r\n", start), block.size());
        if (end > start) out += prefix;
        out += block.substr(start, end - start);
        if (end == block.size()) break;
        out += u"\r\n";
        start = end + 2;
    }
    return out;
}

// How the Decrypt button hands the clipboard over: with CR LF appended.
std::u16string find(const std::u16string &clipboard) { return FindMessageBlock(clipboard + u"\r\n"); }

const std::u16string kBlock = symbolLines({52, 56, 44, 48, 56, 52, 56, 48, 24}, 7);
const std::u16string kSecondBlock = symbolLines({48, 52, 56, 44, 56, 48, 36}, 11);

const std::u16string kProse =
    u"Thank you for the documents. I have read them twice, and I think the second part, the one\r\n"
    u"about the budget, still needs work before we send it to the board. Could you look at the\r\n"
    u"figures again? The totals on page four do not match the summary on the first page, and the\r\n"
    u"board will notice that at once. Let us talk on Thursday after the meeting.\r\n";

struct Case {
    const char *name;
    std::u16string clipboard;
    std::u16string expected;
};

TEST(FindMessageBlock, FindsTheBlockInMailText) {
    ASSERT_GT(kBlock.size(), static_cast<std::size_t>(kMinMessageBlockLength));
    const std::u16string mail = u"Hello Anna,\r\n\r\nhere is the text we spoke about.\r\n\r\n" + kBlock +
                                u"\r\nBest wishes,\r\nTom\r\n";
    const std::u16string beside = u"Grüße \u201Caus\u201D Berlin \U0001F600\r\n";
    const Case cases[] = {
        {"alone", kBlock, core(kBlock)},
        {"between paragraphs", mail, core(kBlock)},
        {"line feeds only", lfOnly(mail), core(kBlock)},
        {"carriage returns only", crOnly(mail), core(kBlock)},
        {"after characters beyond the code page", beside + kBlock + u"\r\n" + beside, core(kBlock)},
        {"after long prose", kProse + kBlock, core(kBlock)},
        {"surrounded by spaces and tabs", u" \t \r\n" + kBlock + u"\t \r\n", core(kBlock)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(find(c.clipboard), c.expected) << c.name;
        EXPECT_EQ(FindMessageBlockLatin1(c.clipboard), ToUtf8(c.expected)) << c.name;
    }
}

TEST(FindMessageBlock, WhatStandsDirectlyAboveTheBlock) {
    const std::u16string lead = u"Thanks for waiting, here it is.\r\n";
    const std::u16string prose = u"As promised, here it is:\r\n";
    const Case cases[] = {
        // A line of symbols only joins the block; decryption of it then fails.
        {"Regards directly above", lead + u"Regards\r\n" + kBlock, u"Regards\r\n" + core(kBlock)},
        {"Regards, then an empty line", lead + u"Regards\r\n\r\n" + kBlock, core(kBlock)},
        // An indented first line is recovered when the search lands on its start...
        {"indented after a prose line", prose + u"    " + kBlock, core(kBlock)},
        {"quoted after a prose line", prose + u"> " + kBlock, core(kBlock)},
        {"indented after Regards and an empty line", u"Regards\r\n\r\n    " + kBlock, core(kBlock)},
        // ...and lost when the scan that begins at an empty line meets the indent.
        {"indented after prose and an empty line", prose + u"\r\n    " + kBlock, core(withoutFirstLine(kBlock))},
        {"every line indented", prose + prefixEveryLine(kBlock, u"    "), u""},
        {"every line quoted", prose + prefixEveryLine(kBlock, u"> "), u""},
    };
    for (const Case &c : cases) EXPECT_EQ(find(c.clipboard), c.expected) << c.name;
}

TEST(FindMessageBlock, CountsAtLeast300CharactersUpToWhereTheBlockStops) {
    const std::u16string exact300 = symbolLines({56, 56, 56, 56, 56, 10}, 3);  // 300 with its inner line ends
    const std::u16string just299 = symbolLines({56, 56, 56, 56, 56, 9}, 3);
    ASSERT_EQ(core(exact300).size(), 300u);
    ASSERT_EQ(core(just299).size(), 299u);
    const std::u16string lead = u"Here:\r\n";
    // A block stopped by an empty line is counted up to the second line feed,
    // so the CR LF CR behind it count as well.
    const std::u16string block297 = symbolLines({56, 56, 56, 56, 56, 7}, 5);
    const std::u16string block296 = symbolLines({56, 56, 56, 56, 56, 6}, 5);
    const std::u16string tail = u"\r\nBye\r\n";

    EXPECT_EQ(find(lead + exact300), core(exact300));
    EXPECT_EQ(find(lead + just299), u"");
    EXPECT_EQ(find(lead + block297 + tail), core(block297));
    EXPECT_EQ(find(lead + block296 + tail), u"");
}

TEST(FindMessageBlock, TwoMessagesGiveTheFirst) {
    const Case cases[] = {
        {"empty line", u"\r\n", core(kBlock)},
        {"prose beginning with a non-symbol", u"-- and the second one:\r\n", core(kBlock)},
        {"quoted prose", u"> Here is the other.\r\n", core(kBlock)},
        // A prose line that begins with symbols is read into the first block up
        // to its first non-symbol, and that block then fails to decrypt.
        {"prose beginning with a symbol", u"Second message:\r\n", core(kBlock) + u"\r\nSecond"},
    };
    for (const Case &c : cases) EXPECT_EQ(find(kBlock + c.clipboard + kSecondBlock), c.expected) << c.name;
}

TEST(FindMessageBlock, NothingToFind) {
    const std::u16string clipboards[] = {
        u"",
        u" \t\r\n\x01 ",
        kProse,
        kProse + kProse,
        core(kBlock).substr(0, 299),
        symbolLines({56, 56, 56, 56, 44}, 9),  // 280 symbols, five line ends
        std::u16string(2000, u'\n'),
        std::u16string(2000, u'-'),
    };
    for (const std::u16string &clipboard : clipboards) {
        EXPECT_EQ(FindMessageBlock(clipboard), u"") << ToUtf8(clipboard.substr(0, 40));
        EXPECT_EQ(FindMessageBlockLatin1(clipboard), "") << ToUtf8(clipboard.substr(0, 40));
    }
}

TEST(BlockFinderHelpers, NormaliseLineEnds) {
    const struct {
        std::u16string_view input;
        std::u16string_view normalised;
    } cases[] = {
        {u"", u""},
        {u"abc", u"abc"},
        {u"a\r\nb", u"a\r\nb"},
        {u"a\nb\n", u"a\r\nb\r\n"},
        {u"\nx", u"\r\nx"},
        {u"a\rb\r", u"a\r\nb\r\n"},
        {u"\r\r\n", u"\r\n\r\n"},
        {u"\n\r", u"\r\n\r\n"},
        {u"\n\n\r\r", u"\r\n\r\n\r\n\r\n"},
    };
    for (const auto &c : cases) EXPECT_EQ(NormaliseLineEnds(c.input), c.normalised) << ToUtf8(c.input);

    // Long texts are counted several neighbours at a time: each kind of line
    // end at every place, and more of them than one count may hold.
    for (const std::u16string_view end : {u"\n", u"\r", u"\r\n"}) {
        for (std::size_t at = 0; at <= 40; ++at) {
            SCOPED_TRACE(at);
            const std::u16string text = std::u16string(at, u'a') + std::u16string(end) + std::u16string(40 - at, u'b');
            EXPECT_EQ(NormaliseLineEnds(text), std::u16string(at, u'a') + u"\r\n" + std::u16string(40 - at, u'b'));
        }
    }
    std::u16string lineFeeds(300000, u'\n'), expected;
    for (std::size_t i = 0; i < lineFeeds.size(); ++i) expected += u"\r\n";
    EXPECT_EQ(NormaliseLineEnds(lineFeeds), expected);
}

TEST(BlockFinderHelpers, TrimControlChars) {
    const struct {
        std::u16string input;
        std::u16string_view trimmed;
    } cases[] = {
        {u"", u""},
        {u" \t\r\n\x01\x1f ", u""},
        {std::u16string(1, u'\0') + u"x" + std::u16string(1, u'\0'), u"x"},
        {u"\r\n  ab c\t\r\n", u"ab c"},
        {u"\x7f" u"x\x7f", u"\x7f" u"x\x7f"},  // 127 is above 32
        {u"\u00A0x\u00A0", u"\u00A0x\u00A0"},  // the no-break space is code 160
    };
    for (const auto &c : cases) {
        std::u16string s = c.input;
        TrimControlChars(s);
        EXPECT_EQ(s, c.trimmed) << ToUtf8(c.input);
    }
}

TEST(BlockFinderHelpers, TheSixtyFourSymbols) {
    std::string expected;
    for (char c = 'A'; c <= 'Z'; ++c) {
        expected += c;
        expected += static_cast<char>(c - 'A' + 'a');
    }
    expected += "0123456789.!";
    EXPECT_EQ(strSymbols, expected);

    int count = 0;
    for (int ch = 0; ch < 256; ++ch) {
        const bool symbol = IsMessageSymbol(ch);
        EXPECT_EQ(symbol, expected.find(static_cast<char>(ch)) != std::string::npos) << ch;
        count += symbol ? 1 : 0;
    }
    EXPECT_EQ(count, 64);
    for (int ch : {-1, 256, 0x141, 0x2022, 0x10041}) EXPECT_FALSE(IsMessageSymbol(ch)) << ch;
}

TEST(ContainsQuotedMessageBlock, SeesThroughQuoteMarksAndIndentation) {
    const std::u16string lead = u"Tom wrote:\r\n";
    const std::u16string exact300 = symbolLines({56, 56, 56, 56, 56, 10}, 3);
    const std::u16string just299 = symbolLines({56, 56, 56, 56, 56, 9}, 3);
    const struct {
        const char *name;
        std::u16string clipboard;
        bool expected;
    } cases[] = {
        {"every line quoted", lead + prefixEveryLine(kBlock, u"> "), true},
        {"quoted twice, line feeds only", lfOnly(lead + prefixEveryLine(kBlock, u"> > ")), true},
        {"bars and tabs, carriage returns only", crOnly(lead + prefixEveryLine(kBlock, u"|\t")), true},
        {"every line indented", lead + prefixEveryLine(kBlock, u"    "), true},
        {"not quoted at all", lead + kBlock, true},
        {"quoted prose only", prefixEveryLine(kProse, u"> "), false},
        // Quote marks behind the block are cleaned away before the block is
        // counted, so they cannot lengthen a block that is too short.
        {"300 quoted, quote marks behind", lead + prefixEveryLine(exact300, u"> ") + u">\r\n> \r\n|", true},
        {"299 quoted, quote marks behind", lead + prefixEveryLine(just299, u"> ") + u">\r\n> \r\n|", false},
        // A quote mark inside a line is not cleaned away.
        {"quote mark after the first symbol", lead + prefixEveryLine(kBlock, u"A>"), false},
        {"nothing but quote marks", u"> > >\r\n|\r\n \t", false},
        {"empty", u"", false},
    };
    for (const auto &c : cases) EXPECT_EQ(ContainsQuotedMessageBlock(c.clipboard), c.expected) << c.name;
}

}  // namespace
