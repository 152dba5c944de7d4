#include "core/text/ControlEscapes.h"

#include "core/text/Unicode.h"

namespace tessaline {

namespace {

bool isControl(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    switch (c) {
    case 0x061C:  // Arabic letter mark
    case 0x200E:  // left-to-right mark
    case 0x200F:  // right-to-left mark
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
        return true;
    default:
        // Embeddings and overrides, then isolates; and surrogates, which
        // CodePointAt gives only when they stand alone.
        return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || (c >= 0xD800 && c <= 0xDFFF);
    }
}

void appendEscape(std::u16string &out, char32_t c) {
    // A byte of a name that is not UTF-8 (FromUtf8Name) shows as that byte.
    if (c >= 0xDC80 && c <= 0xDCFF) c -= 0xDC00;
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    const int digits = c < 0x100 ? 2 : 4;
    out += u'\\';
    out += digits == 2 ? u'x' : u'u';
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
}

}  // namespace

std::u16string EscapeControls(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t units = 1;
        const char32_t c = CodePointAt(text, i, &units);
        if (isControl(c))
            appendEscape(out, c);
        else
            out.append(text.substr(i, units));
        i += units;
    }
    return out;
}

}  // namespace tessaline
