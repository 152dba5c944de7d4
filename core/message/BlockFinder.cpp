#include "core/message/BlockFinder.h"

#include "core/message/CharacterKinds.h"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessaline {

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
constexpr char16_t kHighestControlCode = 32;
constexpr int kCodePageSize = 256;
constexpr int kSymbolCount = 64;

static_assert(strSymbols.size() == kSymbolCount);
static_assert(strSymbols.substr(0, 6) == "AaBbCc");

constexpr std::array<bool, kCodePageSize> makeSymbolTable() {
    std::array<bool, kCodePageSize> table{};
    for (char c : strSymbols) table[static_cast<unsigned char>(c)] = true;
    return table;
}

// Looked up once per character of clipboard texts of many megabytes.
constexpr std::array<bool, kCodePageSize> kIsSymbol = makeSymbolTable();

bool isControlOrSpace(char16_t c) { return c <= kHighestControlCode; }

// The symbols are all ASCII, so a character's Unicode value decides as well
// as its Windows-1252 code would.
bool isSymbol(char16_t c) { return c < kCodePageSize && kIsSymbol[c]; }

std::u16string_view trimmedView(std::u16string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isControlOrSpace(s[begin])) ++begin;
    while (end > begin && isControlOrSpace(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

// The number of CR and LF characters that would make every line end CR LF.
// Each pair of neighbours is looked at once and without a branch: an LF
// behind anything but a CR lacks its CR, a CR before anything but an LF lacks
// its LF, and in a CR LF pair neither is missing.
std::size_t missingLineEndChars(std::u16string_view s) {
    const std::size_t n = s.size();
    if (n == 0) return 0;
    std::size_t missing = (s.front() == kLF ? 1 : 0) + (s.back() == kCR ? 1 : 0);
    std::size_t i = 1;
#if defined(__SSE2__)
    // Every decryption counts them over the whole text: eight neighbours a
    // step where the processor compares eight at once, each lane adding one
    // to a count of its own where they disagree, the counts added up before
    // a lane could overflow.
    constexpr std::size_t kStepsPerSum = 16384;
    while (n - i >= 8) {
        __m128i counts = _mm_setzero_si128();
        for (std::size_t steps = 0; steps < kStepsPerSum && n - i >= 8; ++steps, i += 8) {
            const __m128i lineFeeds =
                _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s.data() + i)), _mm_set1_epi16(kLF));
            const __m128i returns =
                _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s.data() + i - 1)), _mm_set1_epi16(kCR));
            counts = _mm_sub_epi16(counts, _mm_xor_si128(lineFeeds, returns));
        }
        alignas(16) std::int32_t sums[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(sums), _mm_madd_epi16(counts, _mm_set1_epi16(1)));
        missing += static_cast<std::size_t>(sums[0]) + static_cast<std::size_t>(sums[1]) + static_cast<std::size_t>(sums[2]) +
                   static_cast<std::size_t>(sums[3]);
    }
#endif
    for (; i < n; ++i) missing += (s[i] == kLF) != (s[i - 1] == kCR) ? 1 : 0;
    return missing;
}

// Both passes at once: a lone LF gains a CR in front, a lone CR an LF behind.
// Clipboard texts run to megabytes, so the result is sized first and written
// in place.
std::u16string normalisedLineEnds(std::u16string_view s, std::size_t missing) {
    const std::size_t n = s.size();
    std::u16string out(n + missing, u'\0');
    char16_t *to = out.data();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c == kLF && (i == 0 || s[i - 1] != kCR)) *to++ = kCR;
        *to++ = c;
        if (c == kCR && (i + 1 == n || s[i + 1] != kLF)) *to++ = kLF;
    }
    return out;
}


// The search below reads a text through a reader: get() returns the next
// character, atEnd() tells when there is none. A reader is a small value, so
// a copy marks a place in the text that can be read again.

// The text as it is, when every line end in it already is CR LF.
class ViewReader {
public:
    explicit ViewReader(std::u16string_view s) : m_at(s.data()), m_end(s.data() + s.size()) {}
    bool atEnd() const { return m_at == m_end; }
    char16_t get() { return *m_at++; }
    // Reads on over the symbols that follow; returns how many there were.
    std::size_t skipSymbols() {
        const char16_t *from = m_at;
        while (m_at != m_end && isSymbol(*m_at)) ++m_at;
        return static_cast<std::size_t>(m_at - from);
    }
    // Reads on behind the next LF; false when the text ends first.
    bool skipLine() {
        m_at = std::find(m_at, m_end, kLF);
        if (m_at == m_end) return false;
        ++m_at;
        return true;
    }

private:
    const char16_t *m_at;
    const char16_t *m_end;
};

// The text with every line end read as CR LF: a CR or an LF that is not part
// of a CR LF pair reads as CR LF.
class NormalisingReader {
public:
    explicit NormalisingReader(std::u16string_view s) : m_s(s) {}
    bool atEnd() const { return !m_pendingLF && m_i == m_s.size(); }
    char16_t get() {
        if (m_pendingLF) {
            m_pendingLF = false;
            return kLF;
        }
        const char16_t c = m_s[m_i];
        const bool loneLF = c == kLF && (m_i == 0 || m_s[m_i - 1] != kCR);
        const bool loneCR = c == kCR && (m_i + 1 == m_s.size() || m_s[m_i + 1] != kLF);
        ++m_i;
        if (loneLF || loneCR) {
            m_pendingLF = true;
            return kCR;
        }
        return c;
    }
    // As get() does for each, but a run at a time: symbols are read as they are.
    std::size_t skipSymbols() {
        if (m_pendingLF) return 0;
        const std::size_t length = SymbolRunLength(m_s.data() + m_i, m_s.data() + m_s.size());
        m_i += length;
        return length;
    }
    // Reads on behind the next LF that get() would give, which follows the
    // first CR or LF; false when the text ends first.
    bool skipLine() {
        if (m_pendingLF) {
            m_pendingLF = false;
            return true;
        }
        std::size_t end = FindAsciiCharacter(m_s, kLF, m_i, m_s.size());
        end = FindAsciiCharacter(m_s, kCR, m_i, end);
        if (end == m_s.size()) {
            m_i = end;
            return false;
        }
        m_i = end + 1;
        if (m_s[end] == kCR && m_i < m_s.size() && m_s[m_i] == kLF) ++m_i;
        return true;
    }

private:
    std::u16string_view m_s;
    std::size_t m_i = 0;
    bool m_pendingLF = false;
};

// Quote marks and indentation that mail programs put in front of lines.
bool isLinePrefix(char16_t c) { return c == u' ' || c == u'\t' || c == u'>' || c == u'|'; }

// The text with line ends mended and then every line cleaned of its leading
// quote marks and indentation, line ends again read as CR LF.
class UnquotingReader {
public:
    explicit UnquotingReader(std::u16string_view s) : m_source(s) {}
    // Whatever is left holds a character that is kept: the text given ends
    // with one (see endOfUnquotedText).
    bool atEnd() const { return !m_pendingLF && m_source.atEnd(); }
    char16_t get() {
        if (m_pendingLF) {
            m_pendingLF = false;
            m_atLineStart = true;
            return kLF;
        }
        for (;;) {
            const char16_t c = m_source.get();
            if (c == kCR || (m_atLineStart && isLinePrefix(c))) continue;
            if (c == kLF) {
                m_pendingLF = true;
                return kCR;
            }
            m_atLineStart = false;
            return c;
        }
    }
    // Symbols are neither line ends nor quote marks: a run of them reads as
    // it is.
    std::size_t skipSymbols() {
        if (m_pendingLF) return 0;
        const std::size_t length = m_source.skipSymbols();
        if (length > 0) m_atLineStart = false;
        return length;
    }
    // Reads on behind the next LF, as get() would one character at a time.
    bool skipLine() {
        if (m_pendingLF) {
            m_pendingLF = false;
        } else if (!m_source.skipLine()) {
            return false;
        }
        m_atLineStart = true;
        return true;
    }

private:
    NormalisingReader m_source;
    bool m_atLineStart = true;
    bool m_pendingLF = false;
};

bool isLineEnd(char16_t c) { return c == kCR || c == kLF; }

// Where the cleaned text of UnquotingReader would end once the characters of
// code 32 or less behind its last other character are trimmed: just behind
// the last character above 32 that no line cleaning removes. 0 when there is
// none.
std::size_t endOfUnquotedText(std::u16string_view text) {
    std::size_t end = text.size();
    for (;;) {
        std::size_t p = end;
        while (p > 0 && isControlOrSpace(text[p - 1])) --p;
        if (p == 0) return 0;
        --p;  // the last character that the trimming keeps
        if (!isLinePrefix(text[p])) return p + 1;
        std::size_t lineStart = p;
        while (lineStart > 0 && isLinePrefix(text[lineStart - 1])) --lineStart;
        if (lineStart > 0 && !isLineEnd(text[lineStart - 1])) return p + 1;
        // Everything from the line's start to p is cleaning away.
        end = lineStart;
    }
}

template <class Reader>
struct ScanResult {
    bool found = false;
    Reader start;          // where the block starts
    std::size_t length = 0;  // how many characters it runs over
};

// The search proper, over the trimmed text with CR LF line ends that reader
// gives. Every round starts behind the character where the previous one
// stopped, so each character is read once.
template <class Reader>
ScanResult<Reader> scanForBlock(Reader reader) {
    while (!reader.atEnd()) {
        // Scan the candidate block. `run` counts line feeds since the last
        // symbol, so a second one is an empty line.
        const Reader start = reader;
        int run = 0;
        std::size_t length = 0;
        bool stopped = false;
        bool stoppedAtLF = false;
        while (!reader.atEnd()) {
            const char16_t c = reader.get();
            if (c == kLF) {
                ++run;
                if (run == 2 || length == 0) {
                    stopped = stoppedAtLF = true;
                    break;
                }
            } else if (c != kCR) {
                if (!isSymbol(c)) {
                    stopped = true;
                    break;
                }
                run = 0;
                // A block is lines of symbols: the rest of a line goes in
                // one tight loop.
                length += reader.skipSymbols();
            }
            ++length;
        }

        if (length >= kMinMessageBlockLength) return {true, start, length};
        if (!stopped) break;
        // The character that stopped the scan has been read: after a single
        // character that cannot begin a block, or an empty line, the search
        // goes on right behind it; otherwise at the start of the next line.
        if (length == 0 || stoppedAtLF) continue;
        if (!reader.skipLine()) break;
    }
    return {false, reader, 0};
}

char16_t codeOf(char16_t c) { return c; }
char16_t codeOf(char c) { return static_cast<unsigned char>(c); }

// The block the search found, characters of code 32 or less removed at its
// two ends, as UTF-16 or as the one byte per character that the engine
// reads (every character of a block is ASCII).
template <class Text, class Reader>
Text blockText(ScanResult<Reader> result) {
    if (!result.found) return Text();
    Reader reader = result.start;
    std::size_t length = result.length;
    while (length > 0) {
        Reader next = reader;
        if (next.get() > kHighestControlCode) break;
        reader = next;
        --length;
    }
    Text block(length, typename Text::value_type{});
    auto *to = block.data();
    for (std::size_t i = 0; i < length; ++i) *to++ = static_cast<typename Text::value_type>(reader.get());
    std::size_t end = length;
    while (end > 0 && codeOf(block[end - 1]) <= kHighestControlCode) --end;
    block.resize(end);
    return block;
}

template <class Text>
Text findBlock(std::u16string_view text) {
    const std::u16string_view s = trimmedView(text);
    // Clipboard texts run to many megabytes: the line ends are mended as the
    // search reads them, never in a copy of the text.
    if (missingLineEndChars(s) == 0) return blockText<Text>(scanForBlock(ViewReader(s)));
    return blockText<Text>(scanForBlock(NormalisingReader(s)));
}

}  // namespace

bool IsMessageSymbol(int ch) {
    return ch >= 0 && ch < kCodePageSize && kIsSymbol[static_cast<std::size_t>(ch)];
}

void TrimControlChars(std::u16string &s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isControlOrSpace(s[begin])) ++begin;
    while (end > begin && isControlOrSpace(s[end - 1])) --end;
    if (begin == 0 && end == s.size()) return;
    // In place: a block can be most of a clipboard text of many megabytes.
    s.resize(end);
    s.erase(0, begin);
}

std::u16string NormaliseLineEnds(std::u16string_view s) {
    const std::size_t missing = missingLineEndChars(s);
    return missing == 0 ? std::u16string(s) : normalisedLineEnds(s, missing);
}

std::u16string FindMessageBlock(std::u16string_view strMessage) { return findBlock<std::u16string>(strMessage); }

std::string FindMessageBlockLatin1(std::u16string_view text) { return findBlock<std::string>(text); }

bool ContainsQuotedMessageBlock(std::u16string_view text) {
    const std::size_t end = endOfUnquotedText(text);
    if (end == 0) return false;
    UnquotingReader reader(text.substr(0, end));
    // The leading characters of code 32 or less that the search trims away.
    UnquotingReader first = reader;
    while (!first.atEnd() && first.get() <= kHighestControlCode) reader = first;
    return scanForBlock(reader).found;
}

}  // namespace tessaline
