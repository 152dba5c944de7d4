// Sizes as the person reads them: byte counts in the locale's grouping and
// kilobytes rounded up, with the grouping rules of the locales that differ
// from the English one.
#include <gtest/gtest.h>

#include "core/text/SizeText.h"

#include <cstdint>
#include <limits>

using namespace tessaline;

namespace {

// A default NumberFormat, which the tests take as English: commas every three digits, "bytes" and
// "KB".
const NumberFormat kEnglish;

TEST(SizeText, ByteCounts) {
    struct Case {
        std::int64_t n;
        std::u16string expected;
    };
    // The unit never changes with the count, so one byte is written "1 bytes".
    const Case cases[] = {
        {0, u"0 bytes"},
        {1, u"1 bytes"},
        {1234, u"1,234 bytes"},
        {40960, u"40,960 bytes"},
        {-1234, u"-1,234 bytes"},
        {10485760, u"10,485,760 bytes"},
    };
    for (const Case &c : cases) EXPECT_EQ(FormatByteCount(c.n, kEnglish), c.expected) << c.n;
}

TEST(SizeText, KilobytesRoundUp) {
    struct Case {
        std::int64_t n;
        std::u16string expected;
    };
    // The result is n / 1024 rounded up: 1025 gives 2, 2049 gives 3, and 1048576 gives 1024,
    // grouped as "1,024".
    const Case cases[] = {
        {0, u"0 KB"},    {1, u"1 KB"},    {1023, u"1 KB"},  {1024, u"1 KB"},
        {1025, u"2 KB"}, {2048, u"2 KB"}, {2049, u"3 KB"},  {40960, u"40 KB"},
        {1048576, u"1,024 KB"},
    };
    for (const Case &c : cases) EXPECT_EQ(FormatKilobytes(c.n, kEnglish), c.expected) << c.n;
}

TEST(SizeText, SizeTextJoinsBothWithTheFormatsUnits) {
    EXPECT_EQ(FormatSizeText(40960, kEnglish), u"40,960 bytes (40 KB)");
    EXPECT_EQ(FormatSizeText(0, kEnglish), u"0 bytes (0 KB)");
    // Only the units change here; grouping stays the default comma, so 2049 gives "2,049 octets (3
    // Ko)".
    NumberFormat units;
    units.bytesUnit = u"octets";
    units.kilobytesUnit = u"Ko";
    EXPECT_EQ(FormatSizeText(0, units), u"0 octets (0 Ko)");
    EXPECT_EQ(FormatSizeText(2049, units), u"2,049 octets (3 Ko)");
}

TEST(SizeText, GroupingFollowsTheFormat) {
    NumberFormat german;
    german.groupSeparator = u".";
    german.bytesUnit = u"Bytes";
    NumberFormat spanish = german;  // no separator in front of a single digit
    // The leading group joins the next one when it has fewer than two digits: 1234 stays "1234",
    // 12345 becomes "12.345", and -1234567 becomes "-1234.567".
    spanish.leastDigits = 2;
    NumberFormat indian;
    // The lowest group keeps three digits and the groups above it take two: 1234567 becomes
    // "12,34,567".
    indian.higherGroups = 2;
    NumberFormat arabic;
    arabic.groupSeparator = u"\u066C";
    arabic.minusSign = u"\u061C-";
    // Digits are counted from U+0660, so 1 is written U+0661; the minus sign here is two units.
    arabic.zeroDigit = U'\u0660';
    NumberFormat ungrouped;
    ungrouped.groupSeparator.clear();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

    struct Case {
        const char *name;
        const NumberFormat &format;
        std::int64_t n;
        std::u16string expected;
    };
    const Case cases[] = {
        {"German", german, 1048576, u"1.048.576"},
        {"German, below a thousand", german, 999, u"999"},
        {"Spanish, four digits", spanish, 1234, u"1234"},
        {"Spanish, five digits", spanish, 12345, u"12.345"},
        {"Spanish, seven digits", spanish, -1234567, u"-1234.567"},
        {"Indian", indian, 1234567, u"12,34,567"},
        {"Indian, thirteen digits", indian, 1234567890123, u"12,34,56,78,90,123"},
        {"Arabic digits and sign", arabic, -1234, u"\u061C-\u0661\u066C\u0662\u0663\u0664"},
        {"ungrouped", ungrouped, 1234567, u"1234567"},
        {"largest", kEnglish, kMax, u"9,223,372,036,854,775,807"},
        {"smallest", kEnglish, kMin, u"-9,223,372,036,854,775,808"},
    };
    for (const Case &c : cases) EXPECT_EQ(FormatInteger(c.n, c.format), c.expected) << c.name;

    // The sizes use the format throughout, and zero is always written "0".
    EXPECT_EQ(FormatSizeText(40960, german), u"40.960 Bytes (40 KB)");
    EXPECT_EQ(FormatKilobytes(2049 * 1024, german), u"2.049 KB");
    EXPECT_EQ(FormatSizeText(0, arabic), u"0 bytes (0 KB)");
    // kMin is -2^63, an exact multiple of 1024, so rounding up leaves -2^53 with no overflow.
    EXPECT_EQ(FormatKilobytes(kMin, kEnglish), u"-9,007,199,254,740,992 KB");
}

}  // namespace
