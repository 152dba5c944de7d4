#include "core/text/LineEnds.h"

#include "core/text/Unicode.h"

namespace tessaline {

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

bool IsLineBreak(char16_t c) { return c == kCr || c == kLf; }

}  // namespace

RecordCharacter RecordCharacterAt(std::u16string_view text, std::size_t i, LineEnds ends) {
    const char16_t c = text[i];
    const bool hasNext = i + 1 < text.size();
    if (IsHighSurrogate(c) && hasNext && IsLowSurrogate(text[i + 1])) return {2, 1};
    if (ends == LineEnds::CrLf && IsLineBreak(c)) return {c == kCr && hasNext && text[i + 1] == kLf ? 2 : 1, 2};
    return {1, 1};
}

std::size_t RecordLineEndsSize(std::u16string_view text) {
    // A lone CR or LF grows by one unit, a CR LF stays; CR LF counts as one
    // CR and one LF, less the one it does not grow by.
    std::size_t breaks = 0;
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Anything above CR is neither; most of a text is skipped so.
        if (text[i] > kCr) continue;
        breaks += IsLineBreak(text[i]);
        pairs += text[i] == kLf && i > 0 && text[i - 1] == kCr;
    }
    return text.size() + breaks - 2 * pairs;
}

char16_t *RecordLineEndsInto(std::u16string_view text, char16_t *out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (!IsLineBreak(c)) {
            *out++ = c;
            continue;
        }
        if (c == kCr && i + 1 < text.size() && text[i + 1] == kLf) ++i;
        *out++ = kCr;
        *out++ = kLf;
    }
    return out;
}

std::u16string RecordLineEnds(std::u16string_view text, LineEnds ends) {
    if (ends == LineEnds::AsGiven) return std::u16string(text);
    std::u16string out(RecordLineEndsSize(text), u'\0');
    RecordLineEndsInto(text, out.data());
    return out;
}

std::size_t RecordLength(std::u16string_view text, LineEnds ends) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Most characters are one unit and one character of the record: a
        // run of them is counted in one tight pass.
        const std::size_t run = i;
        while (i < text.size() && text[i] > u'\r' && !IsHighSurrogate(text[i])) ++i;
        length += i - run;
        if (i == text.size()) break;
        const RecordCharacter c = RecordCharacterAt(text, i, ends);
        length += static_cast<std::size_t>(c.length);
        i += static_cast<std::size_t>(c.units);
    }
    return length;
}

}  // namespace tessaline
