#include "core/message/TolerantSearch.h"

#include "core/message/BlockFinder.h"
#include "core/message/CharacterKinds.h"
#include "core/message/MailSource.h"
#include "core/message/PrintedPage.h"
#include "core/message/TextRepair.h"
#include "core/platform/LargeMemory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tessaline {

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';

char16_t at(std::u16string_view text, std::ptrdiff_t i) { return text[static_cast<std::size_t>(i)]; }

// The codec writes every line but the last with one of these symbol counts,
// and the last with a multiple of 4 between kMinLastLine and kMaxLastLine.
constexpr std::array<std::ptrdiff_t, 4> kFullLineSymbols = {44, 48, 52, 56};
constexpr std::ptrdiff_t kMinLastLine = 8;
constexpr std::ptrdiff_t kMaxLastLine = 60;
// Four symbols carry three bytes; the codec fills up to whole groups.
constexpr std::ptrdiff_t kSymbolsPerGroup = 4;

// A prose word glued to the block when line ends were lost: how many
// characters may be cut from the front (the last word above, sometimes with a
// few short lines) and from the back (a signature below), and how many cuts
// of one run are tried at most.
constexpr std::ptrdiff_t kMaxGluedPrefix = 32;
constexpr std::ptrdiff_t kMaxGluedSuffix = 16;
constexpr int kMaxCutsPerRun = 64;
// Runs count in 32 bits; no clipboard comes near this many characters.
constexpr std::ptrdiff_t kMaxLaidOutText = std::numeric_limits<std::int32_t>::max();

// Asked for every run and line of every view, several times over: one bit
// for each length a full line has.
constexpr std::uint64_t kFullLineLengths = [] {
    std::uint64_t lengths = 0;
    for (const std::ptrdiff_t n : kFullLineSymbols) lengths |= std::uint64_t{1} << n;
    return lengths;
}();

bool isFullLine(std::ptrdiff_t n) { return n >= 0 && n < 64 && ((kFullLineLengths >> n) & 1) != 0; }

bool isLastLine(std::ptrdiff_t n) { return n >= kMinLastLine && n <= kMaxLastLine && n % kSymbolsPerGroup == 0; }

// What a character is to the layout. Spelled: typography's one character
// for several symbols. Plus: "+", which in UTF-7 starts symbols written in
// base64. Hyphen: what a typesetter puts where it breaks a word.
enum class CharClass : std::uint8_t { Symbol, LineEnd, Blank, Quote, Invisible, Other, Spelled, Plus, Hyphen };

constexpr std::size_t kAsciiSize = 128;

constexpr std::array<CharClass, kAsciiSize> makeAsciiClasses() {
    std::array<CharClass, kAsciiSize> table{};
    for (std::size_t c = 0; c < kAsciiSize; ++c)
        table[c] = c <= 0x20 ? CharClass::Blank : CharClass::Other;
    for (const char c : strSymbols) table[static_cast<unsigned char>(c)] = CharClass::Symbol;
    table[static_cast<std::size_t>(kCR)] = CharClass::LineEnd;
    table[static_cast<std::size_t>(kLF)] = CharClass::LineEnd;
    table[0x0B] = CharClass::LineEnd;
    table[0x0C] = CharClass::LineEnd;
    table['>'] = CharClass::Quote;
    table['|'] = CharClass::Quote;
    table['+'] = CharClass::Plus;
    table['-'] = CharClass::Hyphen;
    return table;
}

// Looked up once for every character of clipboard texts of many megabytes.
constexpr std::array<CharClass, kAsciiSize> kAsciiClasses = makeAsciiClasses();

// The ASCII characters that change nothing behind a hard break.
constexpr std::array<bool, kAsciiSize> kAsciiInert = [] {
    std::array<bool, kAsciiSize> inert{};
    for (std::size_t c = 0; c < kAsciiSize; ++c) {
        const CharClass kind = kAsciiClasses[c];
        inert[c] = kind == CharClass::Other || kind == CharClass::Blank || kind == CharClass::Quote ||
                   kind == CharClass::Hyphen;
    }
    return inert;
}();

// The symbols that smart punctuation and the ligatures of text taken from a
// PDF write as one character: the ellipsis, and ff, fi, fl, ffi, ffl, st
// (compatibility normalisation undoes each the same way).
std::string_view spelledSymbols(char16_t c) {
    switch (c) {
    case 0x2026: return "...";
    case 0xFB00: return "ff";
    case 0xFB01: return "fi";
    case 0xFB02: return "fl";
    case 0xFB03: return "ffi";
    case 0xFB04: return "ffl";
    case 0xFB05:
    case 0xFB06: return "st";
    default: return {};
    }
}
constexpr std::size_t kMaxSpelledSymbols = 3;

CharClass classOf(char16_t c) {
    if (c < kAsciiSize) return kAsciiClasses[c];
    if (c == 0x2026 || (c >= 0xFB00 && c <= 0xFB06)) return CharClass::Spelled;
    if (c == 0x2010) return CharClass::Hyphen;
    if (IsInvisibleCharacter(c)) return CharClass::Invisible;
    if (IsOtherLineSeparator(c)) return CharClass::LineEnd;
    return IsBlankCharacter(c) ? CharClass::Blank : CharClass::Other;
}

// What lies between two runs of symbols.
enum class Gap : std::uint8_t {
    Space,      // blanks only: line breaks that became spaces, or words of a line
    Line,       // one line end (blanks and quote marks around it)
    EmptyLine,  // two line ends: one empty line
    Wide,       // more line ends, the start of the text, or anything else
};

// Compact, as a mail thread holds millions of words.
struct Run {
    std::uint32_t begin = 0;  // in Layout::symbols
    std::uint32_t length = 0;
    Gap before = Gap::Wide;
    bool dotStuffed = false;  // starts its line, unquoted, with two full stops
    bool startsLine = false;  // nothing but blanks and quote marks before it on its line
};

// The symbols of a text as maximal runs, with what separates them.
// One is kept for all the views of a search and laid out anew for each:
// its room, written again where the view before wrote, costs no fresh pages
// of memory, which on a text of megabytes take longer than the writing.
struct Layout {
    // Room for every character of the text (and more when typography spelled
    // several symbols as one), of which only the symbols are written: left
    // uninitialised, the room a text of prose never fills costs no memory.
    std::unique_ptr<char[]> storage;
    std::size_t capacity = 0;
    std::string_view symbols;
    std::vector<Run> runs;
    bool anyDotStuffed = false;
};

// Whether a run can be a line of a message: a whole number of symbol groups
// between a last line's least and a full line's most, one more when a
// doubled full stop may have to go.
bool mayBeMessageLine(const Run &run) {
    return run.length >= kMinLastLine && run.length <= kMaxLastLine + 1 &&
           (run.length % kSymbolsPerGroup == 0 || run.dotStuffed);
}

// One pass over the text. Quote marks and blanks at a line's start, blanks at
// its end and invisible characters anywhere only separate runs (or not even
// that); any other character that is not a symbol is a hard break.
//
// A stretch of runs that no candidate can use (too few symbols for a message,
// and no run that can be a message line) is dropped as soon as it ends, and
// the gap after it counts as wide: prose words would otherwise make up most
// of the runs of a long thread.
//
// Besides, the layout reads what typography, UTF-7 and sendmail did to
// symbols: an ellipsis or a ligature is the symbols it stands for; "+ACE-"
// and the like, UTF-7's base64 for characters that are symbols, are those
// symbols; and a line of sendmail's greatest length that ends with "!" goes
// on at the next line without the "!", which sendmail put there when it
// broke an over-long line. A run that ends its line in a hyphen (U+2010 from
// a typesetter that writes Unicode, "-" from one that writes ASCII) goes on
// at the next line's first symbol: filled and justified text breaks the
// long words that a message's lines are wherever the line is full.

// UTF-7 writes a run of "!" (the only symbol it encodes) in base64 after a
// "+": eight characters for three, and a run longer than this is no symbol.
constexpr std::ptrdiff_t kMaxUtf7Base64 = 16;
// sendmail breaks a line after this many characters and puts "!" there;
// lines that other mail servers broke at the 998 of the mail standard or a
// few less are read the same way.
constexpr std::ptrdiff_t kMinFoldedLine = 980;
constexpr std::ptrdiff_t kMaxFoldedLine = 998;

int base64Value(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == u'+') return 62;
    if (c == u'/') return 63;
    return -1;
}

// The symbols that the UTF-7 shift at `plus` writes, and where it ends (its
// closing "-" included); nothing when it writes anything else.
struct Utf7Symbols {
    std::string symbols;
    std::ptrdiff_t end = 0;
};
std::optional<Utf7Symbols> utf7SymbolsAt(std::u16string_view text, std::ptrdiff_t plus) {
    const auto n = static_cast<std::ptrdiff_t>(text.size());
    Utf7Symbols found;
    std::uint32_t bits = 0;
    int held = 0;
    std::ptrdiff_t i = plus + 1;
    for (; i < n && i - plus <= kMaxUtf7Base64; ++i) {
        const int value = base64Value(at(text, i));
        if (value < 0) break;
        bits = (bits << 6 | static_cast<std::uint32_t>(value)) & 0xFFFFFF;
        held += 6;
        if (held >= 16) {
            held -= 16;
            const auto unit = static_cast<char16_t>(bits >> held & 0xFFFF);
            if (unit >= kAsciiSize || kAsciiClasses[unit] != CharClass::Symbol) return std::nullopt;
            found.symbols += static_cast<char>(unit);
        }
    }
    // What is left over must be padding of zero bits.
    if (found.symbols.empty() || i - plus > kMaxUtf7Base64 || (bits & ((1u << held) - 1)) != 0)
        return std::nullopt;
    found.end = i < n && at(text, i) == u'-' ? i + 1 : i;
    return found;
}

// Where the run broken by the hyphen at `hyphen` goes on: the first symbol
// of the next line, behind the line's blanks and the next one's indentation;
// nothing when the hyphen does not end its line or no symbol starts the next.
std::optional<std::ptrdiff_t> hyphenatedRunGoesOnAt(std::u16string_view text, std::ptrdiff_t hyphen) {
    const auto n = static_cast<std::ptrdiff_t>(text.size());
    std::ptrdiff_t i = hyphen + 1;
    while (i < n && classOf(at(text, i)) == CharClass::Blank) ++i;
    if (i == n || (at(text, i) != kCR && at(text, i) != kLF)) return std::nullopt;
    if (at(text, i) == kCR && i + 1 < n && at(text, i + 1) == kLF) ++i;
    ++i;
    while (i < n && classOf(at(text, i)) == CharClass::Blank) ++i;
    if (i == n || classOf(at(text, i)) != CharClass::Symbol) return std::nullopt;
    return i;
}

[[gnu::flatten]] void layOut(std::u16string_view text, Layout &layout) {
    layout.symbols = {};
    layout.runs.clear();
    layout.anyDotStuffed = false;
    const auto n = static_cast<std::ptrdiff_t>(text.size());
    if (n > kMaxLaidOutText) return;
    if (layout.capacity < static_cast<std::size_t>(n) + kMaxSpelledSymbols) {
        layout.capacity = static_cast<std::size_t>(n) + kMaxSpelledSymbols;
        layout.storage.reset(new char[layout.capacity]);
        // Written from its start on, a symbol at a time.
        AdviseLargePages(layout.storage.get(), layout.capacity);
    }
    // Written through a pointer: a clipboard text runs to megabytes.
    std::size_t capacity = layout.capacity;
    char *symbols = layout.storage.get();
    std::vector<Run> &runs = layout.runs;
    std::uint32_t count = 0;
    int lineEnds = 0;
    bool wide = true;  // the start of the text parts like a wide gap
    bool hard = false;
    bool atLineStart = true;
    bool lineHadPrefix = false;
    bool inRun = false;
    // The stretch being read: where it starts, its symbols, whether it is kept.
    std::size_t stretchRun = 0;
    std::uint32_t stretchSymbols = 0;
    bool stretchUseful = false;
    std::ptrdiff_t lineBegin = 0;

    auto endRun = [&] {
        if (!inRun) return;
        inRun = false;
        Run &run = runs.back();
        run.length = count - run.begin;
        if (run.dotStuffed) {
            run.dotStuffed = run.length >= 2 && symbols[run.begin] == '.' && symbols[run.begin + 1] == '.';
            layout.anyDotStuffed = layout.anyDotStuffed || run.dotStuffed;
        }
        stretchUseful = stretchUseful || mayBeMessageLine(run);
    };
    auto endStretch = [&] {
        if (stretchUseful || count - stretchSymbols >= kMinMessageSymbols || stretchRun == runs.size()) {
            stretchRun = runs.size();
            stretchSymbols = count;
        } else {
            runs.resize(stretchRun);
            count = stretchSymbols;
            wide = true;
        }
        stretchUseful = false;
    };

    auto startRun = [&] {
        Gap gap = Gap::Space;
        if (wide || hard || lineEnds > 2)
            gap = Gap::Wide;
        else if (lineEnds == 2)
            gap = Gap::EmptyLine;
        else if (lineEnds == 1)
            gap = Gap::Line;
        if (gap == Gap::Wide || gap == Gap::EmptyLine) {
            endStretch();
            if (wide) gap = Gap::Wide;
        }
        runs.push_back({count, 0, gap, atLineStart && !lineHadPrefix, atLineStart});
        inRun = true;
        lineEnds = 0;
        wide = false;
        hard = false;
    };
    auto addSymbol = [&](char symbol) {
        if (!inRun) startRun();
        if (count == capacity) {
            // Only spelled symbols take more room than their characters.
            capacity *= 2;
            std::unique_ptr<char[]> larger(new char[capacity]);
            std::char_traits<char>::copy(larger.get(), symbols, count);
            layout.storage = std::move(larger);
            symbols = layout.storage.get();
        }
        symbols[count++] = symbol;
        atLineStart = false;
    };

    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const char16_t c = text[static_cast<std::size_t>(i)];
        switch (c < kAsciiSize ? kAsciiClasses[c] : classOf(c)) {
        case CharClass::Symbol: {
            // The run in a loop of its own: symbols are most of what a text
            // of megabytes holds, and each costs a look-up and a copy here.
            // Within the room left, which only spelled symbols outgrow.
            if (count == capacity) {
                addSymbol(static_cast<char>(c));
                break;
            }
            if (!inRun) startRun();
            atLineStart = false;
            for (;;) {
                const char16_t *const from = text.data() + i;
                const std::size_t length = CopySymbolRun(
                    from, from + std::min(n - i, static_cast<std::ptrdiff_t>(capacity - count)), symbols + count);
                count += static_cast<std::uint32_t>(length);
                i += static_cast<std::ptrdiff_t>(length);
                // Prose is words of symbols parted by one space: the next
                // run starts here, parted from this one by a space and
                // nothing else, without the look at each character's kind.
                if (i + 1 >= n || at(text, i) != u' ' || !IsSymbolCharacter(at(text, i + 1)) || count == capacity)
                    break;
                endRun();
                runs.push_back({count, 0, Gap::Space, false, false});
                inRun = true;
                ++i;
            }
            --i;
            break;
        }
        case CharClass::Spelled:
            for (const char symbol : spelledSymbols(c)) addSymbol(symbol);
            break;
        case CharClass::Plus:
            if (std::optional<Utf7Symbols> shifted = utf7SymbolsAt(text, i)) {
                for (const char symbol : shifted->symbols) addSymbol(symbol);
                i = shifted->end - 1;
                break;
            }
            endRun();
            hard = true;
            atLineStart = false;
            break;
        case CharClass::Hyphen:
            if (inRun) {
                if (const std::optional<std::ptrdiff_t> next = hyphenatedRunGoesOnAt(text, i)) {
                    lineBegin = *next;
                    while (lineBegin > i && at(text, lineBegin - 1) != kCR && at(text, lineBegin - 1) != kLF)
                        --lineBegin;
                    i = *next - 1;
                    break;
                }
            }
            endRun();
            hard = true;
            atLineStart = false;
            break;
        case CharClass::LineEnd:
            // A separator beside a CR or LF (a form feed starting a page)
            // adds no line end of its own.
            if (c != kCR && c != kLF &&
                ((i > 0 && (at(text, i - 1) == kCR || at(text, i - 1) == kLF)) ||
                 (i + 1 < n && (at(text, i + 1) == kCR || at(text, i + 1) == kLF))))
                break;
            if (inRun && symbols[count - 1] == '!' && count - 1 > runs.back().begin &&
                i - lineBegin > kMinFoldedLine && i - lineBegin <= kMaxFoldedLine + 1) {
                --count;
                if (c == kCR && i + 1 < n && at(text, i + 1) == kLF) ++i;
                lineBegin = i + 1;
                break;
            }
            // CR LF, LF CR and CR CR LF are one line end each; so are a
            // lone CR and a lone LF.
            if (c == kCR && i + 1 < n && at(text, i + 1) == kLF) {
                ++i;
            } else if (c == kCR && i + 2 < n && at(text, i + 1) == kCR && at(text, i + 2) == kLF) {
                i += 2;
            } else if (c == kLF && i + 1 < n && at(text, i + 1) == kCR) {
                ++i;
            }
            endRun();
            ++lineEnds;
            atLineStart = true;
            lineHadPrefix = false;
            lineBegin = i + 1;
            break;
        case CharClass::Invisible:
            // Neither a symbol nor a separator: the run goes on across it.
            break;
        case CharClass::Blank:
            endRun();
            lineHadPrefix = lineHadPrefix || atLineStart;
            // More blanks change nothing.
            while (i + 1 < n && at(text, i + 1) < kAsciiSize && kAsciiClasses[at(text, i + 1)] == CharClass::Blank) ++i;
            break;
        case CharClass::Quote:
            if (atLineStart) {
                lineHadPrefix = true;
                break;
            }
            [[fallthrough]];
        case CharClass::Other:
            endRun();
            hard = true;
            atLineStart = false;
            // Behind a hard break, neither blanks nor other such characters
            // change anything: markup and tables hold long stretches of them.
            while (i + 1 < n && at(text, i + 1) < kAsciiSize && kAsciiInert[at(text, i + 1)]) ++i;
            break;
        }
    }
    endRun();
    endStretch();
    layout.symbols = std::string_view(symbols, count);
    layout.capacity = capacity;
}

// A polynomial hash of a candidate's symbols modulo the prime 2^61 - 1, so
// that the same symbols reached two ways are deciphered once. The hash of two
// pieces joined follows from the hashes of both, so the many cuts of one long
// run cost a few dozen steps each instead of a pass over the whole run.
class SymbolHash {
public:
    void add(const char *data, std::ptrdiff_t n) {
        // Four symbols a step: their products are independent, and only the
        // step's one product with the value so far waits for the last.
        std::ptrdiff_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const auto c0 = static_cast<unsigned char>(data[i]), c1 = static_cast<unsigned char>(data[i + 1]),
                       c2 = static_cast<unsigned char>(data[i + 2]), c3 = static_cast<unsigned char>(data[i + 3]);
#if defined(__SIZEOF_INT128__)
            // The five products summed below 2^123 and reduced once.
            const Product sum = static_cast<Product>(m_value) * kBase4 + static_cast<Product>(c0) * kBase3 +
                                static_cast<Product>(c1) * kBase2 + static_cast<Product>(c2) * kBase + c3;
            const Product high = sum >> 61;
            m_value = reduce((static_cast<std::uint64_t>(sum) & kPrime) + (static_cast<std::uint64_t>(high) & kPrime) +
                             static_cast<std::uint64_t>(high >> 61));
#else
            const std::uint64_t tail =
                reduce(reduce(multiply(c0, kBase3) + multiply(c1, kBase2)) + multiply(c2, kBase) + c3);
            m_value = reduce(multiply(m_value, kBase4) + tail);
#endif
        }
        for (; i < n; ++i) m_value = reduce(multiply(m_value, kBase) + static_cast<unsigned char>(data[i]));
        m_length += n;
    }
    void append(const SymbolHash &tail) {
        m_value = reduce(multiply(m_value, power(tail.m_length)) + tail.m_value);
        m_length += tail.m_length;
    }
    std::uint64_t value() const { return m_value; }

private:
    static constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;
    static constexpr std::uint64_t kBase = 0x1F3D5B79A2C4E68DULL % kPrime;

    static constexpr std::uint64_t reduce(std::uint64_t x) {
        x = (x & kPrime) + (x >> 61);
        return x >= kPrime ? x - kPrime : x;
    }
    // a * b modulo the prime (both below 2^61), in one 128-bit product
    // where the compiler has one, else in 64-bit halves as 32-bit targets
    // need. With 2^61 = 1 and so 2^64 = 8 modulo the prime.
#if defined(__SIZEOF_INT128__)
    __extension__ using Product = unsigned __int128;
    static constexpr std::uint64_t multiply(std::uint64_t a, std::uint64_t b) {
        const Product product = static_cast<Product>(a) * b;
        return reduce((static_cast<std::uint64_t>(product) & kPrime) + static_cast<std::uint64_t>(product >> 61));
    }
#else
    static constexpr std::uint64_t multiply(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t a1 = a >> 32, a0 = a & 0xFFFFFFFFu, b1 = b >> 32, b0 = b & 0xFFFFFFFFu;
        const std::uint64_t high = a1 * b1;
        const std::uint64_t middle = a1 * b0 + a0 * b1;
        const std::uint64_t low = a0 * b0;
        const std::uint64_t sum = (high << 3) + (middle >> 29) + ((middle & ((std::uint64_t{1} << 29) - 1)) << 32) +
                                  (low >> 61) + (low & kPrime);
        return reduce(reduce(sum));
    }
#endif
    static constexpr std::uint64_t power(std::ptrdiff_t exponent) {
        std::uint64_t result = 1, base = kBase;
        for (auto e = static_cast<std::uint64_t>(exponent); e != 0; e >>= 1) {
            if (e & 1) result = multiply(result, base);
            base = multiply(base, base);
        }
        return result;
    }

    static const std::uint64_t kBase2, kBase3, kBase4;

    std::uint64_t m_value = 0;
    std::ptrdiff_t m_length = 0;
};
constexpr std::uint64_t SymbolHash::kBase2 = SymbolHash::power(2);
constexpr std::uint64_t SymbolHash::kBase3 = SymbolHash::power(3);
constexpr std::uint64_t SymbolHash::kBase4 = SymbolHash::power(4);

struct Piece {
    std::ptrdiff_t begin;
    std::ptrdiff_t length;
};

// Enciphered bytes written as symbols draw on all 64 about equally: capitals
// and small letters make some 40 % each, digits and the two marks the rest,
// and a candidate of kMinMessageSymbols holds nearly every symbol. Prose has
// few capitals and digits, a table of numbers few letters, hexadecimal and
// base32 lack a case; each misses these bounds by far, while a message's
// candidate lies many standard deviations inside them.
constexpr std::ptrdiff_t kMinCapitalsPerCent = 20;
constexpr std::ptrdiff_t kMinSmallPerCent = 20;
constexpr std::ptrdiff_t kMinOthersPerCent = 5;
constexpr int kMinDistinctSymbols = 48;
// A message's symbols come in lines of 44 to 56, or longer runs where line
// ends were lost, or pieces of a rewrapped line; short words of symbols
// between other characters, however random, are no message.
constexpr std::ptrdiff_t kMinMeanPiece = 16;

// Whether the symbols mix as enciphered bytes do. Counted with a table of
// what each symbol is: the candidates of a text of megabytes are read here
// symbol by symbol.
bool mixedAsEnciphered(std::string_view symbols, const std::vector<Piece> &pieces) {
    static constexpr std::array<std::uint8_t, kAsciiSize> kKinds = [] {
        std::array<std::uint8_t, kAsciiSize> kinds{};
        for (std::size_t c = 0; c < kAsciiSize; ++c) kinds[c] = c >= 'A' && c <= 'Z' ? 0 : (c >= 'a' && c <= 'z' ? 1 : 2);
        return kinds;
    }();
    std::array<std::ptrdiff_t, 3> counts{};
    std::array<bool, kAsciiSize> seen{};
    for (const Piece &p : pieces) {
        const auto *c = reinterpret_cast<const unsigned char *>(symbols.data() + p.begin);
        for (const auto *end = c + p.length; c != end; ++c) {
            ++counts[kKinds[*c & 0x7F]];
            seen[*c & 0x7F] = true;
        }
    }
    const std::ptrdiff_t total = counts[0] + counts[1] + counts[2];
    const auto distinct = std::count(seen.begin(), seen.end(), true);
    return total > 0 && counts[0] * 100 >= total * kMinCapitalsPerCent && counts[1] * 100 >= total * kMinSmallPerCent &&
           counts[2] * 100 >= total * kMinOthersPerCent && distinct >= kMinDistinctSymbols;
}

// A message's shape: enciphered symbols in pieces of a line's length or
// more, not words between other characters.
bool longPieces(const std::vector<Piece> &pieces, std::ptrdiff_t total) {
    return total >= kMinMeanPiece * static_cast<std::ptrdiff_t>(pieces.size());
}

// Hands candidates to the caller, each once, within the bounds.
class Offerer {
public:
    Offerer(const TryCandidate &tryBlock, std::string_view alreadyTried, std::ptrdiff_t symbolBudget,
            const CancelFlag *cancel)
        : m_try(tryBlock), m_symbolBudget(symbolBudget), m_cancel(cancel) {
        if (alreadyTried.empty()) return;
        SymbolHash hash;
        for (const char c : alreadyTried)
            if (IsMessageSymbol(static_cast<unsigned char>(c))) hash.add(&c, 1);
        m_seen.insert(hash.value());
    }

    // True once the caller accepted a candidate, the bounds are reached or
    // the search was cancelled: every pass looks here before its next step.
    bool done() const {
        return m_accepted || m_count >= kMaxTolerantCandidates || m_totalSymbols >= m_symbolBudget ||
               Cancelled(m_cancel);
    }
    SearchResult result() const { return {m_accepted, m_messageShaped, !m_accepted && Cancelled(m_cancel)}; }

    // Whether the candidates offered from now on may show that the text holds
    // a message: not those made of runs that a repair cut out of their lines
    // and joined, which any text of symbols between other characters gives.
    void setShapeCounts(bool counts) { m_shapeCounts = counts; }

    // Whether a candidate of this many symbols may still be offered.
    bool fits(std::ptrdiff_t total) const {
        return !done() && total >= kMinMessageSymbols && total <= kMaxCandidateSymbols &&
               total % kSymbolsPerGroup == 0 && total <= m_symbolBudget - m_totalSymbols;
    }

    // Offers the pieces of `symbols` as one candidate, one line each.
    // Symbols that do not mix as enciphered bytes are no message: prose and
    // numbers are not deciphered. They count as offered all the same, so
    // that the bounds end the search where they did.
    void offer(std::string_view symbols, const std::vector<Piece> &pieces) {
        std::ptrdiff_t total = 0;
        for (const Piece &p : pieces) total += p.length;
        if (!fits(total)) return;
        if (!plausible(symbols, pieces, total)) return;
        SymbolHash hash;
        for (const Piece &p : pieces) hash.add(symbols.data() + p.begin, p.length);
        offerHashed(symbols, pieces, total, hash);
    }

    bool plausible(std::string_view symbols, const std::vector<Piece> &pieces, std::ptrdiff_t total) {
        if (mixedAsEnciphered(symbols, pieces)) return true;
        ++m_count;
        m_totalSymbols += total;
        return false;
    }

    // The same for one piece whose hash the caller has made.
    void offerHashed(std::string_view symbols, const std::vector<Piece> &pieces, std::ptrdiff_t total,
                     const SymbolHash &hash) {
        if (!m_seen.insert(hash.value()).second) return;
        std::string block;
        block.reserve(static_cast<std::size_t>(total) + 2 * pieces.size());
        for (const Piece &p : pieces) {
            block.append(symbols.data() + p.begin, static_cast<std::size_t>(p.length));
            block.append("\r\n", 2);
        }
        ++m_count;
        m_totalSymbols += total;
        m_messageShaped = m_messageShaped || (m_shapeCounts && longPieces(pieces, total));
        m_accepted = m_try(block);
    }

private:
    const TryCandidate &m_try;
    const std::ptrdiff_t m_symbolBudget;
    const CancelFlag *const m_cancel;
    std::unordered_set<std::uint64_t> m_seen;
    int m_count = 0;
    std::ptrdiff_t m_totalSymbols = 0;
    bool m_accepted = false;
    bool m_shapeCounts = true;
    bool m_messageShaped = false;
};

// Whether the gap before a run keeps it in the same stretch as the run above.
bool joins(Gap gap, bool acrossEmptyLines) {
    return gap == Gap::Space || gap == Gap::Line || (acrossEmptyLines && gap == Gap::EmptyLine);
}

Piece pieceOf(const Run &run, bool undoDotStuffing) {
    const std::ptrdiff_t skip = undoDotStuffing && run.dotStuffed ? 1 : 0;
    return {static_cast<std::ptrdiff_t>(run.begin) + skip, static_cast<std::ptrdiff_t>(run.length) - skip};
}

// How message lines are looked for among the runs.
struct LineRules {
    bool acrossEmptyLines = false;
    bool undoDotStuffing = false;
    // Blanks inside a line (a non-breaking space from HTML, two spaces) are
    // no line end: the runs of one line are one line together.
    bool joinLinePieces = false;
    // A page's foot and the next page's head inside the block: a series of
    // full lines goes on at the next full line, across any gap and a few
    // short runs (a date, a file name, a page number), or ends with a last
    // line among those runs.
    bool acrossPages = false;
    // A word of the prose below glued onto the last line: that line is cut
    // back to each length a line can have.
    bool gluedLastLine = false;
};

// The most short runs a page break between two parts of a block may hold,
// and the most of them tried as the block's last line.
constexpr int kMaxPageBreakRuns = 16;
constexpr int kMaxPageBreakLastLines = 4;
// The most page breaks one block is read across. A series that crossed one
// is read again from behind its first break, as the part above may be
// another message; the bound keeps that linear.
constexpr int kMaxPageBreaks = 8;

// Families 1 to 3: message lines, found by their lengths. Within a stretch,
// every maximal series of full lines is one block, with the line below it
// when that can be a last line, and without it.
void offerWholeLines(const Layout &layout, const LineRules &rules, Offerer &offerer) {
    const std::vector<Run> &runs = layout.runs;
    const std::size_t n = runs.size();
    auto piece = [&](std::size_t k) { return pieceOf(runs[k], rules.undoDotStuffing); };
    // A line: the run at k, and with joinLinePieces the runs that follow it
    // on the same line. `end` is the run after it.
    struct Line {
        std::size_t end = 0;
        std::ptrdiff_t length = 0;
        bool follows = false;  // joins the line above
    };
    // Its end and length only, which is all that passing over it needs.
    auto measureLine = [&](std::size_t k) {
        Line line{k, 0, false};
        do {
            line.length += piece(line.end).length;
            ++line.end;
        } while (rules.joinLinePieces && line.end < n && runs[line.end].before == Gap::Space);
        return line;
    };
    auto lineAt = [&](std::size_t k) {
        if (k >= n) return Line{k, 0, false};
        Line line = measureLine(k);
        line.follows = joins(runs[k].before, rules.acrossEmptyLines);
        return line;
    };
    std::vector<Piece> pieces;
    auto offerWith = [&](std::size_t k, const Line &line, std::ptrdiff_t cut) {
        const std::size_t size = pieces.size();
        for (std::size_t r = k; r < line.end; ++r) pieces.push_back(piece(r));
        pieces.back().length -= cut;
        offerer.offer(layout.symbols, pieces);
        pieces.resize(size);
    };
    std::size_t i = 0;
    while (i < n && !offerer.done()) {
        // Most lines of a long text are no full line: passed over here,
        // without the look at what joins them, which nothing comes of.
        while (i < n) {
            const Line line = measureLine(i);
            if (isFullLine(line.length)) break;
            i = line.end;
        }
        if (i == n) break;
        pieces.clear();
        std::size_t j = i;
        Line next;
        int breaks = 0;
        std::size_t firstBreak = 0;
        // Double-spaced mail spaces every line: a series that changes
        // between empty lines and none is two blocks.
        std::optional<Gap> spacing;
        for (;;) {
            const Line line = lineAt(j);
            for (std::size_t r = j; r < line.end; ++r) pieces.push_back(piece(r));
            j = line.end;
            next = lineAt(j);
            if (next.follows && rules.acrossEmptyLines && runs[j].before != Gap::Space) {
                if (!spacing) spacing = runs[j].before;
                next.follows = *spacing == runs[j].before;
            }
            if (next.follows && isFullLine(next.length)) continue;
            if (!rules.acrossPages || breaks == kMaxPageBreaks) break;
            std::size_t k = j;
            int lastLines = 0;
            for (int skipped = 0; k < n && skipped < kMaxPageBreakRuns; ++skipped) {
                const Line between = lineAt(k);
                if (between.length >= kFullLineSymbols.front()) break;
                if ((k > j || !next.follows) && isLastLine(between.length) && lastLines++ < kMaxPageBreakLastLines)
                    offerWith(k, between, 0);
                k = between.end;
            }
            // A page's head ends with a line end: lines of symbols parted
            // by other words on one line (an RTF source's "\line") are read
            // as whole lines once those words are gone, not across them.
            const Line across = lineAt(k);
            if (!isFullLine(across.length) || (k == j && next.follows) || (k < n && !runs[k].startsLine)) break;
            if (breaks++ == 0) firstBreak = k;
            j = k;
        }
        if (rules.gluedLastLine) {
            const std::ptrdiff_t length = next.follows ? next.length : 0;
            if (!isLastLine(length) && !isFullLine(length)) {
                for (std::ptrdiff_t cut = 1; cut <= kMaxGluedSuffix && length - cut >= kMinLastLine; ++cut)
                    if (isLastLine(length - cut) || isFullLine(length - cut)) offerWith(j, next, cut);
            }
        } else if (breaks > 0 || !rules.acrossPages) {
            if (next.follows && isLastLine(next.length)) offerWith(j, next, 0);
            offerer.offer(layout.symbols, pieces);
        }
        i = breaks > 0 ? firstBreak : j;
    }
}

// Family 4: a run long enough to be a whole message on its own. The first
// cut is none; then ever more characters of a glued word are cut from the
// front, and after those, combined with some from the back. The run's middle,
// which every cut keeps, is hashed once.
void offerLongRuns(const Layout &layout, Offerer &offerer) {
    const char *const symbols = layout.symbols.data();
    std::vector<Piece> piece(1);
    for (const Run &run : layout.runs) {
        if (offerer.done()) return;
        if (run.length < kMinMessageSymbols || run.length > kMaxCandidateSymbols) continue;
        // A cut differs from the run by a few glued characters at most: a run
        // that does not mix as a message has no cut that does.
        piece.front() = {static_cast<std::ptrdiff_t>(run.begin), static_cast<std::ptrdiff_t>(run.length)};
        if (!offerer.plausible(layout.symbols, piece, run.length)) continue;
        const std::ptrdiff_t middleEnd = run.length - kMaxGluedSuffix;
        SymbolHash middle;
        middle.add(symbols + run.begin + kMaxGluedPrefix, middleEnd - kMaxGluedPrefix);
        const std::ptrdiff_t excess = run.length % kSymbolsPerGroup;
        int cuts = 0;
        auto cut = [&](std::ptrdiff_t front, std::ptrdiff_t back) {
            const std::ptrdiff_t length = run.length - front - back;
            if (!offerer.fits(length)) return;
            ++cuts;
            SymbolHash hash;
            hash.add(symbols + run.begin + front, kMaxGluedPrefix - front);
            hash.append(middle);
            hash.add(symbols + run.begin + middleEnd, kMaxGluedSuffix - back);
            piece.front() = {static_cast<std::ptrdiff_t>(run.begin) + front, length};
            offerer.offerHashed(layout.symbols, piece, length, hash);
        };
        for (std::ptrdiff_t front = excess; front <= kMaxGluedPrefix && cuts < kMaxCutsPerRun; front += kSymbolsPerGroup)
            cut(front, 0);
        for (std::ptrdiff_t sum = 1; sum <= kMaxGluedPrefix + kMaxGluedSuffix && cuts < kMaxCutsPerRun; ++sum) {
            if (sum % kSymbolsPerGroup != excess) continue;
            for (std::ptrdiff_t back = 1; back <= std::min(sum, kMaxGluedSuffix) && cuts < kMaxCutsPerRun; ++back) {
                const std::ptrdiff_t front = sum - back;
                if (front <= kMaxGluedPrefix) cut(front, back);
            }
        }
    }
}

// Family 5: every stretch as a whole, and from its first run of a full
// line's length on, for lines that were rewrapped to other lengths.
void offerStretches(const Layout &layout, Offerer &offerer) {
    const std::vector<Run> &runs = layout.runs;
    std::vector<Piece> pieces;
    std::size_t i = 0;
    while (i < runs.size() && !offerer.done()) {
        std::size_t j = i + 1;
        std::ptrdiff_t total = runs[i].length;
        while (j < runs.size() && joins(runs[j].before, false)) total += runs[j++].length;
        if (total < kMinMessageSymbols) {
            i = j;
            continue;
        }
        pieces.clear();
        std::size_t firstLong = j;
        for (std::size_t k = i; k < j; ++k) {
            pieces.push_back(pieceOf(runs[k], false));
            if (firstLong == j && static_cast<std::ptrdiff_t>(runs[k].length) >= kFullLineSymbols.front())
                firstLong = k;
        }
        offerer.offer(layout.symbols, pieces);
        if (firstLong > i && firstLong < j) {
            pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(firstLong - i));
            offerer.offer(layout.symbols, pieces);
        }
        i = j;
    }
}

// cut: the text's lines were cut down (prefixes or all but a run dropped),
// so that joined runs no longer show a message's shape.
void offerAll(const Layout &layout, Offerer &offerer, bool cut = false) {
    offerWholeLines(layout, {}, offerer);
    offerWholeLines(layout, {.acrossEmptyLines = true}, offerer);
    if (layout.anyDotStuffed) {
        offerWholeLines(layout, {.undoDotStuffing = true}, offerer);
        offerWholeLines(layout, {.acrossEmptyLines = true, .undoDotStuffing = true}, offerer);
    }
    offerLongRuns(layout, offerer);
    offerer.setShapeCounts(!cut);
    offerStretches(layout, offerer);
    offerer.setShapeCounts(true);
    offerWholeLines(layout, {.joinLinePieces = true}, offerer);
    offerWholeLines(layout, {.gluedLastLine = true}, offerer);
    // Lines of a message's length strung together across whatever lies
    // between them: any text with runs of symbols has some.
    offerer.setShapeCounts(false);
    offerWholeLines(layout, {.acrossPages = true}, offerer);
    offerer.setShapeCounts(true);
}

// Whether the text has characters enough for a message's symbols. No
// decoding or repair makes more symbols than the characters it reads held,
// but for typography's characters of several symbols each: a text of empty
// lines or of prose without letters is done with after one look.
bool mayHoldMessage(std::u16string_view text) {
    std::ptrdiff_t symbols = 0;
    for (const char16_t c : text) {
        if (c < kAsciiSize) {
            symbols += kAsciiClasses[c] == CharClass::Symbol ? 1 : 0;
        } else if (classOf(c) == CharClass::Spelled) {
            symbols += static_cast<std::ptrdiff_t>(kMaxSpelledSymbols);
        }
        if (symbols >= kMinMessageSymbols) return true;
    }
    return false;
}

}  // namespace

TolerantSearch::TolerantSearch(std::u16string_view clipboardText) : m_text(clipboardText) {}

std::ptrdiff_t TolerantSymbolBudget(std::ptrdiff_t textLength) {
    const std::ptrdiff_t byLength = textLength > kMaxTolerantSymbols / kOfferedSymbolsPerCharacter
                                   ? kMaxTolerantSymbols
                                   : textLength * kOfferedSymbolsPerCharacter;
    return std::clamp(byLength, kMinOfferedSymbols, kMaxTolerantSymbols);
}

SearchResult TolerantSearch::Propose(const TryCandidate &tryBlock, std::string_view alreadyTried,
                                     const CancelFlag *cancel) const {
    Offerer offerer(tryBlock, alreadyTried, TolerantSymbolBudget(static_cast<std::ptrdiff_t>(m_text.size())), cancel);
    if (!mayHoldMessage(m_text)) return offerer.result();
    Layout layout;
    auto read = [&](std::u16string_view view, bool cut) {
        layOut(view, layout);
        offerAll(layout, offerer, cut);
    };
    // A clipboard runs to tens of megabytes, and the caller holds it whole:
    // each copy below goes as soon as another holds all that is still read,
    // so that no more than two are held beside it. `source` is what the
    // repair reads.
    std::u16string decoded;
    std::u16string_view source = m_text;
    // A mail source is read with its parts decoded first; the text as it
    // stands comes after, in case the decoding took prose for a part.
    if (std::optional<std::u16string> parts = DecodeMailSource(m_text); parts && *parts != m_text) {
        decoded = std::move(*parts);
        source = decoded;
        read(source, false);
        if (offerer.done()) return offerer.result();
    }
    // Each pass over the text takes a while on a large one: a cancel is
    // looked at before the next.
    if (offerer.done()) return offerer.result();
    // A page printed in two columns and read back with its layout reads
    // better a column after the other than row by row.
    if (std::optional<std::u16string> columns = ColumnsOneAfterAnother(source)) {
        read(*columns, false);
        if (offerer.done()) return offerer.result();
    }
    if (offerer.done()) return offerer.result();
    read(m_text, false);
    if (offerer.done()) return offerer.result();
    // Then with what markup, HTML source, line tools and a body without its
    // header did to the text undone, and last with each line cut down to its
    // longest run, for a message in one column of a wider text. A view that
    // reads as the one before it is not read again.
    std::u16string repaired;
    bool anyRepair = false;
    bool linesCut = false;
    // The bare bodies are repaired in their own storage, where a copy would
    // hold them twice; should the repair find nothing to do, they are decoded
    // again from here, which is still held (in place of that copy).
    std::optional<std::u16string_view> bareFrom;
    if (std::optional<std::u16string> bare = DecodeBareBodies(source)) {
        repaired = std::move(*bare);
        anyRepair = true;
        bareFrom = source;
    }
    if (offerer.done()) return offerer.result();
    std::optional<std::u16string> fixed =
        bareFrom ? RepairOwnText(std::exchange(repaired, {})) : RepairText(source);
    if (fixed) {
        repaired = std::move(*fixed);
        anyRepair = true;
        linesCut = true;
    } else if (bareFrom) {
        std::optional<std::u16string> bare = DecodeBareBodies(*bareFrom);
        anyRepair = bare.has_value();
        if (bare) repaired = std::move(*bare);
        else source = *bareFrom;
    }
    if (offerer.done()) return offerer.result();
    if (anyRepair) {
        std::u16string().swap(decoded);
        source = repaired;
        read(source, linesCut);
        if (offerer.done()) return offerer.result();
    }
    const std::optional<std::u16string> columns =
        anyRepair ? LongestRunPerLineOfOwnText(std::exchange(repaired, {})) : LongestRunPerLine(source);
    std::u16string().swap(decoded);
    if (offerer.done()) return offerer.result();
    if (columns) read(*columns, true);
    return offerer.result();
}

std::vector<std::string> TolerantSearch::Candidates() const {
    std::vector<std::string> all;
    Propose([&](const std::string &block) {
        all.push_back(block);
        return false;
    });
    return all;
}

}  // namespace tessaline
