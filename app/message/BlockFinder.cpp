#include "BlockFinder.h"

#include <array>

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

bool isControlOrSpace(QChar c) { return c.unicode() <= kHighestControlCode; }

// The symbols are all ASCII, so a character's Unicode value decides as well
// as its Windows-1252 code would.
bool isSymbol(QChar c) { return IsMessageSymbol(c.unicode()); }

QStringView trimmedView(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isControlOrSpace(s[begin])) ++begin;
    while (end > begin && isControlOrSpace(s[end - 1])) --end;
    return s.sliced(begin, end - begin);
}

// The number of CR and LF characters that would make every line end CR LF.
qsizetype missingLineEndChars(QStringView s) {
    const qsizetype n = s.size();
    qsizetype missing = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == kLF && (i == 0 || s[i - 1] != kCR)) ++missing;
        if (s[i] == kCR && (i + 1 == n || s[i + 1] != kLF)) ++missing;
    }
    return missing;
}

// Both passes at once: a lone LF gains a CR in front, a lone CR an LF behind.
// Clipboard texts run to megabytes, so the result is sized first and written
// in place.
QString normalisedLineEnds(QStringView s, qsizetype missing) {
    const qsizetype n = s.size();
    QString out(n + missing, Qt::Uninitialized);
    QChar *to = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == kLF && (i == 0 || s[i - 1] != kCR)) *to++ = QChar(kCR);
        *to++ = c;
        if (c == kCR && (i + 1 == n || s[i + 1] != kLF)) *to++ = QChar(kLF);
    }
    return out;
}

}  // namespace

bool IsMessageSymbol(int ch) {
    return ch >= 0 && ch < kCodePageSize && kIsSymbol[static_cast<std::size_t>(ch)];
}

void TrimControlChars(QString &s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isControlOrSpace(s[begin])) ++begin;
    while (end > begin && isControlOrSpace(s[end - 1])) --end;
    if (begin == 0 && end == s.size()) return;
    s = s.sliced(begin, end - begin);
}

QString NormaliseLineEnds(const QString &s) {
    const qsizetype missing = missingLineEndChars(s);
    return missing == 0 ? s : normalisedLineEnds(s, missing);
}

QString FindMessageBlock(const QString &strMessage) {
    // The search reads the clipboard text in place unless its line ends need
    // mending, which only copies it once.
    QStringView s = trimmedView(strMessage);
    QString normalised;
    if (const qsizetype missing = missingLineEndChars(s); missing > 0) {
        normalised = normalisedLineEnds(s, missing);
        s = normalised;
    }
    const qsizetype n = s.size();

    // The search works on the rest of s from `start` on; every round moves
    // `start` past the place where the previous scan stopped, so the whole
    // search reads each character a bounded number of times.
    qsizetype start = 0;
    while (start < n) {
        // Scan the candidate block. `stop` is where the scan stopped (n when
        // it reached the end); `run` counts line feeds since the last symbol,
        // so a second one is an empty line.
        int run = 0;
        qsizetype stop = start;
        bool stoppedAtLF = false;
        for (; stop < n; ++stop) {
            const QChar c = s[stop];
            if (c == kCR) continue;
            if (c == kLF) {
                ++run;
                if (run == 2 || stop == start) {
                    stoppedAtLF = true;
                    break;
                }
            } else if (isSymbol(c)) {
                run = 0;
            } else {
                break;
            }
        }

        if (stop - start >= kMinMessageBlockLength) {
            return trimmedView(s.sliced(start, stop - start)).toString();
        }

        if (stop == start || stoppedAtLF) {
            // Skip the one character that cannot begin a block, or resume
            // right after the empty line.
            start = stop + 1;
        } else {
            // Resume at the start of the next line.
            const qsizetype nextLF = stop + 1 < n ? s.indexOf(QChar(kLF), stop + 1) : -1;
            if (nextLF < 0) return QString();
            start = nextLF + 1;
        }
    }
    return QString();
}

}  // namespace tessaline
