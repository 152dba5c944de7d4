/*
 * Checks FillPlaceholders, which replaces %n markers with the n-th value of a list in one pass,
 * and IsPrintable. A marker that names no value stays as written, and a marker inside an inserted
 * value is left alone.
 */
#include "core/text/Placeholders.h"
#include "core/text/Unicode.h"

#include <gtest/gtest.h>

using namespace tessaline;

TEST(Placeholders, FilledInOnePass) {
    const struct {
        std::u16string_view text;
        std::u16string_view expected;
    } cases[] = {
        {u"%1 and %2", u"a and b"},
        {u"%2 before %1", u"b before a"},
        {u"%1 twice %1", u"a twice a"},
        {u"no markers", u"no markers"},
        {u"100% sure, %", u"100% sure, %"},
        {u"%3 has no value, %0 is none", u"%3 has no value, %0 is none"},
        {u"%10 is the tenth", u"%10 is the tenth"},
        {u"", u""},
    };
    // Every case is given the values "a" and "b", so %1 becomes a and %2 becomes b. %3 and %0 stay
    // as written, and so does %10, which is not read as %1 followed by 0.
    for (const auto &c : cases) EXPECT_EQ(FillPlaceholders(c.text, {u"a", u"b"}), c.expected) << ToUtf8(c.text);
    // A value holding a marker is not filled in again.
    EXPECT_EQ(FillPlaceholders(u"%1: %2", {u"/x%2/y", u"gone"}), u"/x%2/y: gone");
}

TEST(Unicode, PrintableCharacters) {
    // The line separator U+2028 and the ideographic space count as printable.
    for (char32_t c : {U'a', U' ', U'\u00E4', U'\u2605', U'\u65E5', U'\U0001F600', U'\u2028', U'\u3000'})
        EXPECT_TRUE(IsPrintable(c)) << static_cast<unsigned>(c);
    // Rejected are controls, the soft hyphen, a zero-width space, a bidirectional override, a
    // private-use character, an unassigned code point, a tag character and U+10FFFF.
    for (char32_t c : {U'\0', U'\t', U'\u007F', U'\u0085', U'\u00AD', U'\u200B', U'\u202E', U'\uE000',
                       U'\u0378', U'\U000E0001', U'\U0010FFFF'})
        EXPECT_FALSE(IsPrintable(c)) << static_cast<unsigned>(c);
    // A lone surrogate is not printable either.
    EXPECT_FALSE(IsPrintable(0xD800)) << "a lone surrogate";
}
