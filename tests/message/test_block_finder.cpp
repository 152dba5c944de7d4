/*
 * Tests the search that pulls an enciphered message block out of pasted text, along with its
 * helpers: line-end normalising, control-character trimming, the 64-symbol set, and the check for
 * a quoted block. Blocks are generated by symbolLines from a seeded generator, so every run builds
 * the same lines. The expected result is the block trimmed by TrimControlChars. The cases cover
 * mail around the block, indentation and quoting, the 300-character minimum, two blocks in one
 * paste, and inputs that hold no block.
 */
#include "BlockFinder.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <vector>

using namespace tessaline;
using namespace Qt::StringLiterals;

namespace {

// A message block shaped as the encoder writes it: lines of 44 to 56 symbols
// (the last one shorter), each ending with CR LF.
QString symbolLines(std::initializer_list<int> lineLengths, std::uint32_t seed) {
    QString block;
    std::uint32_t state = seed;
    for (int length : lineLengths) {
        for (int i = 0; i < length; ++i) {
            // The top byte of each new state, taken modulo the number of symbols, picks the next
            // symbol, so the line lengths and the seed alone decide the text.
            state = state * 1664525u + 1013904223u;
            block.append(QLatin1Char(strSymbols[(state >> 24) % strSymbols.size()]));
        }
        block.append(u"\r\n"_s);
    }
    return block;
}

// The block as the search returns it: without the line end behind it.
QString core(const QString &block) {
    QString s = block;
    TrimControlChars(s);
    return s;
}

// Drops everything up to and including the first LF, which is the block's first line and its CR
// LF.
QString withoutFirstLine(const QString &block) { return block.mid(block.indexOf(u'\n') + 1); }

QString prefixEveryLine(const QString &block, const QString &prefix) {
    QStringList lines = block.split(u"\r\n"_s);
    for (QString &line : lines) {
        // Empty pieces, such as the one after the final CR LF, get no prefix, so no line made only
        // of the prefix is added at the end.
        if (!line.isEmpty()) line.prepend(prefix);
    }
    return lines.join(u"\r\n"_s);
}

// lfOnly and crOnly turn each CR LF into the other two line-end styles that the search must also
// accept.
QString lfOnly(QString s) { return s.replace(u"\r\n"_s, u"\n"_s); }
QString crOnly(QString s) { return s.replace(u"\r\n"_s, u"\r"_s); }

// How the Decrypt button hands the clipboard over: with CR LF appended.
QString find(const QString &clipboard) { return FindMessageBlock(clipboard + u"\r\n"_s); }

// kBlock holds 436 symbols on nine lines, well over the minimum. kSecondBlock holds 340, and a
// different seed makes the two blocks differ.
const QString kBlock = symbolLines({52, 56, 44, 48, 56, 52, 56, 48, 24}, 7);
const QString kSecondBlock = symbolLines({48, 52, 56, 44, 56, 48, 36}, 11);

const QString kProse = QString::fromUtf8(
    "Thank you for the documents. I have read them twice, and I think the second part, the one\r\n"
    "about the budget, still needs work before we send it to the board. Could you look at the\r\n"
    "figures again? The totals on page four do not match the summary on the first page, and the\r\n"
    "board will notice that at once. Let us talk on Thursday after the meeting.\r\n");

}  // namespace

TEST(FindMessageBlock, FindsTheBlockInMailText) {
    ASSERT_GT(kBlock.size(), kMinMessageBlockLength);
    const QString mail = u"Hello Anna,\r\n\r\nhere is the text we spoke about.\r\n\r\n"_s + kBlock +
                         u"\r\nBest wishes,\r\nTom\r\n"_s;
    const QString beside = QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e \xe2\x80\x9c" "aus\xe2\x80\x9d Berlin \xf0\x9f\x98\x80\r\n");
    struct Case {
        const char *name;
        QString clipboard;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"alone", kBlock, core(kBlock)},
        {"between paragraphs", mail, core(kBlock)},
        {"line feeds only", lfOnly(mail), core(kBlock)},
        {"carriage returns only", crOnly(mail), core(kBlock)},
        {"after characters beyond the code page", beside + kBlock + u"\r\n"_s + beside, core(kBlock)},
        {"after long prose", kProse + kBlock, core(kBlock)},
        {"surrounded by spaces and tabs", u" \t \r\n"_s + kBlock + u"\t \r\n"_s, core(kBlock)},
    };
    // FindMessageBlockLatin1 gets the clipboard without the appended CR LF and must return the
    // same block as the Decrypt button's path.
    for (const Case &c : cases) {
        EXPECT_EQ(find(c.clipboard).toStdString(), c.expected.toStdString()) << c.name;
        EXPECT_EQ(FindMessageBlockLatin1(c.clipboard).toStdString(), c.expected.toStdString()) << c.name;
    }
}

TEST(FindMessageBlock, WhatStandsDirectlyAboveTheBlock) {
    const QString lead = u"Thanks for waiting, here it is.\r\n"_s;
    const QString prose = u"As promised, here it is:\r\n"_s;
    struct Case {
        const char *name;
        QString clipboard;
        QString expected;
    };
    const std::vector<Case> cases = {
        // A line of symbols only joins the block; decryption of it then fails.
        {"Regards directly above", lead + u"Regards\r\n"_s + kBlock, u"Regards\r\n"_s + core(kBlock)},
        {"Regards, then an empty line", lead + u"Regards\r\n\r\n"_s + kBlock, core(kBlock)},
        // An indented first line is recovered when the search lands on its start...
        {"indented after a prose line", prose + u"    "_s + kBlock, core(kBlock)},
        {"quoted after a prose line", prose + u"> "_s + kBlock, core(kBlock)},
        {"indented after Regards and an empty line", u"Regards\r\n\r\n    "_s + kBlock, core(kBlock)},
        // ...and lost when the scan that begins at an empty line meets the indent.
        {"indented after prose and an empty line", prose + u"\r\n    "_s + kBlock,
         core(withoutFirstLine(kBlock))},
        {"every line indented", prose + prefixEveryLine(kBlock, u"    "_s), QString()},
        {"every line quoted", prose + prefixEveryLine(kBlock, u"> "_s), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(find(c.clipboard).toStdString(), c.expected.toStdString()) << c.name;
    }
}

TEST(FindMessageBlock, CountsAtLeast300CharactersUpToWhereTheBlockStops) {
    // Five lines of 56 plus one of 10 make 290 symbols. The five inner CR LF pairs add 10, giving
    // 300; core trims the final CR LF.
    const QString exact300 = symbolLines({56, 56, 56, 56, 56, 10}, 3);  // 300 with its inner line ends
    const QString just299 = symbolLines({56, 56, 56, 56, 56, 9}, 3);
    ASSERT_EQ(core(exact300).size(), 300);
    ASSERT_EQ(core(just299).size(), 299);
    const QString lead = u"Here:\r\n"_s;
    // A block stopped by an empty line is counted up to the second line feed,
    // so the CR LF CR behind it count as well.
    const QString block297 = symbolLines({56, 56, 56, 56, 56, 7}, 5);
    const QString block296 = symbolLines({56, 56, 56, 56, 56, 6}, 5);
    const QString tail = u"\r\nBye\r\n"_s;

    EXPECT_EQ(find(lead + exact300).toStdString(), core(exact300).toStdString());
    // 289 symbols and 10 inner line-end characters make 299, one short, so nothing is returned.
    EXPECT_EQ(find(lead + just299).toStdString(), "");
    // block297 holds 287 symbols and 10 inner line-end characters. The CR LF CR before "Bye" bring
    // it to 300, while block296 reaches only 299 and yields nothing.
    EXPECT_EQ(find(lead + block297 + tail).toStdString(), core(block297).toStdString());
    EXPECT_EQ(find(lead + block296 + tail).toStdString(), "");
}

TEST(FindMessageBlock, TwoMessagesGiveTheFirst) {
    struct Case {
        const char *name;
        QString between;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"empty line", u"\r\n"_s, core(kBlock)},
        {"prose beginning with a non-symbol", u"-- and the second one:\r\n"_s, core(kBlock)},
        {"quoted prose", u"> Here is the other.\r\n"_s, core(kBlock)},
        // A prose line that begins with symbols is read into the first block up
        // to its first non-symbol, and that block then fails to decrypt.
        {"prose beginning with a symbol", u"Second message:\r\n"_s, core(kBlock) + u"\r\nSecond"_s},
    };
    for (const Case &c : cases) {
        // kBlock already ends with CR LF, so between is exactly what stands on its own line(s)
        // before the second block.
        EXPECT_EQ(find(kBlock + c.between + kSecondBlock).toStdString(), c.expected.toStdString()) << c.name;
    }
}

TEST(FindMessageBlock, NothingToFind) {
    // These inputs go to FindMessageBlock directly, without the appended CR LF that find adds.
    // They include prose, 299 symbols, a block of 280 symbols, and long runs of line feeds or of
    // one non-symbol.
    const std::vector<QString> clipboards = {
        QString(),
        u" \t\r\n\x01 "_s,
        kProse,
        kProse + kProse,
        core(kBlock).left(299),
        symbolLines({56, 56, 56, 56, 44}, 9),  // 280 symbols, five line ends
        QString(2000, u'\n'),
        QString(2000, u'-'),
    };
    for (const QString &clipboard : clipboards) {
        EXPECT_EQ(FindMessageBlock(clipboard).toStdString(), "") << clipboard.left(40).toStdString();
    }
}

TEST(BlockFinderHelpers, NormaliseLineEnds) {
    struct Case {
        const char16_t *input;
        const char16_t *normalised;
    };
    const std::vector<Case> cases = {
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
    // Every lone CR or lone LF becomes CR LF. An existing CR LF stays one pair, while LF followed
    // by CR counts as two line ends.
    for (const Case &c : cases) {
        EXPECT_EQ(NormaliseLineEnds(QString::fromUtf16(c.input)).toStdString(),
                  QString::fromUtf16(c.normalised).toStdString());
    }
}

TEST(BlockFinderHelpers, TrimControlChars) {
    struct Case {
        const char16_t *input;
        const char16_t *trimmed;
    };
    const std::vector<Case> cases = {
        {u"", u""},
        {u" \t\r\n\x01\x1f ", u""},
        {u"\r\n  ab c\t\r\n", u"ab c"},
        {u"\x7f" u"x\x7f", u"\x7f" u"x\x7f"},       // 127 is above 32
        {u"\x00a0x\x00a0", u"\x00a0x\x00a0"},       // the no-break space is code 160
    };
    // Only characters with codes up to 32 are trimmed, and only at the two ends; the inner space
    // and TAB in "ab c" stay.
    for (const Case &c : cases) {
        QString s = QString::fromUtf16(c.input);
        TrimControlChars(s);
        EXPECT_EQ(s.toStdString(), QString::fromUtf16(c.trimmed).toStdString());
    }
}

TEST(BlockFinderHelpers, TheSixtyFourSymbols) {
    QString expected;
    // The expected order alternates the cases, A a B b through Z z, followed by the digits, '.'
    // and '!'.
    for (char c = 'A'; c <= 'Z'; ++c) {
        expected.append(QLatin1Char(c));
        expected.append(QLatin1Char(static_cast<char>(c - 'A' + 'a')));
    }
    expected.append(u"0123456789.!"_s);
    EXPECT_EQ(QLatin1String(strSymbols.data(), static_cast<qsizetype>(strSymbols.size())), expected);

    int count = 0;
    // Every code from 0 to 255 is checked against that set, and exactly 64 of them must count as
    // symbols.
    for (int ch = 0; ch < 256; ++ch) {
        const bool symbol = IsMessageSymbol(ch);
        EXPECT_EQ(symbol, expected.contains(QChar(ch))) << ch;
        count += symbol ? 1 : 0;
    }
    EXPECT_EQ(count, 64);
    // Negative values and values above 255 are never symbols, including 0x141 and 0x10041, whose
    // low byte is 0x41, the code of 'A'.
    for (int ch : {-1, 256, 0x141, 0x2022, 0x10041}) {
        EXPECT_FALSE(IsMessageSymbol(ch)) << ch;
    }
}

TEST(ContainsQuotedMessageBlock, SeesThroughQuoteMarksAndIndentation) {
    const QString lead = u"Tom wrote:\r\n"_s;
    const QString exact300 = symbolLines({56, 56, 56, 56, 56, 10}, 3);
    const QString just299 = symbolLines({56, 56, 56, 56, 56, 9}, 3);
    struct Case {
        const char *name;
        QString clipboard;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"every line quoted", lead + prefixEveryLine(kBlock, u"> "_s), true},
        {"quoted twice, line feeds only", lfOnly(lead + prefixEveryLine(kBlock, u"> > "_s)), true},
        {"bars and tabs, carriage returns only", crOnly(lead + prefixEveryLine(kBlock, u"|\t"_s)), true},
        {"every line indented", lead + prefixEveryLine(kBlock, u"    "_s), true},
        {"not quoted at all", lead + kBlock, true},
        {"quoted prose only", prefixEveryLine(kProse, u"> "_s), false},
        // Quote marks behind the block are cleaned away before the block is
        // counted, so they cannot lengthen a block that is too short.
        {"300 quoted, quote marks behind", lead + prefixEveryLine(exact300, u"> "_s) + u">\r\n> \r\n|"_s, true},
        {"299 quoted, quote marks behind", lead + prefixEveryLine(just299, u"> "_s) + u">\r\n> \r\n|"_s, false},
        // A quote mark inside a line is not cleaned away.
        {"quote mark after the first symbol", lead + prefixEveryLine(kBlock, u"A>"_s), false},
        {"nothing but quote marks", u"> > >\r\n|\r\n \t"_s, false},
        {"empty", QString(), false},
    };
    // The cases show that leading runs of '>', '|', spaces and tabs are cleaned from each line
    // before the block is searched and counted, while a '>' after a symbol stays and breaks the
    // block.
    for (const Case &c : cases) {
        EXPECT_EQ(ContainsQuotedMessageBlock(c.clipboard), c.expected) << c.name;
    }
}
