// Line ends of a message's text. The record holds CR LF for every line break,
// as the text box of a Windows peer does; a text box on Linux holds LF alone,
// a Linux file LF, an old Mac file CR. Every way into a message goes through
// RecordLineEnds, so that the same text gives the same message whichever way
// it came in and on whichever platform.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace tessaline {

// Whether a text's line breaks are made CR LF before it goes into a record,
// or go in byte for byte as given.
enum class LineEnds { CrLf, AsGiven };

// text with every line break (CR LF, LF alone, CR alone) written as CR LF;
// as given with LineEnds::AsGiven.
std::u16string RecordLineEnds(std::u16string_view text, LineEnds ends = LineEnds::CrLf);

// The UTF-16 units of RecordLineEnds(text), and the conversion into out,
// which has room for that many; returns the end of what was written. A
// front-end converts straight into its own string type this way.
std::size_t RecordLineEndsSize(std::u16string_view text);
char16_t *RecordLineEndsInto(std::u16string_view text, char16_t *out);

// The number of characters the record holds for text: one per character (a
// surrogate pair is one character, which Windows-1252 holds as one byte or
// "?"), and with LineEnds::CrLf two per line break. The text box count and
// the message size limit are both measured in these.
std::size_t RecordLength(std::u16string_view text, LineEnds ends = LineEnds::CrLf);

// RecordLength and the UTF-16 units of the text as the record takes it
// (RecordLineEndsSize with LineEnds::CrLf, the text's own size as given), in
// one pass: an encryption wants both of a text that may be long.
struct RecordSize {
    std::size_t length = 0;
    std::size_t units = 0;
};
RecordSize MeasureRecord(std::u16string_view text, LineEnds ends = LineEnds::CrLf);

// The record length of text's character at i (a whole surrogate pair, a whole
// CR LF), and how many UTF-16 units that character takes.
struct RecordCharacter {
    std::ptrdiff_t units = 1;
    std::ptrdiff_t length = 1;
};
RecordCharacter RecordCharacterAt(std::u16string_view text, std::size_t i, LineEnds ends = LineEnds::CrLf);

// The first CR or LF of a text from a place on (from), or the end. In bytes the next of each
// is remembered and looked for by the C library's search, which passes over a
// line many bytes an instruction; in UTF-16, which that search does not
// cover, blocks of units are tested whole, with no early exit inside a
// block, which the compiler tests many units an instruction.
template <typename Char>
class LineBreakFinder {
public:
    explicit LineBreakFinder(std::basic_string_view<Char> text) : m_text(text) {
        if constexpr (std::is_same_v<Char, char>) {
            m_cr = text.find('\r');
            m_lf = text.find('\n');
        }
    }

    std::size_t from(std::size_t i) {
        if constexpr (std::is_same_v<Char, char>) {
            if (m_cr < i) m_cr = m_text.find('\r', i);
            if (m_lf < i) m_lf = m_text.find('\n', i);
            return std::min({m_cr, m_lf, m_text.size()});
        } else {
            constexpr std::size_t kBlock = 16;
            while (i + kBlock <= m_text.size()) {
                unsigned breaks = 0;
                for (std::size_t k = 0; k < kBlock; ++k)
                    breaks |= static_cast<unsigned>(m_text[i + k] == u'\r') | static_cast<unsigned>(m_text[i + k] == u'\n');
                if (breaks != 0) break;
                i += kBlock;
            }
            while (i < m_text.size() && m_text[i] != u'\r' && m_text[i] != u'\n') ++i;
            return i;
        }
    }

private:
    std::basic_string_view<Char> m_text;
    std::size_t m_cr = 0;
    std::size_t m_lf = 0;
};

// A record's text as a text file of a system whose line end is lineEnd:
// every line break (CR LF, LF alone, CR alone) written as lineEnd, and the
// last line closed by one more, as a saved file's is; an empty text stays
// empty. A file read the way Load reads it loses exactly that closing line
// end, so the two together give such a file back as it was.
std::u16string TextFileLines(std::u16string_view text, std::u16string_view lineEnd);
// The same for the text's UTF-8, in which every line break is the same ASCII
// as in the text: a text is converted to UTF-8 once and its lines end there.
std::string TextFileLines(std::string_view text, std::string_view lineEnd);

}  // namespace tessaline
