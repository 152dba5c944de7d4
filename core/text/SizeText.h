// Sizes as the user reads them: byte counts with digit grouping, and whole
// kilobytes of 1024 bytes rounded up.
//
// The core knows no locale: a front-end describes how its locale writes an
// integer in a NumberFormat (Qt's QLocale, Windows' GetLocaleInfoEx), and
// ProgramNumberFormat (ProgramText.h) turns that into how the program's
// language writes numbers and sizes; the default is the English one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaline {

struct NumberFormat {
    std::u16string groupSeparator = u",";  // empty: digits are not grouped
    std::u16string minusSign = u"-";
    char32_t zeroDigit = U'0';             // the digits are the ten code points from here
    // Digits in the group next to the units, in every group further left, and
    // the fewest digits that must stand left of a separator for it to be
    // written: 3, 3, 1 gives 1,234 and 12,34,567 is 3, 2, 1; with 3, 3, 2 a
    // separator appears from 12.345 on, and 1234.567 keeps its four digits.
    int firstGroup = 3;
    int higherGroups = 3;
    int leastDigits = 1;
    // The language whose numbers these are (ISO 639, lower case: "de"); empty
    // when not known. A locale's digits are used only for its own language.
    std::u16string language;
    // The units after a byte count and a count of kilobytes.
    std::u16string bytesUnit = u"bytes";
    std::u16string kilobytesUnit = u"KB";
};

// n in the given format, without decimals.
std::u16string FormatInteger(std::int64_t n, const NumberFormat &format);

// "0 bytes" for 0, otherwise n with digit grouping (and a minus sign when
// negative), then a space and the format's unit of bytes.
std::u16string FormatByteCount(std::int64_t n, const NumberFormat &format);

// "0 KB" for 0, otherwise the kilobytes rounded up: 1 and 1024 give "1 KB",
// 1025 gives "2 KB".
std::u16string FormatKilobytes(std::int64_t n, const NumberFormat &format);

// Byte count and kilobytes together, e.g. "40,960 bytes (40 KB)".
std::u16string FormatSizeText(std::int64_t n, const NumberFormat &format);

}  // namespace tessaline
