#include "core/text/Windows1252.h"

#include "core/text/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace tessaline {

namespace {

// Bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The page as a table, so that reading a message costs one look-up a byte.
struct CodePointTable {
    char16_t of[256];
    constexpr CodePointTable() : of() {
        for (int byte = 0; byte < 256; ++byte)
            of[byte] = byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : static_cast<char16_t>(byte);
    }
};
constexpr CodePointTable kCodePoints;

// The 32 redefined bytes by code point, so that a text in another script
// costs a few comparisons a character rather than 32.
struct CodeTable {
    struct Pair {
        char32_t codePoint;
        unsigned char byte;
    };
    Pair of[32];
    constexpr CodeTable() : of() {
        for (int i = 0; i < 32; ++i) of[i] = {kHighControls[i], static_cast<unsigned char>(0x80 + i)};
        std::sort(std::begin(of), std::end(of), [](Pair a, Pair b) { return a.codePoint < b.codePoint; });
    }
};
constexpr CodeTable kCodes;

constexpr char kUnmappable = '?';
constexpr char32_t kCodePointLimit = 0x110000;

// Characters that stand for themselves: all but the 32 the page redefines.
constexpr bool IsSameInLatin1(char32_t c) { return c < 0x80 || (c >= 0xA0 && c <= 0xFF); }

// Most messages are plain ASCII. A pass without branches, which the compiler
// turns into vector code, tells, and such a text is then copied by a loop
// that vectorises too; any other text goes character by character, with a
// short way for the characters that stand for themselves.
template <typename Unit>
bool IsAscii(const Unit *units, std::size_t count) {
    unsigned bits = 0;
    for (std::size_t i = 0; i < count; ++i) bits |= static_cast<unsigned>(units[i]);
    return bits < 0x80;
}

// Small letters of ASCII and of the code page's upper half sit 32 below their
// capitals; the division sign among them has no case.
constexpr char32_t kCaseDistance = 0x20;
constexpr char32_t kDivisionSign = 0xF7;

}  // namespace

int Windows1252Code(char32_t cp) {
    if (IsSameInLatin1(cp)) return static_cast<int>(cp);
    const auto *found = std::lower_bound(std::begin(kCodes.of), std::end(kCodes.of), cp,
                                         [](CodeTable::Pair pair, char32_t wanted) { return pair.codePoint < wanted; });
    return found != std::end(kCodes.of) && found->codePoint == cp ? found->byte : -1;
}

char32_t Windows1252CodePoint(unsigned char byte) { return kCodePoints.of[byte]; }

char32_t UpperInCodePage(char32_t c) {
    // Upper-casing whole strings would turn "ß" into "SS" and "µ" into a Greek
    // capital that becomes "?" on the way to the engine, changing the key
    // behind the user's back. These are all the characters whose single
    // capital the code page holds, as Unicode's case mapping gives them.
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != kDivisionSign)) return c - kCaseDistance;
    switch (c) {
    case 0xFF: return 0x178;   // ÿ Ÿ
    case 0x153: return 0x152;  // œ Œ
    case 0x161: return 0x160;  // š Š
    case 0x17E: return 0x17D;  // ž Ž
    case 0x131: return U'I';   // dotless i
    case 0x17F: return U'S';   // long s
    default: return c;
    }
}

std::u32string CodePoints(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0, units = 0; i < text.size(); i += units) out += CodePointAt(text, i, &units);
    return out;
}

std::size_t ToWindows1252Into(std::u16string_view text, char *out, std::size_t *unmappable) {
    const char16_t *units = text.data();
    const std::size_t size = text.size();
    if (IsAscii(units, size)) {
        for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(units[i]);
        if (unmappable != nullptr) *unmappable = 0;
        return size;
    }
    char *p = out;
    std::size_t missing = 0;
    for (std::size_t i = 0; i < size;) {
        if (IsSameInLatin1(units[i])) {
            *p++ = static_cast<char>(units[i++]);
            continue;
        }
        std::size_t taken = 1;
        const char32_t cp = CodePointAt(text, i, &taken);
        i += taken;
        const int code = Windows1252Code(cp);
        if (code < 0) ++missing;
        *p++ = code < 0 ? kUnmappable : static_cast<char>(code);
    }
    if (unmappable != nullptr) *unmappable = missing;
    return static_cast<std::size_t>(p - out);
}

std::string ToWindows1252(std::u16string_view text, std::size_t *unmappable) {
    std::string out(text.size(), '\0');
    out.resize(ToWindows1252Into(text, out.data(), unmappable));
    return out;
}

void FromWindows1252Into(std::string_view bytes, char16_t *out) {
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    if (IsAscii(data, bytes.size())) {
        for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = data[i];
    } else {
        for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = kCodePoints.of[data[i]];
    }
}

bool IsAscii(std::string_view bytes) {
    // Eight bytes a step, where no vector code is made for the loop above.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + sizeof bits <= bytes.size(); i += sizeof bits) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        bits |= word;
    }
    return (bits & kHighBits) == 0 && IsAscii(reinterpret_cast<const unsigned char *>(bytes.data()) + i, bytes.size() - i);
}

std::u16string FromWindows1252(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    FromWindows1252Into(bytes, out.data());
    return out;
}

std::u16string UnmappableCharacters(std::u16string_view text) {
    std::u16string out;
    // One bit per code point, taken only once a character is found, so that
    // a long text of many distinct characters allocates nothing per character.
    std::vector<bool> seen;
    for (std::size_t i = 0, units = 0; i < text.size(); i += units) {
        const char32_t cp = CodePointAt(text, i, &units);
        if (IsSameInLatin1(cp) || Windows1252Code(cp) >= 0) continue;
        if (seen.empty()) seen.resize(kCodePointLimit);
        if (seen[cp]) continue;
        seen[cp] = true;
        AppendCodePoint(out, cp);
    }
    return out;
}

}  // namespace tessaline
