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
bool isSymbol(QChar c) { return c.unicode() < kCodePageSize && kIsSymbol[c.unicode()]; }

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


// The search below reads a text through a reader: get() returns the next
// character, atEnd() tells when there is none. A reader is a small value, so
// a copy marks a place in the text that can be read again.

// The text as it is, when every line end in it already is CR LF.
class ViewReader {
public:
    explicit ViewReader(QStringView s) : m_at(s.data()), m_end(s.data() + s.size()) {}
    bool atEnd() const { return m_at == m_end; }
    char16_t get() { return (m_at++)->unicode(); }

private:
    const QChar *m_at;
    const QChar *m_end;
};

// The text with every line end read as CR LF: a CR or an LF that is not part
// of a CR LF pair reads as CR LF.
class NormalisingReader {
public:
    explicit NormalisingReader(QStringView s) : m_s(s) {}
    bool atEnd() const { return !m_pendingLF && m_i == m_s.size(); }
    char16_t get() {
        if (m_pendingLF) {
            m_pendingLF = false;
            return kLF;
        }
        const char16_t c = m_s[m_i].unicode();
        const bool loneLF = c == kLF && (m_i == 0 || m_s[m_i - 1] != kCR);
        const bool loneCR = c == kCR && (m_i + 1 == m_s.size() || m_s[m_i + 1] != kLF);
        ++m_i;
        if (loneLF || loneCR) {
            m_pendingLF = true;
            return kCR;
        }
        return c;
    }

private:
    QStringView m_s;
    qsizetype m_i = 0;
    bool m_pendingLF = false;
};

// Quote marks and indentation that mail programs put in front of lines.
bool isLinePrefix(char16_t c) { return c == u' ' || c == u'\t' || c == u'>' || c == u'|'; }

// The text with line ends mended and then every line cleaned of its leading
// quote marks and indentation, line ends again read as CR LF.
class UnquotingReader {
public:
    explicit UnquotingReader(QStringView s) : m_source(s) {}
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

private:
    NormalisingReader m_source;
    bool m_atLineStart = true;
    bool m_pendingLF = false;
};

bool isLineEnd(QChar c) { return c == kCR || c == kLF; }

// Where the cleaned text of UnquotingReader would end once the characters of
// code 32 or less behind its last other character are trimmed: just behind
// the last character above 32 that no line cleaning removes. 0 when there is
// none.
qsizetype endOfUnquotedText(QStringView text) {
    qsizetype end = text.size();
    for (;;) {
        qsizetype p = end - 1;
        while (p >= 0 && isControlOrSpace(text[p])) --p;
        if (p < 0) return 0;
        if (!isLinePrefix(text[p].unicode())) return p + 1;
        qsizetype lineStart = p;
        while (lineStart > 0 && isLinePrefix(text[lineStart - 1].unicode())) --lineStart;
        if (lineStart > 0 && !isLineEnd(text[lineStart - 1])) return p + 1;
        // Everything from the line's start to p is cleaning away.
        end = lineStart;
    }
}

template <class Reader>
struct ScanResult {
    bool found = false;
    Reader start;          // where the block starts
    qsizetype length = 0;  // how many characters it runs over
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
        qsizetype length = 0;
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
                if (!isSymbol(QChar(c))) {
                    stopped = true;
                    break;
                }
                run = 0;
            }
            ++length;
        }

        if (length >= kMinMessageBlockLength) return {true, start, length};
        if (!stopped) break;
        // The character that stopped the scan has been read: after a single
        // character that cannot begin a block, or an empty line, the search
        // goes on right behind it; otherwise at the start of the next line.
        if (length == 0 || stoppedAtLF) continue;
        bool sawLF = false;
        while (!reader.atEnd() && !sawLF) sawLF = reader.get() == kLF;
        if (!sawLF) break;
    }
    return {false, reader, 0};
}

char16_t codeOf(QChar c) { return c.unicode(); }
char16_t codeOf(char c) { return static_cast<unsigned char>(c); }
void put(QChar *to, char16_t c) { *to = QChar(c); }
void put(char *to, char16_t c) { *to = static_cast<char>(c); }

// The block the search found, characters of code 32 or less removed at its
// two ends, as a QString or as the one byte per character that the engine
// reads (every character of a block is ASCII).
template <class Text, class Reader>
Text blockText(ScanResult<Reader> result) {
    if (!result.found) return Text();
    Reader reader = result.start;
    qsizetype length = result.length;
    while (length > 0) {
        Reader next = reader;
        if (next.get() > kHighestControlCode) break;
        reader = next;
        --length;
    }
    Text block(length, Qt::Uninitialized);
    auto *to = block.data();
    for (qsizetype i = 0; i < length; ++i) put(to++, reader.get());
    qsizetype end = length;
    while (end > 0 && codeOf(block[end - 1]) <= kHighestControlCode) --end;
    block.truncate(end);
    return block;
}

template <class Text>
Text findBlock(QStringView text) {
    const QStringView s = trimmedView(text);
    // Clipboard texts run to many megabytes: the line ends are mended as the
    // search reads them, never in a copy of the text.
    if (missingLineEndChars(s) == 0) return blockText<Text>(scanForBlock(ViewReader(s)));
    return blockText<Text>(scanForBlock(NormalisingReader(s)));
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
    // In place: a block can be most of a clipboard text of many megabytes.
    s.truncate(end);
    s.remove(0, begin);
}

QString NormaliseLineEnds(const QString &s) {
    const qsizetype missing = missingLineEndChars(s);
    return missing == 0 ? s : normalisedLineEnds(s, missing);
}

QString FindMessageBlock(const QString &strMessage) { return findBlock<QString>(strMessage); }

QByteArray FindMessageBlockLatin1(QStringView text) { return findBlock<QByteArray>(text); }

bool ContainsQuotedMessageBlock(QStringView text) {
    const qsizetype end = endOfUnquotedText(text);
    if (end == 0) return false;
    UnquotingReader reader(text.first(end));
    // The leading characters of code 32 or less that the search trims away.
    UnquotingReader first = reader;
    while (!first.atEnd() && first.get() <= kHighestControlCode) reader = first;
    return scanForBlock(reader).found;
}

}  // namespace tessaline
