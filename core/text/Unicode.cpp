#include "core/text/Unicode.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessaline {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

void appendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the sequence at bytes[i]; returns its length, or 0 when it is
// ill-formed (then one byte is to be replaced).
std::size_t decodeUtf8(std::string_view bytes, std::size_t i, char32_t &c) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < min || c > kMaxCodePoint || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

// The end of the run of ASCII bytes from i on. Nearly every text is mostly
// ASCII, so the run is measured sixteen or eight bytes at a time.
std::size_t asciiRunEnd(std::string_view bytes, std::size_t i) {
#if defined(__SSE2__)
    for (; bytes.size() - i >= 16; i += 16) {
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes.data() + i)));
        if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    }
#endif
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    while (i + sizeof(std::uint64_t) <= bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (word & kHighBits) break;
        i += sizeof word;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    return i;
}

// The run of ASCII bytes from i on written to `to` as units; returns where
// the run ends. Texts of megabytes are converted here: sixteen bytes are
// tested and widened a step where the processor has the room for them.
std::size_t widenAsciiRun(std::string_view bytes, std::size_t i, char16_t *&to) {
#if defined(__SSE2__)
    for (; bytes.size() - i >= 16; i += 16, to += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes.data() + i));
        // Written whole even where the run ends inside: the units behind it
        // are overwritten by what follows, within room for every byte.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
        if (const int high = _mm_movemask_epi8(v); high != 0) {
            const auto ascii = static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
            to += ascii;
            return i + ascii;
        }
    }
#endif
    for (; i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80; ++i) *to++ = static_cast<unsigned char>(bytes[i]);
    return i;
}

// Both conversions; with kEscapes, each byte of an ill-formed sequence stands
// as kEscapeBase + byte (kFirstEscape to kLastEscape) and goes back as itself.
constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

template <bool kEscapes>
std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            // A run of ASCII, the most of nearly every text, goes over in one
            // piece rather than a unit at a time, measured in blocks tested
            // without an early exit so that the compiler tests them together.
            std::size_t end = i + 1;
            constexpr std::size_t kBlock = 32;
            while (end + kBlock <= text.size()) {
                char16_t high = 0;
                for (std::size_t k = 0; k < kBlock; ++k) high |= text[end + k];
                if (high >= 0x80) break;
                end += kBlock;
            }
            while (end < text.size() && text[end] < 0x80) ++end;
            const std::size_t at = out.size();
            out.resize(at + (end - i));
            char *to = out.data() + at;
            for (std::size_t k = i; k < end; ++k) *to++ = static_cast<char>(text[k]);
            i = end - 1;
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            appendUtf8(out, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
            ++i;
        } else if (kEscapes && c >= kFirstEscape && c <= kLastEscape) {
            out += static_cast<char>(c - kEscapeBase);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

// What an ill-formed sequence becomes: U+FFFD, the byte kept as an escape,
// or the end of the conversion, which then fails.
enum class IllFormed { Replace, Escape, Fail };

// bytes as UTF-16 written from `to` on, which has room for a unit per byte:
// no sequence gives more units than it has bytes, so nothing is checked per
// character. Returns the end of what was written; nullptr where kIllFormed
// is Fail and the bytes are not UTF-8.
template <IllFormed kIllFormed>
char16_t *fromUtf8Into(std::string_view bytes, char16_t *to) {
    for (std::size_t i = 0; i < bytes.size();) {
        i = widenAsciiRun(bytes, i, to);
        if (i == bytes.size()) break;
        char32_t c = 0;
        const std::size_t length = decodeUtf8(bytes, i, c);
        if (length == 0) {
            if constexpr (kIllFormed == IllFormed::Fail) return nullptr;
            c = kIllFormed == IllFormed::Escape ? kEscapeBase + static_cast<unsigned char>(bytes[i]) : kReplacement;
        }
        if (c < 0x10000) {
            *to++ = static_cast<char16_t>(c);
        } else {
            *to++ = static_cast<char16_t>(0xD800 | ((c - 0x10000) >> 10));
            *to++ = static_cast<char16_t>(0xDC00 | ((c - 0x10000) & 0x3FF));
        }
        i += length == 0 ? 1 : length;
    }
    return to;
}

template <IllFormed kIllFormed>
std::u16string fromUtf8(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    out.resize(static_cast<std::size_t>(fromUtf8Into<kIllFormed>(bytes, out.data()) - out.data()));
    return out;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) { return toUtf8<false>(text); }

std::u16string FromUtf8(std::string_view bytes) { return fromUtf8<IllFormed::Replace>(bytes); }

bool AppendValidUtf8(std::u16string &out, std::string_view bytes) {
    const std::size_t had = out.size();
    out.resize(had + bytes.size());
    char16_t *const end = fromUtf8Into<IllFormed::Fail>(bytes, out.data() + had);
    out.resize(end == nullptr ? had : static_cast<std::size_t>(end - out.data()));
    return end != nullptr;
}

std::string ToUtf8Name(std::u16string_view name) { return toUtf8<true>(name); }

std::u16string FromUtf8Name(std::string_view bytes) { return fromUtf8<IllFormed::Escape>(bytes); }

std::u16string ShowNameBytes(std::u16string_view text) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c < kFirstEscape || c > kLastEscape) {
            out += c;
            continue;
        }
        const unsigned byte = c - kEscapeBase;
        out += u"\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = asciiRunEnd(bytes, 0); i < bytes.size(); i = asciiRunEnd(bytes, i)) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8(bytes, i, c);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

bool StartsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

std::u16string FromAscii(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

void AppendCodePoint(std::u16string &out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

bool IsSpace(char32_t c) {
    if (c == u' ' || (c >= u'\t' && c <= u'\r')) return true;
    if (c < 0x85) return false;
    switch (c) {
    case 0x0085: case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

}  // namespace tessaline
