#include "core/message/StatusText.h"

#include "core/message/NoticeText.h"
#include "core/text/Entries.h"
#include "core/text/LineEnds.h"
#include "core/text/Placeholders.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"

#include <algorithm>

namespace tessaline {

namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";

// The plural entries carry the digit 2 where the count goes.
std::u16string countText(int entry, std::int64_t n, const NumberFormat &format) {
    const std::u16string text = GetProgramText(entry);
    const std::u16string count = FormatInteger(n, format);
    std::u16string out;
    for (const char16_t c : text) {
        if (c == u'2')
            out += count;
        else
            out += c;
    }
    return out;
}

}  // namespace

std::u16string TextboxStatusText(std::int64_t n, const NumberFormat &format) {
    return n == 1 ? GetProgramText(entries::kTextboxOneCharacter) : countText(entries::kTextboxCharacters, n, format);
}

std::u16string ClipboardStatusText(std::int64_t n, const NumberFormat &format) {
    if (n == 0)
        return GetProgramText(entries::kClipboardEmpty);
    return n == 1 ? GetProgramText(entries::kClipboardOneByte) : countText(entries::kClipboardBytes, n, format);
}

std::u16string ClipboardTooLongText(std::int64_t n, std::int64_t maxSize, const NumberFormat &format) {
    return GetProgramText(entries::kClipboardTooLong) + u": " + FormatSizeText(n, false, format) + std::u16string(kLineEnd) +
           std::u16string(kLineEnd) + GetProgramText(entries::kSizeLimit) + u" " + FormatSizeText(maxSize, false, format) +
           u".";
}

std::u16string FileNotSavedText(std::u16string_view path, std::u16string_view reason, bool leftIncomplete) {
    std::u16string text = FillPlaceholders(GetProgramText(entries::kFileNotSaved), {path, reason});
    if (leftIncomplete)
        text += std::u16string(kLineEnd) + FillPlaceholders(GetProgramText(entries::kFileLeftIncomplete), {path});
    return text;
}

std::u16string ClipboardErrorText(bool outOfMemory, std::u16string_view description) {
    if (outOfMemory)
        return GetProgramText(entries::kClipboardNoMemory);
    return description.empty() ? GetProgramText(entries::kClipboardUnavailable) : std::u16string(description);
}

std::u16string ConfirmUnmappableText(std::int64_t count, std::u16string_view characters, const NumberFormat &format) {
    return FillPlaceholders(GetProgramText(entries::kConfirmUnmappable),
                            {FormatInteger(count, format), UnmappableCharactersText(characters, GetProgramText, format)});
}

TextLimitCut CutToLimit(std::u16string_view text, std::ptrdiff_t caret, std::ptrdiff_t maxSize) {
    const auto size = static_cast<std::ptrdiff_t>(text.size());
    const std::ptrdiff_t excess = static_cast<std::ptrdiff_t>(RecordLength(text)) - maxSize;
    if (excess <= 0)
        return {};
    caret = std::clamp<std::ptrdiff_t>(caret, 0, size);
    const auto at = [&](std::ptrdiff_t i) { return text[static_cast<std::size_t>(i)]; };
    // The character in front of the caret, or the first one when the caret
    // is at the start; a key stroke may bring a surrogate pair, and Return
    // a line break that the record holds as two characters.
    std::ptrdiff_t start = 0;
    if (caret > 0) {
        start = caret - 1;
        if (start > 0 && IsLowSurrogate(at(start)) && IsHighSurrogate(at(start - 1)))
            --start;
        else if (start > 0 && at(start) == u'\n' && at(start - 1) == u'\r')
            --start;
    }
    const RecordCharacter typed = RecordCharacterAt(text, static_cast<std::size_t>(start));
    if (excess <= typed.length)
        return {true, start, typed.units};
    std::ptrdiff_t keep = 0;
    std::ptrdiff_t length = 0;
    while (keep < size) {
        const RecordCharacter next = RecordCharacterAt(text, static_cast<std::size_t>(keep));
        if (length + next.length > maxSize)
            break;
        length += next.length;
        keep += next.units;
    }
    return {true, keep, size - keep};
}

}  // namespace tessaline
