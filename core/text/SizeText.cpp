#include "core/text/SizeText.h"

#include "core/text/Unicode.h"

#include <algorithm>

namespace tessaline {

namespace {

constexpr std::int64_t kBytesPerKilobyte = 1024;

}  // namespace

std::u16string FormatInteger(std::int64_t n, const NumberFormat &format) {
    // The magnitude in unsigned arithmetic, where the most negative number
    // has one too.
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>(magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    // The positions (digits counted from the left) before which a separator
    // stands: from the units leftwards, while enough digits remain to its left.
    bool separatorBefore[20] = {};
    if (!format.groupSeparator.empty() && format.firstGroup > 0) {
        const int higher = std::max(format.higherGroups, 1);
        for (int left = count - format.firstGroup; left >= std::max(format.leastDigits, 1); left -= higher)
            separatorBefore[left] = true;
    }

    std::u16string out;
    if (n < 0) out += format.minusSign;
    for (int i = 0; i < count; ++i) {
        if (separatorBefore[i]) out += format.groupSeparator;
        AppendCodePoint(out, format.zeroDigit + static_cast<char32_t>(digits[count - 1 - i]));
    }
    return out;
}

std::u16string FormatByteCount(std::int64_t n, const NumberFormat &format) {
    return (n == 0 ? std::u16string(u"0") : FormatInteger(n, format)) + u' ' + format.bytesUnit;
}

std::u16string FormatKilobytes(std::int64_t n, const NumberFormat &format) {
    if (n == 0) return u"0 " + format.kilobytesUnit;
    // Rounded up: a file of one byte still occupies a kilobyte for the reader.
    const std::int64_t kilobytes =
        n % kBytesPerKilobyte == 0 ? n / kBytesPerKilobyte : (n - 1) / kBytesPerKilobyte + 1;
    return FormatInteger(kilobytes, format) + u' ' + format.kilobytesUnit;
}

std::u16string FormatSizeText(std::int64_t n, const NumberFormat &format) {
    return FormatByteCount(n, format) + u" (" + FormatKilobytes(n, format) + u")";
}

}  // namespace tessaline
