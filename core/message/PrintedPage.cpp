#include "core/message/PrintedPage.h"

#include "core/platform/LargeMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessaline {

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
constexpr char16_t kFF = u'\f';

// A sheet in landscape holds some 200 characters a row; a column further
// right is none a printer sets.
constexpr std::size_t kMaxColumnStart = 512;
// A right column shows itself in this many rows with text on both sides at
// least, and in at least one of kRowsPerColumnRow rows with any text.
constexpr int kMinColumnRows = 3;
constexpr int kRowsPerColumnRow = 8;
// Of the rows that reach the column, at most one in kRowsPerCrossingRow may
// run across its left edge (a header over the whole page).
constexpr int kRowsPerCrossingRow = 4;

// pdftotext and the like pad with spaces.
bool isBlank(char16_t c) { return c == u' '; }

// One row of the text: a form feed anywhere in a line starts a page there.
// No table of rows is kept, as a text of empty lines has millions.
struct Row {
    std::u16string_view text;
    bool pageStart = false;  // a form feed stands before the row
    std::size_t next = 0;    // where the next row starts
};

Row rowAt(std::u16string_view text, std::size_t begin) {
    Row row;
    std::size_t i = begin;
    while (i < text.size() && text[i] == kFF) {
        row.pageStart = true;
        begin = ++i;
    }
    while (i < text.size() && text[i] != kCR && text[i] != kLF && text[i] != kFF) ++i;
    row.text = text.substr(begin, i - begin);
    if (i < text.size() && text[i] == kCR) ++i;
    if (i < text.size() && text[i] == kLF) ++i;
    row.next = i;
    return row;
}

bool anyText(std::u16string_view s) { return std::any_of(s.begin(), s.end(), [](char16_t c) { return !isBlank(c); }); }

// Whether the text holds two spaces in a row anywhere, as every row of a
// second column has in front of it. Read several characters a step, as most
// texts have none and are done with here: eight where the processor compares
// eight at once, else four in a word, where each lane that holds a space
// shows in the lane's high bit, without carries between lanes.
bool anyTwoSpaces(std::u16string_view text) {
#if defined(__SSE2__)
    // Eight pairs a step where the processor compares eight at once: the
    // characters at i and at i + 1.
    const __m128i spaces = _mm_set1_epi16(u' ');
    std::size_t i = 0;
    for (; i + 9 <= text.size(); i += 8) {
        const __m128i first = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i)), spaces);
        const __m128i second =
            _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i + 1)), spaces);
        if (_mm_movemask_epi8(_mm_and_si128(first, second)) != 0) return true;
    }
    for (; i + 1 < text.size(); ++i)
        if (text[i] == u' ' && text[i + 1] == u' ') return true;
    return false;
#else
    constexpr std::uint64_t kLows = 0x7FFF7FFF7FFF7FFFULL, kHighs = 0x8000800080008000ULL;
    constexpr std::uint64_t kSpaces = 0x0020002000200020ULL;
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        const std::uint64_t x = word ^ kSpaces;
        const std::uint64_t spaces = ~(((x & kLows) + kLows) | x) & kHighs;
        if ((spaces & (spaces << 16)) != 0) return true;
        if (i > 0 && text[i - 1] == u' ' && text[i] == u' ') return true;
    }
    for (i = i > 0 ? i - 1 : 0; i + 1 < text.size(); ++i)
        if (text[i] == u' ' && text[i + 1] == u' ') return true;
    return false;
#endif
}

// Which of 64 characters (fewer at the end of the text) are blanks, which
// end a row, and which are text: a bit each, the first character's lowest.
struct ChunkKinds {
    std::uint64_t blanks = 0;
    std::uint64_t rowEnds = 0;
    std::uint64_t text = 0;
};

constexpr std::size_t kChunk = 64;

ChunkKinds kindsOf(const char16_t *at, std::size_t count) {
    ChunkKinds kinds;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen characters a step where the processor compares eight at once:
    // two steps' lanes packed into a byte each.
    const auto laneBits = [](__m128i low, __m128i high) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high))));
    };
    if (count == kChunk) {
        for (; i < kChunk; i += 16) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + i + 8));
            const auto ends = [](__m128i v) {
                return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(kCR)), _mm_cmpeq_epi16(v, _mm_set1_epi16(kLF))),
                                    _mm_cmpeq_epi16(v, _mm_set1_epi16(kFF)));
            };
            const __m128i space = _mm_set1_epi16(u' ');
            kinds.blanks |= laneBits(_mm_cmpeq_epi16(low, space), _mm_cmpeq_epi16(high, space)) << i;
            kinds.rowEnds |= laneBits(ends(low), ends(high)) << i;
        }
    }
#endif
    for (; i < count; ++i) {
        const char16_t c = at[i];
        if (isBlank(c)) kinds.blanks |= std::uint64_t{1} << i;
        else if (c == kCR || c == kLF || c == kFF) kinds.rowEnds |= std::uint64_t{1} << i;
    }
    const std::uint64_t all = count == kChunk ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    kinds.text = all & ~(kinds.blanks | kinds.rowEnds);
    return kinds;
}

// The bits from `from` to 63.
std::uint64_t bitsFrom(std::size_t from) { return from >= kChunk ? 0 : ~std::uint64_t{0} << from; }

// The character where the right column starts, when there is one.
std::optional<std::size_t> rightColumnOf(std::u16string_view text) {
    if (!anyTwoSpaces(text)) return std::nullopt;
    std::vector<int> starts(kMaxColumnStart, 0);
    int rowsWithText = 0;
    // A row of the right column starts with text behind two blanks, in a
    // row that has text before them. Texts run to megabytes and seldom have
    // two blanks in a row: 64 characters are looked at a step, as a bit each
    // of what they are, and only the row ends and the starts behind two
    // blanks are looked at one by one.
    std::size_t rowBegin = 0;
    bool textInRow = false;               // text in the row before the chunk
    std::uint64_t blanksBefore = 0;       // the last two characters' blanks, the last one's lowest
    for (std::size_t base = 0; base < text.size(); base += kChunk) {
        const std::size_t count = std::min(kChunk, text.size() - base);
        const ChunkKinds kinds = kindsOf(text.data() + base, count);
        // Text whose two characters before are blanks.
        const std::uint64_t behindOne = kinds.blanks << 1 | (blanksBefore & 1);
        const std::uint64_t behindTwo = kinds.blanks << 2 | (blanksBefore & 1) << 1 | (blanksBefore >> 1 & 1);
        const std::uint64_t starting = kinds.text & behindOne & behindTwo;
        std::size_t rowStart = 0;  // where the row goes on in the chunk
        for (std::uint64_t events = kinds.rowEnds | starting; events != 0; events &= events - 1) {
            const auto at = static_cast<std::size_t>(__builtin_ctzll(events));
            const bool textBefore = textInRow || (kinds.text & bitsFrom(rowStart) & ~bitsFrom(at)) != 0;
            if ((kinds.rowEnds >> at & 1) != 0) {
                rowsWithText += textBefore ? 1 : 0;
                rowBegin = base + at + 1;
                rowStart = at + 1;
                textInRow = false;
            } else if (textBefore && base + at - rowBegin < kMaxColumnStart) {
                ++starts[base + at - rowBegin];
            }
        }
        textInRow = textInRow || (kinds.text & bitsFrom(rowStart)) != 0;
        blanksBefore = count >= 2 ? (kinds.blanks >> (count - 1) & 1) | (kinds.blanks >> (count - 2) & 1) << 1
                                  : (kinds.blanks & 1) | (blanksBefore & 1) << 1;
    }
    rowsWithText += textInRow ? 1 : 0;
    const auto best = std::max_element(starts.begin(), starts.end());
    if (*best < kMinColumnRows || *best * kRowsPerColumnRow < rowsWithText) return std::nullopt;
    const auto column = static_cast<std::size_t>(best - starts.begin());
    int reaching = 0, crossing = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Row row = rowAt(text, at);
        at = row.next;
        if (row.text.size() <= column) continue;
        ++reaching;
        if (!isBlank(row.text[column - 1])) ++crossing;
    }
    if (crossing * kRowsPerCrossingRow > reaching) return std::nullopt;
    return column;
}

// Whether the row holds a row of the right column: text that starts at the
// column beside a gap, or any text there beside an empty left row.
bool splits(std::u16string_view row, std::size_t column) {
    if (row.size() <= column || !isBlank(row[column - 1])) return false;
    return !isBlank(row[column]) || !anyText(row.substr(0, column));
}

std::u16string_view trimmedEnd(std::u16string_view s) {
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<std::u16string> ColumnsOneAfterAnother(std::u16string_view text) {
    const std::optional<std::size_t> column = rightColumnOf(text);
    if (!column) return std::nullopt;
    std::u16string out;
    // A row gives its line end twice at most, and only when it splits.
    out.reserve(text.size() + text.size() / 2 + 1);
    AdviseLargePages(out.data(), out.capacity() * sizeof(char16_t));
    for (std::size_t page = 0; page < text.size();) {
        // The left column's rows, and where the right column's are.
        std::size_t at = page, first = text.size(), last = 0, end = text.size(), emptyRows = 0;
        bool anyLeft = false;
        for (bool top = true; at < text.size(); top = false) {
            const Row row = rowAt(text, at);
            if (row.pageStart && !top) {
                end = at;
                break;
            }
            const bool split = splits(row.text, *column);
            const std::u16string_view left = trimmedEnd(split ? row.text.substr(0, *column) : row.text);
            // A row across both columns is the page's header or footer, and
            // empty rows at the head of the page are its margin, at the foot
            // of the left column its end: each would part the columns of
            // one page, or two pages, where a message goes on.
            if (!split && left.size() > *column) {
                at = row.next;
                continue;
            }
            if (left.empty()) {
                emptyRows += anyLeft ? 1 : 0;
            } else {
                anyLeft = true;
                out.append(emptyRows, kLF);
                emptyRows = 0;
                out += left;
                out += kLF;
            }
            if (split) {
                first = std::min(first, at);
                last = at;
            }
            at = row.next;
        }
        // Then the right column's, blank ones between them too: they part
        // its paragraphs.
        for (at = first; at <= last && first < end;) {
            const Row row = rowAt(text, at);
            if (splits(row.text, *column)) out += trimmedEnd(row.text.substr(*column));
            out += kLF;
            at = row.next;
        }
        if (end < text.size()) out += kFF;
        page = end;
    }
    return out;
}

}  // namespace tessaline
