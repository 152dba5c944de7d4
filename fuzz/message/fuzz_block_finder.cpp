// Clipboard text is whatever the user copied. The search must never crash or
// read outside the text, must return only a run of symbol lines, and must
// agree with a plain step-by-step reading of the search rule that makes every
// intermediate text. The same holds for the search in the text cleaned of
// quote marks and indentation, against the cleaning written out plainly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/message/BlockFinder.h"
#include "core/text/Windows1252.h"

namespace {

constexpr int kCR = 13;
constexpr int kLF = 10;

int codeAt(const std::u16string &s, std::size_t i) { return tessaline::Windows1252Code(s[i]); }

void trimLowCodes(std::u16string &s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && s[begin] <= 32) ++begin;
    while (end > begin && s[end - 1] <= 32) --end;
    s = s.substr(begin, end - begin);
}

std::u16string addMissingCR(const std::u16string &s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'\n' && (i == 0 || s[i - 1] != u'\r')) out += u'\r';
        out += s[i];
    }
    return out;
}

std::u16string addMissingLF(const std::u16string &s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == u'\r' && (i + 1 == s.size() || s[i + 1] != u'\n')) out += u'\n';
    }
    return out;
}

// Positions are 1-based, as the rule is written. "s = the characters of s
// after position k" moves `base` on by k instead of copying, so that inputs
// of any length can be checked.
std::u16string referenceSearch(const std::u16string &message) {
    std::u16string m = message;
    trimLowCodes(m);
    const std::u16string s = addMissingLF(addMissingCR(m));
    std::size_t base = 0;
    const auto length = [&] { return s.size() - base; };
    for (;;) {
        int run = 0;
        std::size_t i = 1;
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
        if (i > static_cast<std::size_t>(tessaline::kMinMessageBlockLength)) {
            std::u16string block = s.substr(base, i - 1);
            trimLowCodes(block);
            return block;
        }
        if (i == 1 || stoppedAtLF) {
            base += i;
        } else {
            std::size_t j = 0;
            for (std::size_t k = i + 1; k <= length() && j == 0; ++k) {
                if (s[base + k - 1] == u'\n') j = k;
            }
            if (j == 0) return {};
            base += j;
        }
        if (base >= s.size()) return {};
    }
}

// The cleaning written out plainly: every line loses the run of spaces, TABs,
// ">" and "|" it starts with.
bool referenceQuotedSearch(const std::u16string &text) {
    const std::u16string lines = addMissingLF(addMissingCR(text));
    std::u16string cleaned;
    bool lineStart = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const char16_t c = lines[i];
        if (c == u'\r' && i + 1 < lines.size() && lines[i + 1] == u'\n') continue;
        if (lineStart && (c == u' ' || c == u'\t' || c == u'>' || c == u'|')) continue;
        cleaned += c;
        lineStart = c == u'\n';
    }
    return !referenceSearch(cleaned).empty();
}

void checkShape(const std::u16string &block) {
    int run = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const char16_t c = block[i];
        if (c == u'\r') {
            if (i + 1 >= block.size() || block[i + 1] != u'\n') std::abort();
        } else if (c == u'\n') {
            if (++run == 2) std::abort();  // an empty line never lies inside a block
        } else if (tessaline::IsMessageSymbol(c)) {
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
std::u16string expand(const std::uint8_t *data, std::size_t size) {
    std::u16string text;
    std::uint32_t state = 1;
    for (std::size_t k = 0; k < size; ++k) {
        const std::uint8_t b = data[k];
        if (b < 0x40) {
            const int length = 4 * (b & 0x0f) + 4;
            for (int i = 0; i < length; ++i) {
                state = state * 1664525u + 1013904223u;
                text += static_cast<char16_t>(tessaline::strSymbols[(state >> 24) % tessaline::strSymbols.size()]);
            }
            static constexpr std::u16string_view kLineEnds[] = {u"\r\n", u"\n", u"\r", u""};
            text += kLineEnds[(b >> 4) & 0x03];
        } else if (b == 0x7F) {
            text += u'|';
        } else if (b < 0x80) {
            text += static_cast<char16_t>(b - 0x40);
        } else {
            text += static_cast<char16_t>(tessaline::Windows1252CodePoint(b));
        }
    }
    return text;
}

std::string latin1(const std::u16string &block) { return std::string(block.begin(), block.end()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::u16string text = expand(data, size);
    const std::u16string block = tessaline::FindMessageBlock(text);
    checkShape(block);
    if (block != referenceSearch(text)) std::abort();
    if (tessaline::FindMessageBlockLatin1(text) != latin1(block)) std::abort();
    // The Decrypt button appends CR LF, which the search trims off again; the
    // routines rely on that to search the clipboard text without a copy.
    if (tessaline::FindMessageBlock(text + u"\r\n") != block) std::abort();
    if (tessaline::ContainsQuotedMessageBlock(text) != referenceQuotedSearch(text)) std::abort();
    return 0;
}
