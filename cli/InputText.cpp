#include "cli/InputText.h"

#include <algorithm>
#include <utility>

#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"

namespace tessaline::cli {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kReplacement = 0xFFFD;

// UTF-16 of either byte order; clean is false when a unit is cut off or a
// surrogate stands alone.
std::u16string decodeUtf16(std::string_view bytes, bool bigEndian, bool *clean) {
    std::u16string text;
    text.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    if (bytes.size() % 2 != 0) {
        text.push_back(kReplacement);
        *clean = false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            text[i] = kReplacement;
            *clean = false;
        }
    }
    return text;
}

// The text, and whether decoding it met no error (a UTF-16 text of odd length
// or with a lone surrogate is damaged; anything else decodes).
std::u16string decode(std::string_view bytes, bool *clean) {
    *clean = true;
    const bool littleEndian = bytes.starts_with("\xFF\xFE");
    if (littleEndian || bytes.starts_with("\xFE\xFF")) return decodeUtf16(bytes.substr(2), !littleEndian, clean);
    if (!IsValidUtf8(bytes)) return FromWindows1252(bytes);
    std::u16string text = FromUtf8(bytes);
    if (!text.empty() && text.front() == kByteOrderMark) text.erase(0, 1);
    return text;
}

bool isTextCharacter(char16_t u) { return u >= 32 || u == 8 || u == 9 || u == 10 || u == 12 || u == 13; }

}  // namespace

std::u16string DecodeText(std::string_view bytes) {
    bool clean = true;
    return decode(bytes, &clean);
}

bool IsPlainText(std::string_view bytes, std::u16string *text) {
    bool clean = true;
    std::u16string decoded = decode(bytes, &clean);
    if (!clean || !std::all_of(decoded.cbegin(), decoded.cend(), isTextCharacter)) return false;
    *text = std::move(decoded);
    return true;
}

}  // namespace tessaline::cli
