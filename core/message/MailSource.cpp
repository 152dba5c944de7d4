#include "core/message/MailSource.h"

#include "core/message/CharacterKinds.h"
#include "core/platform/LargeMemory.h"
#include "core/text/Unicode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <unordered_set>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessaline {

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';

enum class TransferEncoding { None, Base64, QuotedPrintable };

// White space as mail programs and the toolkit's trimming know it: the ASCII
// controls TAB to CR, the space, NEL and the Unicode separators.
bool isSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::u16string_view trimmed(std::u16string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isSpace(s[begin])) ++begin;
    while (end > begin && isSpace(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

// Whether text starts with `prefix`, written in lower case, with the case of
// ASCII letters ignored: asked for the lines and parameters of archives of
// megabytes, it compares in place, with no call for each character.
bool startsWithLower(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char16_t c = text[i], p = prefix[i];
        if (c != p && !(p >= u'a' && p <= u'z' && c == p - (u'a' - u'A'))) return false;
    }
    return true;
}

bool equalsLower(std::u16string_view text, std::u16string_view lower) {
    return text.size() == lower.size() && startsWithLower(text, lower);
}

struct LineSpan {
    std::size_t begin;  // first character of the line
    std::size_t end;    // its line end (or the end of the text)
    std::size_t next;   // first character of the next line
};

LineSpan lineAt(std::u16string_view text, std::size_t begin) {
    const std::size_t n = text.size();
    // Every line of texts of megabytes is looked at here, some twice.
    const std::size_t end = FindLineEnd(text, begin);
    std::size_t next = end;
    if (next < n && text[next] == kCR) ++next;
    if (next < n && text[next] == kLF) ++next;
    return {begin, end, next};
}

// The value of each base64 character, -1 for every other byte: bodies of
// tens of megabytes are decoded through it.
constexpr std::array<std::int8_t, 256> kBase64Values = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}();

// Each base64 character's bits where they stand in a group of four, for
// each of the four places; the top bit for every other byte, so that a
// group's check and its bits come from one or of four looks: bodies of tens
// of megabytes are decoded through them.
constexpr std::array<std::array<std::uint32_t, 256>, 4> kGroupBits = [] {
    std::array<std::array<std::uint32_t, 256>, 4> bits{};
    for (std::size_t place = 0; place < 4; ++place) {
        for (std::size_t c = 0; c < 256; ++c) {
            const int value = kBase64Values[c];
            bits[place][c] = value < 0 ? std::uint32_t{1} << 31 : static_cast<std::uint32_t>(value) << (18 - 6 * place);
        }
    }
    return bits;
}();

// The characters of base64 lines: the alphabet and the padding "=".
constexpr std::array<bool, 128> kBase64Characters = [] {
    std::array<bool, 128> characters{};
    for (std::size_t c = 0; c < characters.size(); ++c) characters[c] = kBase64Values[c] >= 0 || c == '=';
    return characters;
}();

#if defined(__SSE2__)
// Two bits for each of the eight characters at `at` that is one of base64
// lines: the alphabet and the padding "=". Unsigned ranges are compared as
// signed ones, each lane biased by 2^15.
unsigned base64Mask(__m128i v) {
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const auto inRange = [&](__m128i w, char16_t low, char16_t high) {
        const __m128i offset = _mm_add_epi16(_mm_sub_epi16(w, _mm_set1_epi16(static_cast<short>(low))), bias);
        return _mm_cmplt_epi16(offset, _mm_set1_epi16(static_cast<short>(high - low + 1 - 0x8000)));
    };
    const __m128i letters = inRange(_mm_or_si128(v, _mm_set1_epi16(0x20)), u'a', u'z');
    const __m128i signs = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'+')), _mm_cmpeq_epi16(v, _mm_set1_epi16(u'/'))),
                                       _mm_cmpeq_epi16(v, _mm_set1_epi16(u'=')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letters, inRange(v, u'0', u'9')), signs)));
}
#endif

// Whether line is a base64 line (isBase64Line), with kCopy its characters
// written to `to` one byte each as they are read, in the room of as many
// bytes. Eight characters are looked at a step where the processor compares
// eight at once: bodies run to tens of megabytes.
template <bool kCopy>
bool readBase64Line(std::u16string_view line, [[maybe_unused]] char *to) {
    if (line.empty()) return false;
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; line.size() - i >= 8; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line.data() + i));
        if (base64Mask(v) != 0xFFFF) return false;
        if constexpr (kCopy) {
            _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(v, v));
            to += 8;
        }
    }
#endif
    for (; i < line.size(); ++i) {
        const char16_t c = line[i];
        if (c >= kBase64Characters.size() || !kBase64Characters[c]) return false;
        if constexpr (kCopy) *to++ = static_cast<char>(c);
    }
    return true;
}

bool isBase64Line(std::u16string_view line) { return readBase64Line<false>(line, nullptr); }

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// The blanks of a parameter's syntax: ASCII ones only.
bool isAsciiSpace(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }

// The value of a parameter ("boundary", "charset") whose name ends at `at`:
// blanks and "=", an optional quote, then everything up to a quote, a
// semicolon or a blank. `end` is set behind the value. Empty when there is
// none.
std::u16string_view parameterValue(std::u16string_view text, std::size_t at, std::size_t &end) {
    std::size_t i = at;
    while (i < text.size() && isAsciiSpace(text[i])) ++i;
    if (i == text.size() || text[i] != u'=') return {};
    ++i;
    while (i < text.size() && isAsciiSpace(text[i])) ++i;
    if (i < text.size() && text[i] == u'"') ++i;
    const std::size_t begin = i;
    while (i < text.size() && text[i] != u'"' && text[i] != u';' && !isAsciiSpace(text[i])) ++i;
    end = i;
    return text.substr(begin, i - begin);
}

// Every value of the parameter `name` (lower case) in text, left to right,
// each search going on behind the value found before. Found from the "="
// that follows every name with a value: a look for the name's first letter
// stops at every such letter of an archive of megabytes.
template <class Each>
void forEachParameter(std::u16string_view text, std::u16string_view name, Each each) {
    const std::size_t n = text.size();
    std::size_t from = 0;  // where a name may start
    for (std::size_t equals = FindAsciiCharacter(text, u'=', 0, n); equals < n;
         equals = FindAsciiCharacter(text, u'=', equals + 1, n)) {
        std::size_t nameEnd = equals;
        while (nameEnd > from && isAsciiSpace(text[nameEnd - 1])) --nameEnd;
        if (nameEnd - from < name.size() || !startsWithLower(text.substr(nameEnd - name.size()), name))
            continue;
        std::size_t end = 0;
        const std::u16string_view value = parameterValue(text, nameEnd, end);
        if (value.empty()) continue;
        if (!each(value)) return;
        from = end;
        equals = end - 1;
    }
}

// The bytes, each a character of the same code, written to `to`.
void widen(std::string_view bytes, char16_t *to) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes widened a step where the processor has the room for them.
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes.data() + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
    }
#endif
    for (; i < bytes.size(); ++i) to[i] = static_cast<unsigned char>(bytes[i]);
}

// The bytes, each a character of the same code, appended to out.
void appendLatin1(std::u16string &out, std::string_view bytes) {
    const std::size_t had = out.size();
    out.resize(had + bytes.size());
    widen(bytes, out.data() + had);
}

bool singleByteCharset(std::u16string_view charset) {
    return StartsWithIgnoringAsciiCase(charset, u"iso-8859") || StartsWithIgnoringAsciiCase(charset, u"windows-125") ||
           EqualsIgnoringAsciiCase(charset, u"us-ascii");
}

// Bytes of a decoded part appended to out as text: UTF-8 unless the part
// names a single-byte charset or the bytes are not valid UTF-8. A leading
// byte-order mark goes. Every charset reads ASCII as itself, and parts are
// mostly ASCII, which the conversion from UTF-8 widens as it goes.
void appendPartText(std::u16string &out, std::string_view bytes, std::u16string_view charset) {
    if (!singleByteCharset(charset)) {
        std::string_view utf8 = bytes;
        if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
        if (AppendValidUtf8(out, utf8)) return;
    }
    appendLatin1(out, bytes);
}

// How many characters of the text lie outside ASCII, eight counted at a
// time where the processor compares eight at once.
std::size_t countBeyondAscii(std::u16string_view text) {
    std::size_t count = 0, i = 0;
#if defined(__SSE2__)
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    for (; i + 8 <= text.size(); i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i));
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpgt_epi16(_mm_xor_si128(v, bias), _mm_set1_epi16(static_cast<short>(0x807F)))));
        // Nearly every step of a text finds none.
        if (mask != 0) count += static_cast<std::size_t>(__builtin_popcount(mask)) / 2;
    }
#endif
    for (; i < text.size(); ++i) count += text[i] >= 0x80 ? 1 : 0;
    return count;
}

// Bytes read as UTF-8 one at a time, as a quoted-printable body encodes
// them, each character written as soon as its last byte is read.
class Utf8Reader {
public:
    // Whether no sequence is begun: only then may a character come that is
    // no byte of one.
    bool idle() const { return m_missing == 0; }
    // false where the byte cannot go on as UTF-8 (as IsValidUtf8 decides).
    bool put(unsigned byte, char16_t *&o) {
        if (m_missing == 0) {
            if (byte < 0x80) {
                *o++ = static_cast<char16_t>(byte);
                return true;
            }
            if (byte >= 0xC2 && byte <= 0xDF) begin(byte & 0x1F, 1, 0x80);
            else if (byte >= 0xE0 && byte <= 0xEF) begin(byte & 0x0F, 2, 0x800);
            else if (byte >= 0xF0 && byte <= 0xF4) begin(byte & 0x07, 3, 0x10000);
            else return false;
            return true;
        }
        if ((byte & 0xC0) != 0x80) return false;
        m_code = m_code << 6 | (byte & 0x3F);
        if (--m_missing > 0) return true;
        if (m_code < m_least || m_code > 0x10FFFF || (m_code >= 0xD800 && m_code <= 0xDFFF)) return false;
        if (m_code < 0x10000) {
            *o++ = static_cast<char16_t>(m_code);
        } else {
            *o++ = static_cast<char16_t>(0xD800 | ((m_code - 0x10000) >> 10));
            *o++ = static_cast<char16_t>(0xDC00 | ((m_code - 0x10000) & 0x3FF));
        }
        return true;
    }

private:
    void begin(char32_t code, int missing, char32_t least) {
        m_code = code;
        m_missing = missing;
        m_least = least;
    }
    char32_t m_code = 0;
    int m_missing = 0;     // continuation bytes still to come
    char32_t m_least = 0;  // the least code point that takes the sequence's length
};

// The body quoted-printable decoded into room for the worst case at `begin`,
// through a pointer: an archive holds tens of megabytes of such bodies. As
// bytes (Unit char), a character outside ASCII becomes its UTF-8; as text
// (Unit char16_t), the bytes are read as UTF-8 as they are decoded, a
// character outside ASCII standing for its own UTF-8, and a body whose bytes
// are no UTF-8 gives nothing. The length written otherwise.
template <class Unit>
std::optional<std::size_t> decodeQuotedPrintableInto(std::u16string_view body, Unit *const begin) {
    constexpr bool kText = sizeof(Unit) == sizeof(char16_t);
    const std::size_t n = body.size();
    Unit *o = begin;
    [[maybe_unused]] Utf8Reader utf8;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = body[i];
        // Within a sequence of UTF-8 only its bytes, encoded, may come.
        if constexpr (kText) {
            if (!utf8.idle() && c != u'=') return std::nullopt;
        }
        if (c == u'=') {
            // A soft line break: "=" and blanks before the line end.
            std::size_t j = i + 1;
            while (j < n && (body[j] == u' ' || body[j] == u'\t')) ++j;
            if (j == n || body[j] == kCR || body[j] == kLF) {
                if (j < n && body[j] == kCR) ++j;
                if (j < n && body[j] == kLF) ++j;
                i = j - 1;
                continue;
            }
            if (i + 2 < n) {
                const int high = hexValue(body[i + 1]);
                const int low = hexValue(body[i + 2]);
                if (high >= 0 && low >= 0) {
                    if constexpr (kText) {
                        if (!utf8.put(static_cast<unsigned>(high * 16 + low), o)) return std::nullopt;
                    } else {
                        *o++ = static_cast<Unit>(high * 16 + low);
                    }
                    i += 2;
                    continue;
                }
            }
            if constexpr (kText) {
                if (!utf8.idle()) return std::nullopt;
            }
            *o++ = static_cast<Unit>(u'=');
        } else if (c < 0x80) {
            // The ASCII up to the next "=", in a loop of its own, eight
            // characters a step where the processor compares eight at once.
            std::size_t j = i;
#if defined(__SSE2__)
            const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
            for (; n - j >= 8; j += 8, o += 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(body.data() + j));
                // Within the room of the characters read: each gives a unit at most.
                if constexpr (kText)
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(o), v);
                else
                    _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_packus_epi16(v, v));
                const __m128i stops =
                    _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'=')),
                                 _mm_cmpgt_epi16(_mm_xor_si128(v, bias), _mm_set1_epi16(static_cast<short>(0x807F))));
                if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops)); mask != 0) {
                    const auto ascii = static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
                    j += ascii;
                    o += ascii;
                    break;
                }
            }
            if (j == i) *o++ = static_cast<Unit>(body[j++]);
#else
            *o++ = static_cast<Unit>(body[j++]);
#endif
            while (j < n && body[j] < 0x80 && body[j] != u'=') *o++ = static_cast<Unit>(body[j++]);
            i = j - 1;
        } else if constexpr (kText) {
            // A unit of a surrogate pair has no UTF-8 of its own.
            *o++ = IsHighSurrogate(c) || IsLowSurrogate(c) ? char16_t{0xFFFD} : c;
        } else {
            for (const char byte : ToUtf8(body.substr(i, 1))) *o++ = byte;
        }
    }
    if constexpr (kText) {
        if (!utf8.idle()) return std::nullopt;
    }
    return static_cast<std::size_t>(o - begin);
}

// The body quoted-printable decoded and read as UTF-8, appended to out, a
// leading byte-order mark left out; false, with out as it was, where the
// bytes it encodes are no UTF-8. One pass, with no bytes in between.
bool appendQuotedPrintableUtf8(std::u16string &out, std::u16string_view body) {
    const std::size_t had = out.size();
    // Each character gives a unit at most, and so does each "=" and its digits.
    if (out.capacity() < had + body.size()) {
        out.reserve(had + body.size());
        AdviseLargePages(out.data() + had, body.size() * sizeof(char16_t));
    }
    out.resize(had + body.size());
    const std::optional<std::size_t> length = decodeQuotedPrintableInto(body, out.data() + had);
    if (!length) {
        out.resize(had);
        return false;
    }
    out.resize(had + *length);
    if (*length > 0 && out[had] == 0xFEFF) out.erase(had, 1);
    return true;
}

std::string decodeQuotedPrintable(std::u16string_view body) {
    // A character outside ASCII takes at most three bytes of UTF-8; counted
    // first, since room for three bytes a character would cost three times
    // the body's size where nearly every character is ASCII.
    std::string out(body.size() + 2 * countBeyondAscii(body), '\0');
    out.resize(*decodeQuotedPrintableInto(body, out.data()));
    return out;
}

int base64Value(char c) { return kBase64Values[static_cast<unsigned char>(c)]; }

// encoded decoded to `to`, which may be where encoded is, as the bytes
// never overtake the characters: four characters a step, and the few left
// over one by one. The number of bytes, or nothing where encoded is no base64.
std::optional<std::size_t> decodeBase64Into(std::string_view encoded, char *const to) {
    std::size_t length = encoded.size();
    std::size_t padding = 0;
    while (length > 0 && encoded[length - 1] == '=' && padding < 2) {
        --length;
        ++padding;
    }
    // Padding only where it completes a group of four.
    if (padding > 0 && (length + padding) % 4 != 0) return std::nullopt;
    char *o = to;
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(encoded[i + k]); };
        const std::uint32_t group = kGroupBits[0][at(0)] | kGroupBits[1][at(1)] | kGroupBits[2][at(2)] | kGroupBits[3][at(3)];
        if ((group >> 31) != 0) return std::nullopt;
        *o++ = static_cast<char>(group >> 16);
        *o++ = static_cast<char>(group >> 8 & 0xFF);
        *o++ = static_cast<char>(group & 0xFF);
    }
    std::uint32_t bits = 0;
    int held = 0;
    for (; i < length; ++i) {
        const int value = base64Value(encoded[i]);
        if (value < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            *o++ = static_cast<char>((bits >> held) & 0xFF);
        }
    }
    return static_cast<std::size_t>(o - to);
}

// Whether bytes hold no control characters other than the blanks and line
// ends (TAB to CR), as text does: random bytes, as a stretch of message lines
// that happens to be base64 decodes to, fail this at once. Sixteen bytes are
// looked at a step where the processor compares sixteen at once.
bool noControlBytes(std::string_view bytes) {
    // The controls that text holds: TAB to CR.
    constexpr std::uint32_t kTextControls = 0x3E00;
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; bytes.size() - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes.data() + i));
        // Signed, the bytes from 0x80 on are below zero and no controls.
        const __m128i controls = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-1)), _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
        const __m128i blanks = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x08)), _mm_cmplt_epi8(v, _mm_set1_epi8(0x0E)));
        if (_mm_movemask_epi8(_mm_andnot_si128(blanks, controls)) != 0) return false;
    }
#endif
    for (; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x20 && ((kTextControls >> b) & 1) == 0) return false;
    }
    return true;
}

bool isCapitalHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }

// A soft line break after a character that is no blank, or two characters
// encoded as "=" and two capital hex digits: what a quoted-printable body
// shows, and prose rarely does.
bool showsQuotedPrintable(std::u16string_view text) {
    int encoded = 0;
    for (std::size_t i = FindAsciiCharacter(text, u'=', 0, text.size()); i < text.size();
         i = FindAsciiCharacter(text, u'=', i + 1, text.size())) {
        if (i > 0 && !isSpace(text[i - 1]) && (i + 1 == text.size() || text[i + 1] == kCR || text[i + 1] == kLF))
            return true;
        if (i + 2 < text.size() && isCapitalHex(text[i + 1]) && isCapitalHex(text[i + 2]) && ++encoded == 2)
            return true;
    }
    return false;
}

// Every stretch of base64 lines that decodes to text, decoded in place. An
// encoder writes lines of one length, the last one shorter; a stretch ends
// at a line that breaks this, so that a word of prose above a body stays
// prose.
std::optional<std::u16string> decodeBase64Stretches(std::u16string_view text) {
    // Decoding shortens a stretch: room for the text from the start spares
    // copies of a text that runs to megabytes.
    std::u16string out;
    out.reserve(text.size() + 2);
    AdviseLargePages(out.data(), out.capacity() * sizeof(char16_t));
    // A stretch's characters are gathered as its lines are read, and decoded
    // where they were gathered, as the bytes never overtake the characters:
    // room for as many bytes as the text has characters, taken when a
    // stretch first has two lines, and given back once. The system supplies
    // only the pages that are written.
    std::unique_ptr<char[]> gathered;
    std::size_t copied = 0;
    bool changed = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const LineSpan firstLine = lineAt(text, pos);
        const std::u16string_view head = trimmed(text.substr(firstLine.begin, firstLine.end - firstLine.begin));
        if (!isBase64Line(head)) {
            pos = firstLine.next;
            continue;
        }
        const std::size_t lineLength = head.size();
        std::size_t lines = 1;
        std::size_t characters = lineLength;
        std::size_t end = firstLine.next;
        bool lastLine = head.back() == u'=';
        while (end < text.size() && !lastLine) {
            const LineSpan line = lineAt(text, end);
            const std::u16string_view content = trimmed(text.substr(line.begin, line.end - line.begin));
            if (content.size() > lineLength) break;
            if (!gathered) {
                gathered.reset(new char[text.size()]);
                AdviseLargePages(gathered.get(), text.size());
            }
            if (lines == 1) readBase64Line<true>(head, gathered.get());
            if (!readBase64Line<true>(content, gathered.get() + characters)) break;
            lastLine = content.size() < lineLength || content.back() == u'=';
            characters += content.size();
            ++lines;
            end = line.next;
        }
        pos = end;
        if (lines < 2) continue;
        const std::optional<std::size_t> length = decodeBase64Into(std::string_view(gathered.get(), characters), gathered.get());
        if (!length) continue;
        const std::string_view bytes(gathered.get(), *length);
        if (!noControlBytes(bytes)) continue;
        const std::size_t had = out.size();
        out.append(text.substr(copied, firstLine.begin - copied));
        // Bytes that are no UTF-8 are no text part; a byte-order mark goes.
        if (!AppendValidUtf8(out, bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes)) {
            out.resize(had);
            continue;
        }
        if (out.empty() || (out.back() != kLF && out.back() != kCR)) out += u"\r\n";
        copied = end;
        changed = true;
    }
    if (!changed) return std::nullopt;
    out.append(text.substr(copied));
    return out;
}

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view encoded) {
    std::string out(encoded.size() / 4 * 3 + 2, '\0');
    const std::optional<std::size_t> length = decodeBase64Into(encoded, out.data());
    if (!length) return std::nullopt;
    out.resize(*length);
    return out;
}

std::optional<std::u16string> DecodeBareBodies(std::u16string_view text) {
    std::optional<std::u16string> decoded = decodeBase64Stretches(text);
    const std::u16string_view base64Decoded = decoded ? std::u16string_view(*decoded) : text;
    if (!showsQuotedPrintable(base64Decoded)) return decoded;
    // Read as UTF-8 as it is decoded, as nearly every body is; only a body
    // whose bytes are none goes through bytes of its own.
    if (std::u16string part; appendQuotedPrintableUtf8(part, base64Decoded)) return part;
    // The bytes hold all that is still needed; the text they came from goes
    // before they become text again.
    const std::string bytes = decodeQuotedPrintable(base64Decoded);
    decoded.reset();
    std::u16string part;
    appendPartText(part, bytes, {});
    return part;
}

std::optional<std::u16string> DecodeMailSource(std::u16string_view text) {
    // Cheap refusal for the usual clipboard, which is no mail source.
    // The header's name is looked for by its "-t" and "-e": a search for its
    // first letter stops at every "c" of a text of megabytes.
    static constexpr std::u16string_view kEncodingHeader = u"content-transfer-encoding";
    constexpr std::size_t kFirstHyphen = 7;
    bool anyEncoding = false;
    const std::size_t lastHyphen = text.size() < kEncodingHeader.size() ? 0 : text.size() - kEncodingHeader.size() + kFirstHyphen + 1;
    for (std::size_t i = FindAsciiCharacter(text, u'-', kFirstHyphen, lastHyphen); i < lastHyphen && !anyEncoding;
         i = FindAsciiCharacter(text, u'-', i + 1, lastHyphen))
        anyEncoding = (text[i + 1] == u't' || text[i + 1] == u'T') &&
                      startsWithLower(text.substr(i - kFirstHyphen), kEncodingHeader);
    if (!anyEncoding) return std::nullopt;

    // An archive declares thousands of boundaries: each body line is looked
    // up once, by its own first word, so that the decoding stays linear.
    // The set's entries come from room taken in large pieces and given back
    // at once, not one by one: they are as many as the archive's parts. It
    // is made when a body first has a line that may be one, as a set of
    // hundreds of thousands costs more than the rest of the decoding, and a
    // text may declare them without a body that a boundary ends.
    std::pmr::monotonic_buffer_resource room;
    std::pmr::unordered_set<std::u16string_view> boundaries(&room);
    bool boundariesFound = false;
    auto isBoundary = [&](std::u16string_view line) {
        if (!line.starts_with(u"--")) return false;
        if (!std::exchange(boundariesFound, true)) {
            forEachParameter(text, u"boundary", [&](std::u16string_view value) {
                boundaries.insert(value);
                return true;
            });
        }
        std::size_t end = 2;
        while (end < line.size() && !isSpace(line[end])) ++end;
        const std::u16string_view word = line.substr(2, end - 2);
        if (word.empty()) return false;
        // Blanks may follow a boundary on its line; the closing one ends in "--".
        if (boundaries.count(word) != 0) return true;
        return word.ends_with(u"--") && boundaries.count(word.substr(0, word.size() - 2)) != 0;
    };

    // Decoding shortens a part as a rule: room for the text from the start
    // spares copies of an archive of many megabytes.
    std::u16string out;
    out.reserve(text.size() + 2);
    AdviseLargePages(out.data(), out.capacity() * sizeof(char16_t));
    bool changed = false;
    std::size_t copied = 0;  // text before this is in `out` already

    TransferEncoding encoding = TransferEncoding::None;
    bool textPart = true;
    std::u16string_view charset;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const LineSpan line = lineAt(text, pos);
        const std::u16string_view content = trimmed(text.substr(line.begin, line.end - line.begin));
        pos = line.next;
        if (!content.empty()) {
            // Both headers read here start with "Content-"; most lines do not.
            if (content[0] != u'c' && content[0] != u'C') continue;
            if (startsWithLower(content, u"content-transfer-encoding:")) {
                const std::u16string_view value = trimmed(content.substr(26));
                if (equalsLower(value, u"base64"))
                    encoding = TransferEncoding::Base64;
                else if (equalsLower(value, u"quoted-printable"))
                    encoding = TransferEncoding::QuotedPrintable;
            } else if (startsWithLower(content, u"content-type:")) {
                const std::u16string_view value = trimmed(content.substr(13));
                textPart = startsWithLower(value, u"text/");
                charset = {};
                forEachParameter(value, u"charset", [&](std::u16string_view found) {
                    charset = found;
                    return false;
                });
            }
            continue;
        }
        // An empty line ends a header block; an encoded text body follows.
        const TransferEncoding bodyEncoding = textPart ? encoding : TransferEncoding::None;
        encoding = TransferEncoding::None;
        textPart = true;
        const std::u16string_view bodyCharset = std::exchange(charset, std::u16string_view());
        if (bodyEncoding == TransferEncoding::None) continue;

        const std::size_t bodyBegin = pos;
        std::size_t bodyEnd = pos;
        while (bodyEnd < text.size()) {
            const LineSpan bodyLine = lineAt(text, bodyEnd);
            const std::u16string_view lineText = text.substr(bodyLine.begin, bodyLine.end - bodyLine.begin);
            if (isBoundary(lineText)) break;
            if (bodyEncoding == TransferEncoding::Base64 && !isBase64Line(trimmed(lineText))) break;
            bodyEnd = bodyLine.next;
        }
        if (bodyEnd == bodyBegin) continue;

        const std::u16string_view body = text.substr(bodyBegin, bodyEnd - bodyBegin);
        if (bodyEncoding == TransferEncoding::Base64) {
            std::string encoded;
            encoded.reserve(body.size());
            for (const char16_t c : body)
                if (c > u' ') encoded += static_cast<char>(c);
            std::optional<std::string> bytes = DecodeBase64(encoded);
            if (!bytes) {
                pos = bodyEnd;
                continue;
            }
            // The part's text ends where the next line of the source begins.
            *bytes += "\r\n";
            out.append(text.substr(copied, bodyBegin - copied));
            appendPartText(out, *bytes, bodyCharset);
        } else {
            out.append(text.substr(copied, bodyBegin - copied));
            // A body of UTF-8, as nearly all are, is read as it is decoded.
            if (singleByteCharset(bodyCharset) || !appendQuotedPrintableUtf8(out, body))
                appendPartText(out, decodeQuotedPrintable(body), bodyCharset);
        }
        copied = bodyEnd;
        changed = true;
        pos = bodyEnd;
    }
    if (!changed) return std::nullopt;
    out.append(text.substr(copied));
    return out;
}

}  // namespace tessaline
