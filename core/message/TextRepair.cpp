#include "core/message/TextRepair.h"

#include "core/message/BlockFinder.h"
#include "core/message/CharacterKinds.h"
#include "core/message/DocumentSource.h"
#include "core/platform/LargeMemory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessaline {

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';

// A tag is short and stays on its line; looking no further keeps a text full
// of "<" linear.
constexpr std::size_t kMaxTagLength = 256;
// The longest character reference read ("ZeroWidthSpace").
constexpr std::size_t kMaxReferenceName = 16;
// "&amp;amp;nbsp;": text escaped twice over, then once more.
constexpr int kMaxReferenceNesting = 3;
// Longer heads are prose, not prefixes: a time stamp with date and nick name
// fits with room to spare.
constexpr std::size_t kMaxPrefixLength = 48;
// Lines numbered without a separator count up over this many lines before
// their numbers go: two lines of a message may well start with 4 and 5.
constexpr int kNumberedLinesToStart = 3;
// Line numbers of more digits than this are none.
constexpr std::size_t kMaxLineNumberDigits = 9;
// No line of a message holds fewer symbols than its shortest last line.
constexpr std::size_t kMinLineSymbols = 8;
// Only a line of at least this many symbols counts as doubled: empty lines
// and short prose repeat by themselves.
constexpr std::size_t kMinDoubledSymbols = kMinLineSymbols;
// A log has a few kinds of line prefix; a text with far more is none.
constexpr std::size_t kMaxPrefixShapes = std::size_t{1} << 16;

constexpr std::size_t kAsciiSize = 128;

constexpr std::array<bool, kAsciiSize> makeSymbolTable() {
    std::array<bool, kAsciiSize> table{};
    for (const char c : strSymbols) table[static_cast<unsigned char>(c)] = true;
    return table;
}

// Asked for every character of texts of many megabytes, several times over.
constexpr std::array<bool, kAsciiSize> kIsSymbol = makeSymbolTable();

bool isSymbol(char16_t c) { return c < kAsciiSize && kIsSymbol[c]; }
bool isLineEnd(char16_t c) { return c == kCR || c == kLF || IsOtherLineSeparator(c); }
constexpr bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isBlankOrInvisible(char16_t c) { return (IsBlankCharacter(c) && !isLineEnd(c)) || IsInvisibleCharacter(c); }
// The same for the algorithms, which then read each line's head without a
// call through a pointer for each character.
constexpr auto kBlankOrInvisible = [](char16_t c) { return isBlankOrInvisible(c); };

struct NamedReference {
    std::u16string_view name;
    char16_t character;
};

// What text and mail composers write: blanks, invisible characters, and the
// characters that HTML must escape.
constexpr std::array<NamedReference, 17> kNamedReferences = {{
    {u"nbsp", 0x00A0}, {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''},
    {u"shy", 0x00AD}, {u"ensp", 0x2002}, {u"emsp", 0x2003}, {u"thinsp", 0x2009}, {u"zwnj", 0x200C},
    {u"zwj", 0x200D}, {u"lrm", 0x200E}, {u"rlm", 0x200F}, {u"NewLine", kLF}, {u"Tab", u'\t'},
    {u"ZeroWidthSpace", 0x200B},
}};

std::optional<char16_t> referenceValue(std::u16string_view name) {
    if (name.size() >= 2 && name[0] == u'#') {
        const bool hex = name[1] == u'x' || name[1] == u'X';
        std::uint32_t value = 0;
        const std::u16string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return std::nullopt;
        for (const char16_t c : digits) {
            int digit = -1;
            if (isDigit(c)) digit = c - u'0';
            else if (hex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
            if (digit < 0) return std::nullopt;
            value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            if (value > 0xFFFF) return std::nullopt;
        }
        if (value == 0) return std::nullopt;
        return static_cast<char16_t>(value);
    }
    for (const NamedReference &r : kNamedReferences)
        if (r.name == name) return r.character;
    return std::nullopt;
}

struct Reference {
    char16_t character = 0;
    std::size_t length = 0;  // 0: no reference here
};

// The character reference that starts with the "&" at `at`; an "&amp;" that
// another reference follows is read as that one.
Reference referenceAt(std::u16string_view text, std::size_t at) {
    Reference found;
    std::size_t nameBegin = at + 1;
    for (int level = 0; level < kMaxReferenceNesting; ++level) {
        std::size_t end = nameBegin;
        while (end < text.size() && end - nameBegin < kMaxReferenceName &&
               (isAsciiLetter(text[end]) || isDigit(text[end]) || text[end] == u'#'))
            ++end;
        if (end == nameBegin || end == text.size() || text[end] != u';') break;
        const std::u16string_view name = text.substr(nameBegin, end - nameBegin);
        const std::optional<char16_t> value = referenceValue(name);
        if (!value) break;
        found = {*value, end + 1 - at};
        if (*value != u'&') break;
        nameBegin = end + 1;
    }
    return found;
}

// The first position at or after `from` that `find` finds, by a scan that
// resumes where the last one ended: asked with ever larger `from`, all calls
// together read the text once.
template <class Finder>
class NextPosition {
public:
    NextPosition(std::u16string_view text, Finder find) : m_text(text), m_find(find) {}
    std::size_t from(std::size_t from) {
        if (m_scanned && m_at >= from) return m_at;
        m_at = m_find(m_text, std::max(from, m_scanned ? m_at : 0));
        m_scanned = true;
        return m_at;
    }

private:
    std::u16string_view m_text;
    Finder m_find;
    std::size_t m_at = 0;
    bool m_scanned = false;
};

#if defined(__SSE2__)
// Two bits for each of the eight characters at `at` that is LF, VT, FF or CR,
// or lies beyond ASCII (where the other line ends are), or equals `mark`.
// Unsigned ranges are compared as signed ones, each lane biased by 2^15.
unsigned lineEndOrWideMask(const char16_t *at, __m128i marks) {
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    const __m128i lineEnds = _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(v, _mm_set1_epi16(0x0A)), bias),
                                             _mm_set1_epi16(static_cast<short>(0x8004)));
    const __m128i beyondAscii = _mm_cmpgt_epi16(_mm_xor_si128(v, bias), _mm_set1_epi16(static_cast<short>(0x807F)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(lineEnds, beyondAscii), marks)));
}
#endif

// The first line end of any kind at or after `from`, or the text's end. Tags
// send unescape looking for one in every line of HTML: eight characters are
// passed over at a time where the processor can.
std::size_t findLineEnd(std::u16string_view text, std::size_t from) {
    const char16_t *const begin = text.data();
    const char16_t *const end = begin + text.size();
    const char16_t *at = begin + from;
    for (;;) {
#if defined(__SSE2__)
        for (; end - at >= 8; at += 8) {
            if (const unsigned mask = lineEndOrWideMask(at, _mm_setzero_si128()); mask != 0) {
                at += __builtin_ctz(mask) / 2;
                break;
            }
        }
#endif
        if (at == end || isLineEnd(*at)) return static_cast<std::size_t>(at - begin);
        ++at;
    }
}

// The characters that unescape reads as they are: all but line ends and the
// starts of escapes, references and tags.
constexpr std::array<bool, kAsciiSize> kAsciiPlain = [] {
    std::array<bool, kAsciiSize> plain{};
    plain.fill(true);
    plain[kCR] = plain[kLF] = plain[0x0B] = plain[0x0C] = false;
    plain['\\'] = plain['&'] = plain['<'] = false;
    return plain;
}();

bool isPlain(char16_t c) { return c < kAsciiSize ? kAsciiPlain[c] : !IsOtherLineSeparator(c); }

// How many characters from `from` on, before `end`, are plain. Eight are
// looked at a time where the processor can: a step stops at anything outside
// ASCII too, which one look then tells.
std::size_t plainRunLength(const char16_t *from, const char16_t *end) {
    const char16_t *at = from;
    for (;;) {
#if defined(__SSE2__)
        for (; end - at >= 8; at += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
            const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'\\')),
                                                            _mm_cmpeq_epi16(v, _mm_set1_epi16(u'&'))),
                                               _mm_cmpeq_epi16(v, _mm_set1_epi16(u'<')));
            if (const unsigned mask = lineEndOrWideMask(at, marks); mask != 0) {
                at += __builtin_ctz(mask) / 2;
                break;
            }
        }
#endif
        if (at == end || !isPlain(*at)) return static_cast<std::size_t>(at - from);
        ++at;
    }
}

// Escapes, references, tags and line ends, character by character, in the
// text's own storage: no step writes more characters than it reads, so the
// write position never passes the read position and what lies ahead is still
// the original. Every line ends with LF, the last one too. `changed` is set
// when more than line ends changed.
void unescape(std::u16string &text, bool &changed) {
    const std::size_t n = text.size();
    std::size_t o = 0;
    // The original character in front of the one being read; the one in the
    // text may have been overwritten already.
    char16_t previous = 0;
    NextPosition nextGreater(text, [](std::u16string_view view, std::size_t from) {
        while (from < view.size() && view[from] != u'>') ++from;
        return from;
    });
    NextPosition nextLineEnd(text, findLineEnd);
    auto backslashesAt = [&](std::size_t at) {
        std::size_t end = at;
        while (end < n && text[end] == u'\\') ++end;
        return end - at;
    };
    for (std::size_t i = 0; i < n; ++i) {
        // Characters that no step below changes, nearly all of a text, in a
        // loop of their own; not even copied while nothing was dropped.
        if (isPlain(text[i])) {
            const std::size_t length = plainRunLength(text.data() + i, text.data() + n);
            if (o != i) std::char_traits<char16_t>::move(text.data() + o, text.data() + i, length);
            i += length;
            o += length;
            // Written over by itself at most.
            previous = text[i - 1];
            if (i == n) break;
        }
        const std::size_t first = i;
        const char16_t c = text[i];
        if (c == kCR) {
            if (i + 1 < n && text[i + 1] == kLF) ++i;
            else if (i + 2 < n && text[i + 1] == kCR && text[i + 2] == kLF) i += 2;
            text[o++] = kLF;
        } else if (isLineEnd(c)) {
            // A separator beside a CR or LF (a form feed starting a page)
            // adds no line end of its own.
            const bool besideLineEnd =
                previous == kCR || previous == kLF || (i + 1 < n && (text[i + 1] == kCR || text[i + 1] == kLF));
            if (c == kLF || !besideLineEnd) text[o++] = kLF;
        } else if (c == u'\\') {
            const std::size_t count = backslashesAt(i);
            const std::size_t after = i + count;
            const char16_t next = after < n ? text[after] : kLF;
            if (next == u'n' || next == u'r') {
                // "\r\n" as a string literal writes it: one line end.
                std::size_t end = after;
                if (next == u'r') {
                    const std::size_t more = backslashesAt(after + 1);
                    if (more > 0 && after + 1 + more < n && text[after + 1 + more] == u'n') end = after + 1 + more;
                }
                text[o++] = kLF;
                i = end;
                changed = true;
            } else if (next == u'!' || next == u'.' || isLineEnd(next) || isBlankOrInvisible(next)) {
                i = after - 1;
                changed = true;
            } else {
                // Backslashes over backslashes: the characters stay what they were.
                for (std::size_t k = 0; k < count; ++k) text[o++] = u'\\';
                i = after - 1;
            }
        } else if (c == u'&') {
            const Reference reference = referenceAt(text, i);
            if (reference.length == 0) {
                text[o++] = c;
            } else {
                i += reference.length - 1;
                text[o++] = reference.character == u'\r' ? kLF : reference.character;
                changed = true;
            }
        } else if (c == u'<' && i + 1 < n && (isAsciiLetter(text[i + 1]) || text[i + 1] == u'/' || text[i + 1] == u'!')) {
            const std::size_t close = nextGreater.from(i + 1);
            if (close < nextLineEnd.from(i + 1) && close - i <= kMaxTagLength) {
                i = close;
                text[o++] = u' ';
                changed = true;
            } else {
                text[o++] = c;
            }
        } else {
            text[o++] = c;
        }
        // Of several characters read, the last is behind everything written;
        // of one, the text may now hold what it became.
        previous = i == first ? c : text[i];
    }
    text.resize(o);
    if (text.empty() || text.back() != kLF) text += kLF;
}

// The kind of a line prefix: its punctuation, with each run of letters,
// digits or blanks as one mark, hashed.
// The mark of each ASCII character in a prefix's kind, looked up for the
// heads of every line of a text, twice; kRunMark flags the marks of which a
// run counts once.
constexpr std::uint32_t kRunMark = 0x100;
constexpr std::array<std::uint32_t, kAsciiSize> kAsciiMarks = [] {
    std::array<std::uint32_t, kAsciiSize> marks{};
    for (std::size_t c = 0; c < kAsciiSize; ++c) {
        const auto ch = static_cast<char16_t>(c);
        marks[c] = c <= 0x20 ? u' ' | kRunMark
                             : (isDigit(ch) ? u'0' | kRunMark : (isAsciiLetter(ch) ? u'a' | kRunMark : ch));
    }
    return marks;
}();

std::uint64_t prefixShape(std::u16string_view head) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    std::uint32_t last = 0;
    for (const char16_t c : head) {
        std::uint32_t mark = 0;
        if (c < kAsciiSize) {
            mark = kAsciiMarks[c];
        } else {
            if (IsInvisibleCharacter(c)) continue;
            mark = (IsBlankCharacter(c) ? u' ' : u'a') | kRunMark;
        }
        if (mark == last && (mark & kRunMark) != 0) continue;
        last = mark;
        hash = (hash ^ (mark & ~kRunMark)) * 0x100000001b3ULL;
    }
    return hash;
}

struct Line {
    std::size_t begin;
    bool marked;  // ended by AsciiDoc's " +"
    std::size_t tail;  // the symbols that end the line start here
    std::size_t end;   // behind the line's last symbol or other character, markers gone
    std::uint64_t shape;  // of the head before `tail`; 0 when it is no prefix
    std::size_t next;  // behind the line's LF
    // Its prefix is of a kind that other lines have too, and goes: known
    // once every line was measured.
    bool cut = false;
};

// The line that starts at begin, in a text whose every line ends with LF.
// withShape: whether the head's kind of prefix is wanted; it is 0 when not.
Line measure(std::u16string_view text, std::size_t begin, bool withShape = true) {
    const std::size_t lineEnd = FindAsciiCharacter(text, kLF, begin, text.size());
    std::size_t end = lineEnd;
    auto trimBlanks = [&] {
        while (end > begin && isBlankOrInvisible(text[end - 1])) --end;
    };
    trimBlanks();
    // AsciiDoc's hard line break.
    const bool marked = end - begin >= 2 && text[end - 1] == u'+' && IsBlankCharacter(text[end - 2]);
    if (marked) {
        --end;
        trimBlanks();
    }
    std::size_t tail = end;
    for (;;) {
        tail -= SymbolRunLengthBefore(text.data() + begin, text.data() + tail);
        if (tail == begin || !IsInvisibleCharacter(text[tail - 1])) break;
        --tail;
    }
    const std::u16string_view head = text.substr(begin, tail - begin);
    const bool blankHead = std::all_of(head.begin(), head.end(), kBlankOrInvisible);
    const std::uint64_t shape = withShape && !blankHead && head.size() <= kMaxPrefixLength ? prefixShape(head) : 0;
    return {begin, marked, tail, end, shape, std::min(lineEnd + 1, text.size())};
}

bool headIsBlank(std::u16string_view text, const Line &line) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(line.begin),
                       text.begin() + static_cast<std::ptrdiff_t>(line.tail), kBlankOrInvisible);
}

// The digits that the line's symbols start with (at most a line number's).
std::u16string_view leadingDigits(std::u16string_view text, const Line &line) {
    std::size_t end = line.tail;
    while (end < line.end && end - line.tail < kMaxLineNumberDigits && isDigit(text[end])) ++end;
    return text.substr(line.tail, end - line.tail);
}

std::size_t digitCount(std::uint64_t value) {
    std::size_t count = 1;
    for (; value >= 10; value /= 10) ++count;
    return count;
}

std::uint64_t valueOf(std::u16string_view digits) {
    std::uint64_t value = 0;
    for (const char16_t c : digits) value = value * 10 + static_cast<std::uint64_t>(c - u'0');
    return value;
}

// Whether the line, when there is one, starts with the number value straight
// before its symbols.
bool numberedBy(std::u16string_view text, const std::optional<Line> &line, std::uint64_t value) {
    if (!line || !headIsBlank(text, *line)) return false;
    const std::u16string_view digits = leadingDigits(text, *line);
    const std::size_t count = digitCount(value);
    return digits.size() >= count && valueOf(digits.substr(0, count)) == value;
}

// How many leading digits of each line are a line number written straight
// before it: numbers that count up over kNumberedLinesToStart lines, and go
// on counting line after line. Asked for the lines in order, with the lines
// that follow each.
class LineNumbers {
public:
    using Ahead = std::array<std::optional<Line>, kNumberedLinesToStart - 1>;

    std::size_t length(std::u16string_view text, const Line &line, const Ahead &ahead) {
        const std::optional<std::uint64_t> before = std::exchange(m_previous, std::nullopt);
        if (!headIsBlank(text, line)) return 0;
        const std::u16string_view digits = leadingDigits(text, line);
        if (digits.empty()) return 0;
        if (before && numberedBy(text, line, *before + 1)) {
            m_previous = *before + 1;
            return digitCount(*m_previous);
        }
        for (std::size_t length = 1; length <= digits.size(); ++length) {
            const std::uint64_t value = valueOf(digits.substr(0, length));
            bool counts = true;
            for (std::size_t k = 0; k < ahead.size() && counts; ++k)
                counts = numberedBy(text, ahead[k], value + k + 1);
            if (counts) {
                m_previous = value;
                return length;
            }
        }
        return 0;
    }

private:
    std::optional<std::uint64_t> m_previous;
};

// How often each kind of line prefix occurs, told apart only as far as
// "once" and "more than once"; a text with more kinds than kMaxPrefixShapes is
// no log, and the kinds met after that many count as occurring once, so that
// the count needs bounded memory. Asked once or twice for every line of
// texts of millions of lines, it keeps the kinds in one flat table, each in
// a slot of its own with its count in the lowest bit, so that a look-up
// reads one place of memory.
class PrefixShapes {
public:
    PrefixShapes() : m_slots(2 * kMaxPrefixShapes, 0) {}

    // The slot that answers for the kind from now on: one that holds it,
    // or one left empty for good once the table is full.
    std::size_t add(std::uint64_t shape) {
        const std::size_t index = indexOf(keyOf(shape));
        std::uint64_t &slot = m_slots[index];
        if (slot != 0) {
            slot |= kRepeated;
            m_anyRepeated = true;
        } else if (m_used < kMaxPrefixShapes) {
            slot = keyOf(shape);
            ++m_used;
        }
        return index;
    }
    bool anyRepeated() const { return m_anyRepeated; }
    bool repeated(std::uint64_t shape) const {
        return shape != 0 && (m_slots[indexOf(keyOf(shape))] & kRepeated) != 0;
    }
    bool repeatedAt(std::size_t index) const { return (m_slots[index] & kRepeated) != 0; }

private:
    static constexpr std::uint64_t kRepeated = 1;
    // Never 0, which marks an empty slot; the lowest bit is the count's.
    static std::uint64_t keyOf(std::uint64_t shape) {
        const std::uint64_t key = shape & ~kRepeated;
        return key == 0 ? 2 : key;
    }
    // The slot that holds the key, or the empty one where it would go: the
    // table is never more than half full, so the probing ends soon.
    std::size_t indexOf(std::uint64_t key) const {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = static_cast<std::size_t>(key ^ (key >> 29)) & mask;
        while (m_slots[i] != 0 && (m_slots[i] & ~kRepeated) != key) i = (i + 1) & mask;
        return i;
    }

    std::vector<std::uint64_t> m_slots;
    std::size_t m_used = 0;
    bool m_anyRepeated = false;
};

// A line as the first pass over a text measured it, kept small: the second
// pass reads the lines of a text of many megabytes from here.
struct MeasuredLine {
    static constexpr std::uint32_t kNoShape = 0xFFFFFFFF;
    static constexpr std::uint32_t kMarked = 0x80000000;

    std::uint32_t toTail;
    std::uint32_t toEnd;
    std::uint32_t toNext;  // with kMarked when the line was ended by " +"
    std::uint32_t slot;    // the kind of its prefix in the PrefixShapes, or kNoShape

    static MeasuredLine of(const Line &line, std::size_t slot) {
        return {static_cast<std::uint32_t>(line.tail - line.begin), static_cast<std::uint32_t>(line.end - line.tail),
                static_cast<std::uint32_t>(line.next - line.end) | (line.marked ? kMarked : 0),
                static_cast<std::uint32_t>(slot)};
    }
    Line at(std::size_t begin, const PrefixShapes &shapes) const {
        Line line{begin, (toNext & kMarked) != 0, begin + toTail, begin + toTail + toEnd, 0, 0};
        line.next = line.end + (toNext & ~kMarked);
        line.cut = slot != kNoShape && shapes.repeatedAt(slot);
        return line;
    }
};
// Offsets within a line fit in 31 bits where the whole text does.
constexpr std::size_t kMaxMeasuredText = std::size_t{1} << 31;

// The number of a line prefix made of blanks, one number and blanks, as
// pagers and editors write it before each screen row (less -N, vim's
// `number`, cat -n, nl); nothing for any other prefix.
std::optional<std::uint64_t> rowNumber(std::u16string_view head) {
    std::size_t i = 0;
    while (i < head.size() && isBlankOrInvisible(head[i])) ++i;
    const std::size_t digits = i;
    while (i < head.size() && isDigit(head[i]) && i - digits < kMaxLineNumberDigits) ++i;
    if (i == digits) return std::nullopt;
    const std::uint64_t value = valueOf(head.substr(digits, i - digits));
    while (i < head.size() && isBlankOrInvisible(head[i])) ++i;
    if (i != head.size()) return std::nullopt;
    return value;
}

// What a pager or editor did to the lines of a text it numbered, told from
// the rows around each: a line wider than the screen goes on in rows that
// repeat its number (less -N) or leave the number's column blank (vim), and
// an empty line is a row of its number alone.
class NumberedRows {
public:
    // Asked with each line in turn, before it is written; the line's prefix
    // was dropped when cut. Whether the line goes on from the line above.
    bool continues(std::u16string_view text, const Line &line, bool cut) {
        const std::u16string_view head = text.substr(line.begin, line.tail - line.begin);
        const std::optional<std::uint64_t> number = cut ? rowNumber(head) : std::nullopt;
        const bool blankHead = !cut && !head.empty() && line.tail < line.end &&
                               std::all_of(head.begin(), head.end(), kBlankOrInvisible);
        const bool goesOn = (number && m_number == number) || (blankHead && m_width == head.size());
        m_number = number;
        m_width = number ? head.size() : 0;
        return goesOn;
    }

    // Whether the line is a row of a number alone in a numbered text.
    static bool numberAlone(std::u16string_view text, const Line &line) {
        return line.tail < line.end && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(line.tail),
                                                   text.begin() + static_cast<std::ptrdiff_t>(line.end), isDigit) &&
               rowNumber(text.substr(line.begin, line.end - line.begin)).has_value();
    }

private:
    std::optional<std::uint64_t> m_number;
    std::size_t m_width = 0;
};

// The line prefixes, line numbers, markers and doubled lines of an unescaped
// text removed in the text's own storage, which holds nothing else: a text
// of empty lines has more lines than any other, and a table with a row per
// line cost many times the text. Two passes: the first counts the prefixes
// and finds the doubled lines while every line is as read; the second
// writes each line's kept part behind the ones before it, never ahead of
// the line it reads, so that the lines still to come are as read.
bool repairLines(std::u16string &text) {
    const std::u16string_view view(text);
    PrefixShapes shapes;
    std::vector<bool> doubled;
    std::u16string_view above;
    // Lines with a number in front: a text with a few is numbered, and a row
    // of a number alone in it is an empty line.
    std::size_t numbered = 0;
    // What the first pass measured, for the second to read instead of
    // measuring each line again (the kind of prefix, hashed character by
    // character, costs most): within a bound of half a byte for each
    // character, so that a text of short lines measures the lines beyond it
    // again rather than take a table many times its size.
    std::vector<MeasuredLine> measured;
    const bool keepMeasures = view.size() < kMaxMeasuredText;
    const std::size_t maxMeasured = keepMeasures ? view.size() / (2 * sizeof(MeasuredLine)) : 0;
    measured.reserve(maxMeasured);
    AdviseLargePages(measured.data(), maxMeasured * sizeof(MeasuredLine));
    for (std::size_t begin = 0; begin < view.size();) {
        const Line line = measure(view, begin);
        const std::u16string_view whole = view.substr(line.begin, line.end - line.begin);
        doubled.push_back(whole == above && line.end - line.tail >= kMinDoubledSymbols);
        above = whole;
        const std::size_t slot = line.shape != 0 ? shapes.add(line.shape) : std::size_t{MeasuredLine::kNoShape};
        if (measured.size() < maxMeasured) measured.push_back(MeasuredLine::of(line, slot));
        if (line.shape != 0 && line.tail < line.end && rowNumber(view.substr(line.begin, line.tail - line.begin)))
            ++numbered;
        begin = line.next;
    }
    const bool numberedText = numbered >= static_cast<std::size_t>(kNumberedLinesToStart);
    NumberedRows rows;

    bool changed = false;
    LineNumbers numbers;
    LineNumbers::Ahead ahead;
    // Without a prefix that repeats, no line is cut, and the lines' kinds of
    // prefix need not be made again.
    const bool anyPrefixes = shapes.anyRepeated();
    // Asked for the lines in order.
    std::size_t lineIndex = 0;
    auto lineAt = [&](std::size_t begin) -> std::optional<Line> {
        if (begin >= view.size()) return std::nullopt;
        const std::size_t index = lineIndex++;
        if (index < measured.size()) return measured[index].at(begin, shapes);
        Line line = measure(view, begin, anyPrefixes);
        line.cut = line.shape != 0 && shapes.repeated(line.shape);
        return line;
    };
    std::optional<Line> line = lineAt(0);
    std::size_t from = line ? line->next : view.size();
    for (std::optional<Line> &next : ahead) {
        next = lineAt(from);
        from = next ? next->next : view.size();
    }
    std::size_t written = 0;
    for (std::size_t index = 0; line; ++index) {
        const std::size_t number = numbers.length(view, *line, ahead);
        changed = changed || doubled[index] || line->marked;
        if (!doubled[index]) {
            std::size_t begin = line->begin;
            const bool cut = line->cut;
            if (cut) begin = line->tail;
            if (number > 0) begin = line->tail + number;
            if (numberedText && rows.continues(view, *line, cut) && written > 0) {
                --written;  // the row goes on behind the one above
                begin = line->tail;
            }
            if (numberedText && number == 0 && NumberedRows::numberAlone(view, *line)) begin = line->end;
            changed = changed || begin != line->begin;
            const std::size_t length = line->end - begin;
            std::char_traits<char16_t>::move(text.data() + written, text.data() + begin, length);
            written += length;
            text[written++] = kLF;
        }
        line = ahead.front();
        std::move(ahead.begin() + 1, ahead.end(), ahead.begin());
        const std::optional<Line> &last = ahead.size() > 1 ? ahead[ahead.size() - 2] : line;
        ahead.back() = last ? lineAt(last->next) : std::nullopt;
    }
    text.resize(written);
    return changed;
}

}  // namespace

std::optional<std::u16string> RepairText(std::u16string_view original) {
    // The one copy the repair makes, with room for the line end it may add.
    std::u16string text;
    text.reserve(original.size() + 1);
    // Written whole at once.
    AdviseLargePages(text.data(), (original.size() + 1) * sizeof(char16_t));
    text.assign(original);
    return RepairOwnText(std::move(text));
}

std::optional<std::u16string> RepairOwnText(std::u16string &&text) {
    std::u16string own = std::move(text);
    // A document's source first: its escapes are its own, and a calendar's
    // folds may split the escapes that unescape reads.
    bool changed = ReadRtfDocument(own);
    changed = UnfoldCalendarLines(own) || changed;
    unescape(own, changed);
    changed = repairLines(own) || changed;
    if (!changed) return std::nullopt;
    return own;
}

namespace {

// What each ASCII character is between two runs of symbols on a line.
constexpr std::uint8_t kNoGap = 0;  // a symbol or a line end
constexpr std::uint8_t kBlankGap = 1;
constexpr std::uint8_t kOtherGap = 2;
const std::array<std::uint8_t, kAsciiSize> kAsciiGaps = [] {
    std::array<std::uint8_t, kAsciiSize> gaps{};
    for (std::size_t c = 0; c < kAsciiSize; ++c) {
        const auto ch = static_cast<char16_t>(c);
        gaps[c] = kIsSymbol[c] || isLineEnd(ch) ? kNoGap : (isBlankOrInvisible(ch) ? kBlankGap : kOtherGap);
    }
    return gaps;
}();

// The lines cut down, handed to `out` (append, and lineEnd), which may write
// over the text itself: a line is handed on once it has been read, and no
// longer than it was. Whether anything but line ends changed.
template <class Out>
bool longestRunPerLine(std::u16string_view text, Out &out) {
    // Asked before the text may be written over.
    const bool lastLineUnended = !text.empty() && !isLineEnd(text.back());
    bool changed = false;
    std::size_t bestBegin = 0, bestLength = 0, bestSymbols = 0;
    std::size_t runBegin = 0, runLength = 0, symbols = 0;
    // A line of one run among blanks reads as it did.
    int runsInLine = 0;
    bool otherInLine = false;
    auto endLine = [&] {
        // Invisible characters inside the run are not copied. A run too
        // short for a message's line leaves its line empty: the lines of a
        // wide text of prose then cost the search no more than their ends.
        if (bestSymbols >= kMinLineSymbols) {
            // A stretch of symbols at a time.
            const char16_t *const bestEnd = text.data() + bestBegin + bestLength;
            for (const char16_t *at = text.data() + bestBegin; at < bestEnd;) {
                const std::size_t length = SymbolRunLength(at, bestEnd);
                out.append(at, length);
                at += length + 1;
            }
        }
        out.lineEnd();
        changed = changed || runsInLine > 1 || otherInLine;
        bestLength = runLength = symbols = bestSymbols = 0;
        runsInLine = 0;
        otherInLine = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == kCR && i + 1 < text.size() && text[i + 1] == kLF) {
            continue;
        } else if (isLineEnd(c)) {
            endLine();
        } else if (isSymbol(c) || (IsInvisibleCharacter(c) && runLength > 0)) {
            if (runLength == 0) {
                runBegin = i;
                ++runsInLine;
            }
            // The symbols that follow at once, in a loop of their own.
            std::size_t end = i + 1;
            if (isSymbol(c)) {
                end = i + SymbolRunLength(text.data() + i, text.data() + text.size());
                symbols += end - i;
            }
            runLength += end - i;
            i = end - 1;
            if (symbols > bestSymbols) {
                bestSymbols = symbols;
                bestBegin = runBegin;
                bestLength = runLength;
            }
        } else {
            otherInLine = otherInLine || !isBlankOrInvisible(c);
            runLength = 0;
            symbols = 0;
            // The blanks and other characters that follow change no more than
            // that: a wide text of prose is mostly words between them.
            for (std::uint8_t gap = 0; i + 1 < text.size() && text[i + 1] < kAsciiSize &&
                                       (gap = kAsciiGaps[text[i + 1]]) != kNoGap;
                 ++i)
                otherInLine = otherInLine || gap == kOtherGap;
        }
    }
    if (lastLineUnended) endLine();
    return changed;
}

}  // namespace

std::optional<std::u16string> LongestRunPerLine(std::u16string_view text) {
    // No line gives more than it holds, and the last one its line end: room
    // for that from the start, as a text runs to megabytes.
    struct Appended {
        std::u16string text;
        void append(const char16_t *from, std::size_t length) { text.append(from, length); }
        void lineEnd() { text += kLF; }
    } out;
    out.text.reserve(text.size() + 1);
    AdviseLargePages(out.text.data(), (text.size() + 1) * sizeof(char16_t));
    if (!longestRunPerLine(text, out)) return std::nullopt;
    return std::move(out.text);
}

std::optional<std::u16string> LongestRunPerLineOfOwnText(std::u16string &&text) {
    std::u16string own = std::move(text);
    // Its own line end, so that the last line too is written where it was read.
    if (!own.empty() && !isLineEnd(own.back())) own += kLF;
    struct InPlace {
        char16_t *data;
        std::size_t size = 0;
        void append(const char16_t *from, std::size_t length) {
            std::char_traits<char16_t>::move(data + size, from, length);
            size += length;
        }
        void lineEnd() { data[size++] = kLF; }
    } out{own.data()};
    if (!longestRunPerLine(own, out)) return std::nullopt;
    own.resize(out.size);
    return own;
}

}  // namespace tessaline
