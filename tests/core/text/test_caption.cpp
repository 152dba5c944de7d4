/*
 * Checks PlainCaption, which removes the access-key ampersand from a caption, and
 * IsLetterOrNumber, which classifies code points. An ampersand goes only when a letter or number
 * follows it, as "Option &2" and "&\U0001D400" show, while "&-" and a trailing "&" stay. A doubled
 * "&&" becomes one ampersand: "&&&Key" gives "&Key".
 */
#include "core/text/Caption.h"
#include "core/text/Unicode.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

// The access-key marker goes, a literal ampersand stays, in captions and in
// the messages that show an ampersand as it is.
TEST(PlainCaption, DropsTheMarkerAndKeepsEveryOtherAmpersand) {
    // Each case pairs a caption with the text expected once the marker is removed.
    const struct {
        std::u16string_view caption;
        std::u16string_view plain;
    } cases[] = {
        {u"&Help", u"Help"},
        {u"Enlar&ge textbox", u"Enlarge textbox"},
        {u"Textfeld ver&größern", u"Textfeld vergrößern"},
        {u"&Übernehmen", u"Übernehmen"},
        {u"Option &2", u"Option 2"},
        {u"Save && &quit", u"Save & quit"},
        {u"&&&Key", u"&Key"},
        {u"The characters & < > « and » cannot be typed", u"The characters & < > « and » cannot be typed"},
        {u"R&&D", u"R&D"},
        {u"a &- b", u"a &- b"},
        {u"ends in &", u"ends in &"},
        {u"&\U0001D400 bold", u"\U0001D400 bold"},  // a letter beyond the 16-bit range
        {u"", u""},
    };
    // On failure the caption is printed as UTF-8 to identify the case.
    for (const auto &c : cases) EXPECT_EQ(PlainCaption(c.caption), c.plain) << ToUtf8(c.caption);
}

TEST(IsLetterOrNumber, LettersAndNumbersOfEveryScript) {
    // Numbers include superscript two, a vulgar fraction, a Roman numeral and an Arabic-Indic
    // digit, and letters reach beyond 16 bits.
    for (char32_t c : {U'a', U'Z', U'0', U'9', U'ß', U'Ä', U'ω', U'Я', U'א', U'中', U'²', U'½', U'Ⅻ', U'٣', U'\U0001D400',
                       U'\U00020000'})
        EXPECT_TRUE(IsLetterOrNumber(c)) << static_cast<unsigned>(c);
    // A combining accent, a no-break space, U+10FFFF, a lone surrogate and 0x110000, which lies
    // past the Unicode range, are all rejected.
    for (char32_t c : {U'\0', U' ', U'&', U'-', U'_', U'«', U'€', U'\u0301', U'\u00A0', U'\U0010FFFF',
                       char32_t{0xD800}, char32_t{0x110000}})
        EXPECT_FALSE(IsLetterOrNumber(c)) << static_cast<unsigned>(c);
}

}  // namespace
