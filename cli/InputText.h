// Text from bytes that arrive from outside: files, standard input, key files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaline::cli {

// Why reading an input ended before its end.
enum class InputStop {
    None,
    TooLarge,      // more bytes than the command reads
    NotPlainText,  // a zero byte (or, after a UTF-16 byte-order mark, a zero character)
    CannotFit,     // the text has more characters than a message holds
};

// Watches an input while it is read, so that reading stops as soon as the
// rest cannot change the outcome: a stream that never ends (a device, a
// pipe from a program that does not stop) is refused in bounded memory, and
// a huge one is not read to its end. With maxCharacters, the text may hold
// at most that many characters once the spaces at its ends and the line end
// of its last line are trimmed (RecordLength, which counts a line break as
// one or two): the characters read so far are counted in the fewest the
// bytes can decode to, in whichever encoding DecodeText chooses in the end,
// so that no text that would fit is refused.
class InputGauge {
public:
    explicit InputGauge(std::int64_t maxBytes, std::int64_t maxCharacters = 0)
        : m_maxBytes(maxBytes), m_maxCharacters(maxCharacters) {}

    // The size of a file, known before it is read; false when it is too
    // large to be read at all.
    bool expect(std::uintmax_t size);

    // Takes a look at the input read so far, of which it has seen what it
    // was given last time; false once reading must stop.
    bool examine(std::string_view input);

    // The most bytes worth reading: one beyond the bound tells that there
    // are more.
    std::int64_t maxBytes() const { return m_maxBytes; }
    InputStop stop() const { return m_stop; }

private:
    void count(char32_t c);
    void countBytes(std::string_view bytes);

    std::int64_t m_maxBytes;
    std::int64_t m_maxCharacters;
    InputStop m_stop = InputStop::None;
    std::size_t m_seen = 0;
    bool m_started = false;  // the encoding is known
    bool m_utf16 = false;
    bool m_bigEndian = false;
    bool m_inText = false;   // past the leading spaces
    std::int64_t m_characters = 0;
    std::int64_t m_trailing = 0;  // of those, spaces and line ends at the end so far
};

// The characters of bytes as the application's Load decodes a file
// (DecodeTextFileBytes): UTF-16 after its byte-order mark, UTF-8 when the
// bytes are valid UTF-8, otherwise Windows-1252; a byte-order mark is
// dropped, and line ends stay as they are. A damaged UTF-16 text (odd
// length, lone surrogates) gets U+FFFD where it is damaged.
std::u16string DecodeText(std::string_view bytes);

// Whether bytes hold a text rather than binary data, judged by what marks a
// binary file in practice: a NUL character, a UTF-16 text (after its
// byte-order mark) that is cut off or holds a lone surrogate, or bytes that
// are neither UTF-8 nor plausible Windows-1252 (one of the five bytes the code
// page leaves unassigned, or a control character other than backspace, tab,
// line feed, vertical tab, form feed and carriage return). Other control
// characters in UTF-8 or UTF-16 are text: a word processor's manual line
// break (a vertical tab) or a page break in a saved mail leaves the message
// in it intact. This is the command line's own test, more lenient than
// Load's, which refuses a vertical tab.
bool IsPlainText(std::string_view bytes);

}  // namespace tessaline::cli
