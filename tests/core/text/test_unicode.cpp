// The conversions at the core's edges, with the ill-formed input that files
// and clipboards bring.
#include <gtest/gtest.h>

#include "core/text/ControlEscapes.h"
#include "core/text/Unicode.h"

using namespace tessaline;

namespace {

TEST(Unicode, RoundTripsEveryPlane) {
    const std::u16string text = u"A\u00E4\u20AC\U0001F600z";
    const std::string utf8 = "A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z";
    EXPECT_EQ(ToUtf8(text), utf8);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(FromUtf8(utf8), text);
}

// Ill-formed bytes become U+FFFD in a text; in a name, each stands as the
// lone surrogate U+DC80 + byte and goes back to the system as itself, while
// what shows the name shows U+FFFD.
TEST(Unicode, IllFormedInputIsReplacedInTextsAndKeptInNames) {
    struct Case {
        const char *name;
        std::string bytes;
        std::u16string decoded;
        std::u16string decodedName;
    };
    const Case cases[] = {
        {"lone continuation byte", "a\x80z", u"a\uFFFDz", u"a\xDC80z"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", u"\xDCC0\xDCAF"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", u"\xDCED\xDCA0\xDC80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", u"\xDCF4\xDC90\xDC80\xDC80"},
        {"cut off at the end", "ok\xE2\x82", u"ok\uFFFD\uFFFD", u"ok\xDCE2\xDC82"},
        {"Windows-1252 umlaut", "gr\xFC\xDF", u"gr\uFFFD\uFFFD", u"gr\xDCFC\xDCDF"},
        {"Latin-1 beside UTF-8", "k\xE4y-\xC3\xA4", u"k\uFFFDy-\u00E4", u"k\xDCE4y-\u00E4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(IsValidUtf8(c.bytes));
        EXPECT_EQ(FromUtf8(c.bytes), c.decoded);
        EXPECT_EQ(FromUtf8Name(c.bytes), c.decodedName);
        EXPECT_EQ(ToUtf8Name(c.decodedName), c.bytes);
        EXPECT_EQ(FromUtf8(ToUtf8(c.decodedName)), c.decoded);
    }
    // A lone surrogate has no UTF-8 form; in a name, only those that stand
    // for a byte have one.
    const std::u16string lone = std::u16string(1, char16_t{0xD800}) + u"x";
    EXPECT_EQ(ToUtf8(lone), "\xEF\xBF\xBDx");
    EXPECT_EQ(ToUtf8Name(lone), "\xEF\xBF\xBDx");
    EXPECT_EQ(ToUtf8Name(u"\U0001F600\u00E4"), "\xF0\x9F\x98\x80\xC3\xA4");
    EXPECT_EQ(FromUtf8Name("\xF0\x9F\x98\x80\xC3\xA4"), u"\U0001F600\u00E4");
}

// ASCII is checked and copied in blocks: a character beyond ASCII, or a
// faulty byte, at any place of a long ASCII text, a block's edges included.
TEST(Unicode, OtherCharactersAtEveryPlaceOfALongAsciiText) {
    const struct {
        std::string bytes;
        std::u16string text;
        bool valid;
    } pieces[] = {
        {"\xC3\xA4", u"\u00E4", true},
        {"\xF0\x9F\x98\x80", u"\U0001F600", true},
        {"\x80", u"\uFFFD", false},
    };
    constexpr std::size_t kLength = 100;
    for (const auto &p : pieces) {
        for (std::size_t at = 0; at <= kLength; ++at) {
            SCOPED_TRACE(at);
            const std::string bytes = std::string(at, 'a') + p.bytes + std::string(kLength - at, 'b');
            const std::u16string text = std::u16string(at, u'a') + p.text + std::u16string(kLength - at, u'b');
            EXPECT_EQ(IsValidUtf8(bytes), p.valid);
            EXPECT_EQ(FromUtf8(bytes), text);
            // Appended in one pass when valid, and nothing at all otherwise.
            std::u16string appended = u"kept";
            EXPECT_EQ(AppendValidUtf8(appended, bytes), p.valid);
            EXPECT_EQ(appended, p.valid ? u"kept" + text : u"kept");
            if (p.valid) {
                EXPECT_EQ(ToUtf8(text), bytes);
            }
        }
    }
}

TEST(Unicode, AsciiCaseIsIgnoredAndNothingElse) {
    EXPECT_TRUE(EqualsIgnoringAsciiCase(u"Content-Type", u"content-TYPE"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase(u"\u00C4", u"\u00E4"));
    EXPECT_TRUE(StartsWithIgnoringAsciiCase(u"BOUNDARY=x", u"boundary"));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase(u"bound", u"boundary"));
}

TEST(Unicode, CodePointsAndSpaces) {
    const std::u16string lone(1, char16_t{0xDC00});
    const std::u16string text = u"a\U0001F600" + lone;
    std::size_t units = 0;
    EXPECT_EQ(CodePointAt(text, 0, &units), U'a');
    EXPECT_EQ(units, 1u);
    EXPECT_EQ(CodePointAt(text, 1, &units), U'\U0001F600');
    EXPECT_EQ(units, 2u);
    EXPECT_EQ(CodePointAt(text, 2, &units), char32_t{0xDE00}) << "the low half read alone";
    EXPECT_EQ(CodePointAt(text, 3, &units), char32_t{0xDC00});
    EXPECT_EQ(units, 1u);
    std::u16string rebuilt;
    for (char32_t c : {U'a', U'\U0001F600', char32_t{0xDC00}}) AppendCodePoint(rebuilt, c);
    EXPECT_EQ(rebuilt, text);

    for (char32_t c : {U' ', U'\t', U'\n', U'\v', U'\f', U'\r', U'\u0085', U'\u00A0', U'\u1680', U'\u2000',
                       U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'})
        EXPECT_TRUE(IsSpace(c)) << std::hex << static_cast<unsigned>(c);
    for (char32_t c : {U'a', U'#', U'\b', U'\u001C', U'\u00AD', U'\u180E', U'\u200B', U'\uFEFF', U'\U0001F600'})
        EXPECT_FALSE(IsSpace(c)) << std::hex << static_cast<unsigned>(c);
}

// What a sender chose is shown with its control characters as escapes;
// every other character, within or beyond the BMP, stays.
TEST(Unicode, ControlCharactersShowAsEscapes) {
    const std::u16string lone(1, char16_t{0xD83D});
    struct Case {
        const char *what;
        std::u16string text;
        std::u16string shown;
    };
    const Case cases[] = {
        {"plain", u"Grüße €\U0001F600.txt", u"Grüße €\U0001F600.txt"},
        {"terminal title", u"\x1b]0;owned\x07", u"\\x1b]0;owned\\x07"},
        {"a forged line", u"a\rtessaline-cli: error: x\nb", u"a\\x0dtessaline-cli: error: x\\x0ab"},
        {"NUL, TAB and DEL", std::u16string(u"n\0t\tz\x7f", 6), u"n\\x00t\\x09z\\x7f"},
        {"C1 from Windows-1252", u"\u0081\u009d", u"\\x81\\x9d"},
        {"bidirectional override", u"evil\u202Etxt.exe", u"evil\\u202etxt.exe"},
        {"line separator and isolate", u"a\u2028b\u2066c", u"a\\u2028b\\u2066c"},
        {"a lone surrogate", u"x" + lone, u"x\\ud83d"},
        {"a backslash stays", u"a\\x1b", u"a\\x1b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EscapeControls(c.text), c.shown);
    }
}

}  // namespace
