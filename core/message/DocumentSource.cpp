#include "core/message/DocumentSource.h"

#include "core/message/CharacterKinds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessaline {

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';

// RTF's limits: a control word has at most 32 letters, its parameter at
// most ten digits.
constexpr std::size_t kMaxControlWord = 32;
constexpr std::size_t kMaxParameterDigits = 10;
constexpr std::int64_t kUnicodeRange = 0x10000;

bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int hexValue(char16_t c) {
    if (isDigit(c)) return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Groups whose words are no text of the document: tables, style sheets,
// the document's information, pictures in hexadecimal, page headers and
// footers.
constexpr std::array<std::u16string_view, 18> kDestinations = {
    u"fonttbl", u"colortbl", u"stylesheet", u"info", u"pict", u"listtable", u"listoverridetable", u"rsidtbl",
    u"generator", u"themedata", u"colorschememapping", u"latentstyles", u"datastore", u"xmlnstbl", u"header",
    u"footer", u"headerl", u"headerr"};

struct ControlWord {
    std::u16string_view word;
    bool hasParameter = false;
    std::int64_t parameter = 0;
    std::size_t end = 0;  // behind the word, its parameter and its delimiting space
};

// The control word whose backslash stands at `at`; the caller saw a letter
// behind it.
ControlWord controlWordAt(std::u16string_view text, std::size_t at) {
    ControlWord found;
    std::size_t i = at + 1;
    while (i < text.size() && isLetter(text[i]) && i - at <= kMaxControlWord) ++i;
    found.word = text.substr(at + 1, i - at - 1);
    const bool negative = i < text.size() && text[i] == u'-';
    std::size_t digits = negative ? i + 1 : i;
    std::size_t end = digits;
    while (end < text.size() && isDigit(text[end]) && end - digits < kMaxParameterDigits) {
        found.parameter = found.parameter * 10 + (text[end] - u'0');
        ++end;
    }
    if (end > digits) {
        found.hasParameter = true;
        if (negative) found.parameter = -found.parameter;
        i = end;
    }
    if (i < text.size() && text[i] == u' ') ++i;
    found.end = i;
    return found;
}

bool startsDestination(std::u16string_view text, std::size_t at) {
    if (at + 1 >= text.size() || text[at] != u'\\') return false;
    if (text[at + 1] == u'*') return true;
    if (!isLetter(text[at + 1])) return false;
    const std::u16string_view word = controlWordAt(text, at).word;
    for (const std::u16string_view destination : kDestinations)
        if (word == destination) return true;
    return false;
}

bool atLineStart(std::u16string_view text, std::size_t at) {
    return at == 0 || text[at - 1] == kLF || text[at - 1] == kCR;
}

// Whether a line starts with "BEGIN:V" or a DESCRIPTION property. Looked for
// by their ":" and ";", which most texts seldom hold: a search for the
// words' first letters stops at every capital of a text of megabytes.
bool showsCalendar(std::u16string_view text) {
    static constexpr std::u16string_view kBegin = u"BEGIN:V";
    static constexpr std::u16string_view kDescription = u"DESCRIPTION";
    constexpr std::size_t kBeginColon = 5;
    const std::size_t n = text.size();
    for (std::size_t i = FindAsciiCharacter(text, u':', 0, n); i < n; i = FindAsciiCharacter(text, u':', i + 1, n)) {
        if (i >= kBeginColon && atLineStart(text, i - kBeginColon) && text.substr(i - kBeginColon).starts_with(kBegin))
            return true;
        if (i >= kDescription.size() && atLineStart(text, i - kDescription.size()) &&
            text.substr(i - kDescription.size(), kDescription.size()) == kDescription)
            return true;
    }
    for (std::size_t i = FindAsciiCharacter(text, u';', 0, n); i < n; i = FindAsciiCharacter(text, u';', i + 1, n)) {
        if (i >= kDescription.size() && atLineStart(text, i - kDescription.size()) &&
            text.substr(i - kDescription.size(), kDescription.size()) == kDescription)
            return true;
    }
    return false;
}

// The end of the run of characters from `from` on that RTF takes as they
// stand: all but braces, backslashes and line ends. Nearly every character
// of a document is one; eight are looked at a step where the processor
// compares eight at once.
std::size_t plainRunEnd(std::u16string_view text, std::size_t from) {
    const auto special = [](char16_t c) { return c == u'{' || c == u'}' || c == u'\\' || c == kCR || c == kLF; };
    std::size_t i = from;
#if defined(__SSE2__)
    for (; text.size() - i >= 8; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i));
        const auto is = [&](char16_t c) { return _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(c))); };
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_or_si128(is(u'{'), is(u'}')), is(u'\\')), _mm_or_si128(is(kCR), is(kLF)));
        if (const int mask = _mm_movemask_epi8(found); mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
#endif
    while (i < text.size() && !special(text[i])) ++i;
    return i;
}

}  // namespace

bool ReadRtfDocument(std::u16string &text) {
    std::size_t start = FindAsciiCharacter(text, u'{', 0, text.size());
    while (start < text.size() && !std::u16string_view(text).substr(start).starts_with(u"{\\rtf"))
        start = FindAsciiCharacter(text, u'{', start + 1, text.size());
    if (start == text.size()) return false;
    const std::u16string_view view(text);
    const std::size_t n = text.size();
    std::size_t o = start;
    std::size_t i = start;
    int depth = 0;
    // While above zero, the depth of the group being left out.
    int skipped = 0;
    auto put = [&](char16_t c) {
        if (skipped == 0) text[o++] = c;
    };
    while (i < n) {
        const char16_t c = text[i];
        if (c == u'{') {
            ++depth;
            ++i;
            if (skipped == 0 && startsDestination(view, i)) skipped = depth;
        } else if (c == u'}') {
            ++i;
            if (skipped == depth) skipped = 0;
            if (--depth == 0) break;
        } else if (c == kCR || c == kLF) {
            ++i;
        } else if (c != u'\\') {
            // The text between control words goes in one piece.
            const std::size_t end = plainRunEnd(view, i + 1);
            if (skipped == 0) {
                std::char_traits<char16_t>::move(text.data() + o, text.data() + i, end - i);
                o += end - i;
            }
            i = end;
        } else if (i + 1 == n) {
            put(c);
            ++i;
        } else if (const char16_t next = text[i + 1]; isLetter(next)) {
            const ControlWord control = controlWordAt(view, i);
            i = control.end;
            const std::u16string_view word = control.word;
            if (word == u"par" || word == u"line" || word == u"sect" || word == u"page") {
                put(kLF);
            } else if (word == u"tab") {
                put(u'\t');
            } else if (word == u"u" && control.hasParameter) {
                const std::int64_t unit = control.parameter < 0 ? control.parameter + kUnicodeRange : control.parameter;
                put(static_cast<char16_t>(unit));
                // The character shown by programs that know no Unicode.
                if (i + 3 < n && text[i] == u'\\' && text[i + 1] == u'\'')
                    i += 4;
                else if (i < n && text[i] != u'\\' && text[i] != u'{' && text[i] != u'}')
                    ++i;
            }
        } else if (next == u'\'' && i + 3 < n && hexValue(text[i + 2]) >= 0 && hexValue(text[i + 3]) >= 0) {
            put(static_cast<char16_t>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3])));
            i += 4;
        } else {
            if (next == u'\\' || next == u'{' || next == u'}') put(next);
            else if (next == u'~') put(0x00A0);
            else if (next == kCR || next == kLF) put(kLF);
            i += 2;
        }
    }
    while (i < n) text[o++] = text[i++];
    text.resize(o);
    return true;
}

bool UnfoldCalendarLines(std::u16string &text) {
    if (!showsCalendar(text)) return false;
    const std::size_t n = text.size();
    std::size_t o = 0;
    bool changed = false;
    for (std::size_t i = 0; i < n;) {
        // A line at a time: the characters up to its end move as one.
        const std::size_t lineEnd = FindLineEnd(text, i);
        if (o != i) std::char_traits<char16_t>::move(text.data() + o, text.data() + i, lineEnd - i);
        o += lineEnd - i;
        i = lineEnd;
        if (i == n) break;
        std::size_t end = i;
        if (text[i] == kCR && end + 1 < n && text[end + 1] == kLF) ++end;
        if (end + 1 < n && (text[end + 1] == u' ' || text[end + 1] == u'\t')) {
            i = end + 2;
            changed = true;
            continue;
        }
        text[o++] = text[i++];
    }
    text.resize(o);
    return changed;
}

}  // namespace tessaline
