// The code page in which text crosses to the engine: every byte both ways,
// the characters it cannot hold, and texts long enough to take the block-wise
// fast path, with the one character that is not ASCII at every place a block
// can put it.
#include <gtest/gtest.h>

#include "core/text/Windows1252.h"

#include <string>

using namespace tessaline;

namespace {

TEST(Windows1252, EveryByteRoundTrips) {
    std::string all(256, '\0');
    for (int byte = 0; byte < 256; ++byte) all[static_cast<std::size_t>(byte)] = static_cast<char>(byte);
    const std::u16string text = FromWindows1252(all);
    ASSERT_EQ(text.size(), 256u);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(char32_t{text[static_cast<std::size_t>(byte)]}, Windows1252CodePoint(static_cast<unsigned char>(byte)))
            << byte;
    // The 32 bytes the page redefines are the characters it names, not their
    // Latin-1 controls; the five unassigned ones stay controls.
    EXPECT_EQ(text[0x80], u'\u20AC');
    EXPECT_EQ(text[0x9F], u'\u0178');
    EXPECT_EQ(text[0x81], u'\u0081');
    std::size_t unmappable = 99;
    EXPECT_EQ(ToWindows1252(text, &unmappable), all);
    EXPECT_EQ(unmappable, 0u);
}

TEST(Windows1252, CharactersThePageCannotHold) {
    struct Case {
        const char *name;
        std::u16string text;
        std::string bytes;
        std::size_t unmappable;
    };
    const Case cases[] = {
        {"plain ASCII", u"Plain\tASCII\r\n", "Plain\tASCII\r\n", 0},
        {"umlauts and the euro", u"Gr\u00FC\u00DFe \u20AC", "Gr\xFC\xDF" "e \x80", 0},
        {"just above Latin-1", u"a\u0100b", "a?b", 1},
        {"a pair is one character", u"x\U0001F600y", "x?y", 1},
        {"a lone high surrogate", std::u16string(1, char16_t{0xD800}) + u"z", "?z", 1},
        {"a lone low surrogate", std::u16string(1, char16_t{0xDC00}), "?", 1},
        {"a C1 control the page redefines", u"\u0080", "?", 1},
        {"empty", u"", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t unmappable = 99;
        EXPECT_EQ(ToWindows1252(c.text, &unmappable), c.bytes);
        EXPECT_EQ(unmappable, c.unmappable);
        if (c.unmappable == 0) {
            EXPECT_EQ(FromWindows1252(c.bytes), c.text);
        }
    }
}

TEST(Windows1252, LongTextsWithOneOtherCharacterAnywhere) {
    // The fast path takes blocks of ASCII; a character that is not ASCII may
    // open, close or straddle a block, a pair may be cut by its end.
    constexpr std::size_t kLength = 200;
    const struct {
        const char *name;
        std::u16string character;
        std::string byte;
        std::size_t unmappable;
    } characters[] = {
        {"umlaut", u"\u00FC", "\xFC", 0},
        {"euro", u"\u20AC", "\x80", 0},
        {"unmappable", u"\u0100", "?", 1},
        {"pair", u"\U0001F600", "?", 1},
    };
    for (const auto &c : characters) {
        for (std::size_t at = 0; at + c.character.size() <= kLength; ++at) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << at);
            std::u16string text(kLength, u'a');
            text.replace(at, c.character.size(), c.character);
            std::string bytes(kLength - c.character.size() + 1, 'a');
            bytes.replace(at, 1, c.byte);
            std::size_t unmappable = 99;
            ASSERT_EQ(ToWindows1252(text, &unmappable), bytes);
            ASSERT_EQ(unmappable, c.unmappable);
            if (c.unmappable == 0) {
                ASSERT_EQ(FromWindows1252(bytes), text);
            }
        }
    }
}

TEST(Windows1252, UnmappableCharactersEachOnceInOrder) {
    const std::u16string lone(1, char16_t{0xDBFF});
    EXPECT_EQ(UnmappableCharacters(u"a\u20AC\u0100b\U0001F600\u0100\u00FF\U0001F600" + lone + lone),
              u"\u0100\U0001F600" + lone);
    EXPECT_EQ(UnmappableCharacters(u"Gr\u00FC\u00DFe \u20AC\u0178"), u"");
}

TEST(Windows1252, CodePointsJoinPairsOnly) {
    const std::u16string text = u"a\U0001F600" + std::u16string(1, char16_t{0xDC00}) + u"\u00FC";
    EXPECT_EQ(CodePoints(text), U"a\U0001F600\xDC00\u00FC");
    EXPECT_EQ(Windows1252Code(U'\u0178'), 0x9F);
    EXPECT_EQ(Windows1252Code(U'\u0081'), 0x81);
    EXPECT_EQ(Windows1252Code(U'\u0080'), -1);
    EXPECT_EQ(Windows1252Code(U'\U0001F600'), -1);
}

}  // namespace
