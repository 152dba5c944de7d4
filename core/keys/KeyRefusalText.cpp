/*
 * Turns a key refusal into text in the current language by choosing the refusal's entry and
 * filling its placeholder, if it has one; unmappable characters are listed one by one, separated
 * by spaces.
 */
#include "core/keys/KeyRefusalText.h"

#include "core/text/Entries.h"
#include "core/text/Placeholders.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"

#include <string>

namespace tessaline {

namespace {

std::u16string codeName(char32_t c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    // Hex digits are prepended from the lowest nibble up, padded to at least four, so 0xA gives
    // "000A" and 0x1F600 gives "1F600".
    for (char32_t rest = c; rest != 0 || digits.size() < 4; rest >>= 4) digits.insert(digits.begin(), kHex[rest & 0xF]);
    return FromAscii("U+" + digits);
}

std::u16string visibleList(std::u16string_view characters) {
    std::u16string shown;
    for (const char32_t c : CodePoints(characters)) {
        if (!shown.empty()) shown += u' ';
        // A character that would show nothing, such as a space or a lone combining mark, is
        // written as its code instead.
        if (IsPrintable(c) && !IsSpace(c) && !IsNonSpacingMark(c)) {
            AppendCodePoint(shown, c);
        } else {
            shown += codeName(c);
        }
    }
    return shown;
}

}  // namespace

std::u16string KeyRefusalText(const KeyRefusalResult &refusal) {
    switch (refusal.reason) {
    case KeyRefusalReason::None: break;
    case KeyRefusalReason::Unmappable:
        return FillPlaceholders(GetProgramText(entries::kKeyUnmappable), {visibleList(refusal.characters)});
    case KeyRefusalReason::TooLong: return GetProgramText(entries::kKeyTooLong);
    case KeyRefusalReason::TooShort:
        return FillPlaceholders(GetProgramText(entries::kKeyTooShort), {FromAscii(std::to_string(refusal.length))});
    }
    // Reached only for None, which gives the empty text.
    return {};
}

}  // namespace tessaline
