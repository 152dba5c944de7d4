#include "core/text/LineEnds.h"

#include "core/text/Unicode.h"

#include <algorithm>
#include <cstdint>

namespace tessaline {

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

bool IsLineBreak(char16_t c) { return c == kCr || c == kLf; }

// A unit that is one character of the record and no line break: above CR and
// no surrogate. Nearly all of a text is such units.
constexpr bool IsPlainUnit(char16_t c) { return c > kCr && (c < 0xD800 || c > 0xDFFF); }

// 1 for a unit that is not plain, else 0, worked out in 16 bits: the compiler
// then tests as many units an instruction as a vector has 16-bit lanes, where
// a wider result would have it widen every unit first.
constexpr std::uint16_t NotPlain(char16_t c) {
    return static_cast<std::uint16_t>((c <= kCr) | (static_cast<std::uint16_t>(c - 0xD800u) < 0x800u));
}

// The end of the run of plain units from i on. Blocks of units are tested
// whole, with no early exit inside a block, so the compiler can test many
// units an instruction; a text is measured and copied several times on its
// way into a message.
std::size_t PlainRunEnd(std::u16string_view text, std::size_t i) {
    constexpr std::size_t kBlock = 32;
    while (i + kBlock <= text.size()) {
        std::uint16_t other = 0;
        for (std::size_t k = 0; k < kBlock; ++k) other |= NotPlain(text[i + k]);
        if (other != 0) break;
        i += kBlock;
    }
    while (i < text.size() && IsPlainUnit(text[i])) ++i;
    return i;
}

}  // namespace

RecordCharacter RecordCharacterAt(std::u16string_view text, std::size_t i, LineEnds ends) {
    const char16_t c = text[i];
    const bool hasNext = i + 1 < text.size();
    if (IsHighSurrogate(c) && hasNext && IsLowSurrogate(text[i + 1])) return {2, 1};
    if (ends == LineEnds::CrLf && IsLineBreak(c)) return {c == kCr && hasNext && text[i + 1] == kLf ? 2 : 1, 2};
    return {1, 1};
}

std::size_t RecordLineEndsSize(std::u16string_view text) { return MeasureRecord(text).units; }

char16_t *RecordLineEndsInto(std::u16string_view text, char16_t *out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t run = PlainRunEnd(text, i);
        out = std::copy(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(run), out);
        if (run == text.size()) break;
        i = run;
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

std::size_t RecordLength(std::u16string_view text, LineEnds ends) { return MeasureRecord(text, ends).length; }

RecordSize MeasureRecord(std::u16string_view text, LineEnds ends) {
    RecordSize size;
    for (std::size_t i = 0; i < text.size();) {
        // Most characters are one unit and one character of the record: a
        // run of them is counted in one tight pass.
        const std::size_t run = i;
        i = PlainRunEnd(text, i);
        size.length += i - run;
        size.units += i - run;
        if (i == text.size()) break;
        const RecordCharacter c = RecordCharacterAt(text, i, ends);
        size.length += static_cast<std::size_t>(c.length);
        // Every line break, CR LF or a lone CR or LF, becomes two units.
        size.units += ends == LineEnds::CrLf && IsLineBreak(text[i]) ? 2 : static_cast<std::size_t>(c.units);
        i += static_cast<std::size_t>(c.units);
    }
    return size;
}

namespace {

template <typename Char>
std::basic_string<Char> TextFileLinesOf(std::basic_string_view<Char> text, std::basic_string_view<Char> lineEnd) {
    std::basic_string<Char> out;
    if (text.empty()) return out;
    out.reserve(text.size() + lineEnd.size());
    LineBreakFinder<Char> breaks(text);
    std::size_t start = 0;
    for (std::size_t i = breaks.from(0); i < text.size(); i = breaks.from(start)) {
        out.append(text.substr(start, i - start));
        out.append(lineEnd);
        start = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
    }
    out.append(text.substr(std::min(start, text.size())));
    out.append(lineEnd);
    return out;
}

}  // namespace

std::u16string TextFileLines(std::u16string_view text, std::u16string_view lineEnd) {
    return TextFileLinesOf(text, lineEnd);
}

std::string TextFileLines(std::string_view text, std::string_view lineEnd) { return TextFileLinesOf(text, lineEnd); }

}  // namespace tessaline
