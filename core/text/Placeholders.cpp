/*
 * Copies text into a new string in one left-to-right pass, appending each literal stretch as it
 * stands and, at each marker, the chosen value in its place; the index only moves forward, so an
 * appended value is never scanned again.
 */
#include "core/text/Placeholders.h"

#include <cstddef>

namespace tessaline {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::u16string FillPlaceholders(std::u16string_view text, std::initializer_list<std::u16string_view> values) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t marker = text.find(u'%', i);
        // A '%' that is last or not followed by a digit is copied with the text before it, and
        // scanning resumes right after it: in "%%1" the first '%' stays and "%1" is filled.
        if (marker == std::u16string_view::npos || marker + 1 >= text.size() || !isDigit(text[marker + 1])) {
            const std::size_t end = marker == std::u16string_view::npos ? text.size() : marker + 1;
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        out.append(text.substr(i, marker - i));
        // Two digits at most, so "%10" names the tenth value and "%100" is
        // the tenth value followed by a 0.
        std::size_t end = marker + 2;
        std::size_t number = static_cast<std::size_t>(text[marker + 1] - u'0');
        if (end < text.size() && isDigit(text[end])) {
            number = number * 10 + static_cast<std::size_t>(text[end] - u'0');
            ++end;
        }
        // "%0" and a number beyond the values ("%3" with two values) are copied back unchanged,
        // including every digit that was read.
        if (number >= 1 && number <= values.size())
            out.append(*(values.begin() + (number - 1)));
        else
            out.append(text.substr(marker, end - marker));
        i = end;
    }
    return out;
}

}  // namespace tessaline
