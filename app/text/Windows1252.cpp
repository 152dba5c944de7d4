#include "Windows1252.h"

#include <QSet>

namespace tessaline {

namespace {

// Bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QList<char32_t> CodePoints(QStringView text) {
    QList<char32_t> out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        out.append(cp);
    }
    return out;
}

int Windows1252Code(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == cp) return 0x80 + i;
    }
    return -1;
}

char32_t Windows1252CodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

namespace {

// The page as a table, so that reading a message costs one look-up a byte.
struct CodePointTable {
    char16_t of[256];
    constexpr CodePointTable() : of() {
        for (int byte = 0; byte < 256; ++byte)
            of[byte] = byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : static_cast<char16_t>(byte);
    }
};
constexpr CodePointTable kCodePoints;

// Characters that stand for themselves: all but the 32 the page redefines.
constexpr bool IsSameInLatin1(char16_t unit) { return unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF); }

// Most messages are plain ASCII. A pass without branches, which the compiler
// turns into vector code, tells, and the toolkit's own conversions then copy
// such a text at memory speed.
template <typename Unit>
bool IsAscii(const Unit *units, qsizetype count) {
    unsigned bits = 0;
    for (qsizetype i = 0; i < count; ++i) bits |= static_cast<unsigned>(units[i]);
    return bits < 0x80;
}

}  // namespace

QByteArray ToWindows1252(QStringView text, int *unmappable) {
    // One pass into a buffer of the final size at most: every message and key
    // crosses here, so no list of code points and no append per byte.
    const char16_t *units = text.utf16();
    if (IsAscii(units, text.size())) {
        if (unmappable != nullptr) *unmappable = 0;
        return text.toLatin1();
    }
    QByteArray out(text.size(), Qt::Uninitialized);
    char *p = out.data();
    int missing = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsSameInLatin1(units[i])) {
            *p++ = static_cast<char>(units[i]);
            continue;
        }
        char32_t cp = units[i];
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && QChar::isLowSurrogate(units[i + 1])) {
            cp = QChar::surrogateToUcs4(units[i], units[i + 1]);
            ++i;
        }
        const int code = Windows1252Code(cp);
        if (code < 0) ++missing;
        *p++ = code < 0 ? '?' : static_cast<char>(code);
    }
    out.truncate(p - out.data());
    if (unmappable != nullptr) *unmappable = missing;
    return out;
}

QString FromWindows1252(QByteArrayView bytes) {
    if (IsAscii(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()))
        return QString::fromLatin1(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    for (char c : bytes) *p++ = kCodePoints.of[static_cast<unsigned char>(c)];
    return out;
}

QString UnmappableCharacters(QStringView text) {
    QString out;
    QSet<char32_t> seen;
    for (char32_t cp : CodePoints(text)) {
        if (Windows1252Code(cp) < 0 && !seen.contains(cp)) {
            seen.insert(cp);
            out += QChar::fromUcs4(cp);
        }
    }
    return out;
}

}  // namespace tessaline
