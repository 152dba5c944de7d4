#include "cli/InputText.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/files/TextFile.h"
#include "core/text/Unicode.h"

namespace tessaline::cli {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

// Whether the units of a UTF-16 text (after its byte-order mark) are whole,
// pair up where they are surrogates, and hold no zero.
bool cleanUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return false;
    bool highPending = false;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        const auto unit = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
        if (unit == 0 || IsLowSurrogate(unit) != highPending) return false;
        highPending = IsHighSurrogate(unit);
    }
    return !highPending;
}

// The controls a text editor writes: backspace, tab, line feed, vertical
// tab, form feed and carriage return.
bool isTextControl(unsigned char c) { return c >= 8 && c <= 13; }

// Bytes that are not UTF-8 pass for Windows-1252 text only when every byte
// is one that a text in that code page holds.
bool plausibleWindows1252(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 32) return isTextControl(c);
        return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
    });
}

// A character of UTF-8 begins at any byte but a continuation byte, and as
// Windows-1252 every byte is a character: the fewer is counted.
bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The characters that bytes begin. Inputs run to many megabytes and are
// looked at while they are read, so the bytes are counted eight at a time:
// a continuation byte is the one whose top bit is set and the next is clear.
std::int64_t characterStarts(std::string_view bytes) {
    constexpr std::uint64_t kTopBits = 0x8080808080808080u;
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    // The tally's eight byte counts are summed by one product, whose top byte
    // holds their sum only while it stays below 256.
    constexpr int kWordsPerTally = 31;
    std::int64_t continuations = 0;
    std::size_t i = 0;
    while (i + sizeof(std::uint64_t) <= bytes.size()) {
        std::uint64_t tally = 0;
        for (int n = 0; n < kWordsPerTally && i + sizeof(std::uint64_t) <= bytes.size(); ++n) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            tally += (word & ~(word << 1) & kTopBits) >> 7;
            i += sizeof word;
        }
        continuations += static_cast<std::int64_t>((tally * kOnes) >> 56);
    }
    for (; i < bytes.size(); ++i)
        if (!startsCharacter(bytes[i])) ++continuations;
    return static_cast<std::int64_t>(bytes.size()) - continuations;
}

}  // namespace

std::u16string DecodeText(std::string_view bytes) {
    std::u16string text = DecodeTextFileBytes(bytes);
    if (!text.empty() && text.front() == kByteOrderMark) text.erase(0, 1);
    return text;
}

bool IsPlainText(std::string_view bytes) {
    const bool littleEndian = bytes.starts_with("\xFF\xFE");
    if (littleEndian || bytes.starts_with("\xFE\xFF")) return cleanUtf16(bytes.substr(2), !littleEndian);
    if (bytes.find('\0') != std::string_view::npos) return false;
    return IsValidUtf8(bytes) || plausibleWindows1252(bytes);
}

void InputGauge::count(char32_t c) {
    if (!m_inText && c == U' ') return;
    m_inText = true;
    ++m_characters;
    m_trailing = c == U' ' || c == U'\r' || c == U'\n' ? m_trailing + 1 : 0;
}

void InputGauge::countBytes(std::string_view bytes) {
    std::size_t i = 0;
    if (!m_inText) {
        while (i < bytes.size() && (bytes[i] == ' ' || !startsCharacter(bytes[i]))) ++i;
        if (i == bytes.size()) return;
        m_inText = true;
    }
    const std::string_view text = bytes.substr(i);
    m_characters += characterStarts(text);
    // Spaces and line ends at the end so far; continuation bytes belong to
    // the character before them and leave the count as it is.
    std::size_t end = text.size();
    std::int64_t trailing = 0;
    for (; end > 0; --end) {
        const char byte = text[end - 1];
        if (byte == ' ' || byte == '\r' || byte == '\n') ++trailing;
        else if (startsCharacter(byte)) break;
    }
    m_trailing = end == 0 ? m_trailing + trailing : trailing;
}

bool InputGauge::expect(std::uintmax_t size) {
    if (size <= static_cast<std::uintmax_t>(m_maxBytes)) return true;
    m_stop = InputStop::TooLarge;
    return false;
}

bool InputGauge::examine(std::string_view input) {
    if (m_stop != InputStop::None) return false;
    if (static_cast<std::int64_t>(input.size()) > m_maxBytes) {
        m_stop = InputStop::TooLarge;
        return false;
    }
    if (!m_started) {
        // The first read brings many bytes unless the input has fewer.
        if (input.size() < 3) return true;
        m_started = true;
        m_utf16 = input.starts_with("\xFF\xFE") || input.starts_with("\xFE\xFF");
        m_bigEndian = input.starts_with("\xFE\xFF");
        // A byte-order mark is no character; nor are spaces behind it.
        if (m_utf16) m_seen = 2;
        else if (input.starts_with("\xEF\xBB\xBF")) m_seen = 3;
    }
    if (m_utf16) {
        for (; m_seen + 1 < input.size(); m_seen += 2) {
            const auto first = static_cast<unsigned char>(input[m_seen]);
            const auto second = static_cast<unsigned char>(input[m_seen + 1]);
            const auto unit = static_cast<char16_t>(m_bigEndian ? (first << 8) | second : (second << 8) | first);
            if (unit == 0) {
                m_stop = InputStop::NotPlainText;
                return false;
            }
            // A surrogate pair is one character.
            if (!IsLowSurrogate(unit)) count(unit);
        }
    } else {
        const std::string_view fresh = input.substr(m_seen);
        const std::size_t zero = fresh.find('\0');
        if (zero != std::string_view::npos) {
            m_seen += zero;
            m_stop = InputStop::NotPlainText;
            return false;
        }
        countBytes(fresh);
        m_seen = input.size();
    }
    if (m_maxCharacters > 0 && m_characters - m_trailing > m_maxCharacters) {
        m_stop = InputStop::CannotFit;
        return false;
    }
    return true;
}

}  // namespace tessaline::cli
