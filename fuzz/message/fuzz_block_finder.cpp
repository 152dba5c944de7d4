// Clipboard text is whatever the user copied. The search must never crash or
// read outside the text, must return only a run of symbol lines, and must
// agree with a plain step-by-step reading of the search rule that makes every
// intermediate text. The same holds for the search in the text cleaned of
// quote marks and indentation, against the cleaning written out with a
// regular expression.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QRegularExpression>
#include <QString>

#include "BlockFinder.h"
#include "Windows1252.h"

namespace {

constexpr int kCR = 13;
constexpr int kLF = 10;

int codeAt(const QString &s, qsizetype i) { return tessaline::Windows1252Code(s[i].unicode()); }

void trimLowCodes(QString &s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 32) ++begin;
    while (end > begin && s[end - 1].unicode() <= 32) --end;
    s = s.mid(begin, end - begin);
}

QString addMissingCR(const QString &s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\n' && (i == 0 || s[i - 1] != u'\r')) out.append(u'\r');
        out.append(s[i]);
    }
    return out;
}

QString addMissingLF(const QString &s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        out.append(s[i]);
        if (s[i] == u'\r' && (i + 1 == s.size() || s[i + 1] != u'\n')) out.append(u'\n');
    }
    return out;
}

// Positions are 1-based, as the rule is written. "s = the characters of s
// after position k" moves `base` on by k instead of copying, so that inputs
// of any length can be checked.
QString referenceSearch(const QString &message) {
    QString m = message;
    trimLowCodes(m);
    const QString s = addMissingLF(addMissingCR(m));
    qsizetype base = 0;
    const auto length = [&] { return s.size() - base; };
    for (;;) {
        int run = 0;
        qsizetype i = 1;
        bool stoppedAtLF = false;
        while (i <= length()) {
            const int ch = codeAt(s, base + i - 1);
            if (ch == kCR) {
            } else if (ch == kLF) {
                ++run;
                if (run == 2 || i == 1) {
                    stoppedAtLF = true;
                    break;
                }
            } else if (tessaline::IsMessageSymbol(ch)) {
                run = 0;
            } else {
                break;
            }
            ++i;
        }
        if (i > tessaline::kMinMessageBlockLength) {
            QString block = s.mid(base, i - 1);
            trimLowCodes(block);
            return block;
        }
        if (i == 1 || stoppedAtLF) {
            base += i;
        } else {
            qsizetype j = 0;
            for (qsizetype k = i + 1; k <= length() && j == 0; ++k) {
                if (s[base + k - 1] == u'\n') j = k;
            }
            if (j == 0) return QString();
            base += j;
        }
        if (length() <= 0) return QString();
    }
}

bool referenceQuotedSearch(const QString &text) {
    static const QRegularExpression linePrefix(QStringLiteral("(^|\\n)[ \\t>|]+"));
    QString cleaned = addMissingLF(addMissingCR(text));
    cleaned.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cleaned.replace(linePrefix, QStringLiteral("\\1"));
    return !referenceSearch(cleaned).isEmpty();
}

void checkShape(const QString &block) {
    int run = 0;
    for (qsizetype i = 0; i < block.size(); ++i) {
        const QChar c = block[i];
        if (c == u'\r') {
            if (i + 1 >= block.size() || block[i + 1] != u'\n') std::abort();
        } else if (c == u'\n') {
            if (++run == 2) std::abort();  // an empty line never lies inside a block
        } else if (tessaline::IsMessageSymbol(c.unicode())) {
            run = 0;
        } else {
            std::abort();
        }
    }
}

// Blocks only count from 300 characters on, which short random inputs seldom
// reach; so a byte below 0x40 stands for a whole line of symbols (4 to 64 of
// them, ended by CR LF, LF or CR), a byte from 0x40 to 0x7E for the character
// of code 0 to 62 (controls, space, punctuation, digits, the quote mark >),
// 0x7F for the bar | that mail programs quote with too, and a byte from 0x80
// on for its Windows-1252 character (the euro sign, curly quotes, letters
// with accents).
QString expand(const std::uint8_t *data, std::size_t size) {
    QString text;
    std::uint32_t state = 1;
    for (std::size_t k = 0; k < size; ++k) {
        const std::uint8_t b = data[k];
        if (b < 0x40) {
            const int length = 4 * (b & 0x0f) + 4;
            for (int i = 0; i < length; ++i) {
                state = state * 1664525u + 1013904223u;
                text.append(QLatin1Char(tessaline::strSymbols[(state >> 24) % tessaline::strSymbols.size()]));
            }
            static constexpr QStringView kLineEnds[] = {u"\r\n", u"\n", u"\r", u""};
            text.append(kLineEnds[(b >> 4) & 0x03]);
        } else if (b == 0x7F) {
            text.append(u'|');
        } else if (b < 0x80) {
            text.append(QChar(b - 0x40));
        } else {
            text.append(QChar(static_cast<char16_t>(tessaline::Windows1252CodePoint(b))));
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString text = expand(data, size);
    const QString block = tessaline::FindMessageBlock(text);
    checkShape(block);
    if (block != referenceSearch(text)) std::abort();
    if (tessaline::FindMessageBlockLatin1(text) != block.toLatin1()) std::abort();
    // The Decrypt button appends CR LF, which the search trims off again; the
    // pipeline relies on that to search the clipboard text without a copy.
    if (tessaline::FindMessageBlock(text + QStringLiteral("\r\n")) != block) std::abort();
    if (tessaline::ContainsQuotedMessageBlock(text) != referenceQuotedSearch(text)) std::abort();
    return 0;
}
