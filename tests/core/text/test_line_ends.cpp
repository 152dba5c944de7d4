// Line breaks in every form a text can bring them: the text box's LF, a
// Windows file's CR LF, an old Mac file's CR, and mixtures, against the CR LF
// that the record holds and the length that the count and the limit use.
#include <gtest/gtest.h>

#include "core/text/LineEnds.h"
#include "core/text/Unicode.h"

using namespace tessaline;

namespace {

TEST(LineEnds, EveryLineBreakBecomesCrLf) {
    const std::u16string lone(1, char16_t{0xD800});
    struct Case {
        const char *name;
        std::u16string text;
        std::u16string record;
        std::size_t length;  // RecordLength with CR LF
        std::size_t asGivenLength;
    };
    const Case cases[] = {
        {"no line break", u"a\tb", u"a\tb", 3, 3},
        {"CR LF", u"a\r\nb", u"a\r\nb", 4, 4},
        {"LF", u"a\nb", u"a\r\nb", 4, 3},
        {"lone CR", u"a\rb", u"a\r\nb", 4, 3},
        {"LF CR is two breaks", u"a\n\rb", u"a\r\n\r\nb", 6, 4},
        {"CR before CR LF", u"\r\r\n", u"\r\n\r\n", 4, 3},
        {"empty lines", u"\n\r\n\r", u"\r\n\r\n\r\n", 6, 4},
        {"break at both ends", u"\nab\r", u"\r\nab\r\n", 6, 4},
        // A character outside the BMP is one character of the record ("?").
        {"surrogate pair", u"\U0001F600\n", u"\U0001F600\r\n", 3, 2},
        {"lone surrogate", lone + u"x", lone + u"x", 2, 2},
        {"empty", u"", u"", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecordLineEnds(c.text), c.record);
        EXPECT_EQ(RecordLineEndsSize(c.text), c.record.size());
        EXPECT_EQ(RecordLineEnds(c.text, LineEnds::AsGiven), c.text);
        EXPECT_EQ(RecordLength(c.text), c.length);
        EXPECT_EQ(RecordLength(c.text, LineEnds::AsGiven), c.asGivenLength);
        EXPECT_EQ(MeasureRecord(c.text, LineEnds::AsGiven).units, c.text.size());
        // The converted text counts the same, and converting twice changes nothing.
        EXPECT_EQ(RecordLength(c.record), c.length);
        EXPECT_EQ(RecordLineEnds(c.record), c.record);
    }
}

// Long runs of ordinary characters are measured and copied in blocks: a
// break or a pair at any place of a long line, a block's edges included.
TEST(LineEnds, SpecialCharactersAtEveryPlaceOfALongLine) {
    const std::u16string lone(1, char16_t{0xDC00});
    const struct {
        std::u16string piece;
        std::u16string record;
        std::size_t length;
    } pieces[] = {
        {u"\r\n", u"\r\n", 2}, {u"\n", u"\r\n", 2}, {u"\r", u"\r\n", 2},
        {u"\U0001F600", u"\U0001F600", 1}, {lone, lone, 1}, {u"\u00E4", u"\u00E4", 1},
    };
    constexpr std::size_t kLine = 100;
    for (const auto &p : pieces) {
        for (std::size_t at = 0; at <= kLine; ++at) {
            SCOPED_TRACE(at);
            const std::u16string before(at, u'x');
            const std::u16string after(kLine - at, u'y');
            const std::u16string text = before + p.piece + after;
            EXPECT_EQ(RecordLineEnds(text), before + p.record + after);
            EXPECT_EQ(RecordLineEndsSize(text), kLine + p.record.size());
            EXPECT_EQ(RecordLength(text), kLine + p.length);
        }
    }
}

TEST(LineEnds, CharacterAtTakesWholePairsAndBreaks) {
    const std::u16string text = u"\r\n\U0001F600\r\n";
    struct Case {
        std::size_t at;
        LineEnds ends;
        std::ptrdiff_t units;
        std::ptrdiff_t length;
    };
    const Case cases[] = {
        {0, LineEnds::CrLf, 2, 2},    {1, LineEnds::CrLf, 1, 2},    {2, LineEnds::CrLf, 2, 1},
        {4, LineEnds::CrLf, 2, 2},    {0, LineEnds::AsGiven, 1, 1}, {2, LineEnds::AsGiven, 2, 1},
        {5, LineEnds::CrLf, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at);
        const RecordCharacter character = RecordCharacterAt(text, c.at, c.ends);
        EXPECT_EQ(character.units, c.units);
        EXPECT_EQ(character.length, c.length);
    }
}

// The command line's decrypted text as a file of the system: every break in
// the system's form, the last line closed, a break at a block's edge or
// after a long line not lost, in the text and in its UTF-8 alike.
TEST(LineEnds, TextFileLinesEndEveryLine) {
    const std::u16string longLine(40, u'x');
    struct Case {
        const char *name;
        std::u16string text;
        std::u16string lf;
        std::u16string crlf;
    };
    const Case cases[] = {
        {"one line", u"a", u"a\n", u"a\r\n"},
        {"CR LF", u"a\r\nb", u"a\nb\n", u"a\r\nb\r\n"},
        {"LF and CR alone", u"a\nb\rc", u"a\nb\nc\n", u"a\r\nb\r\nc\r\n"},
        {"CR before CR LF", u"a\r\r\n", u"a\n\n\n", u"a\r\n\r\n\r\n"},
        // Load keeps one break of a file that ends in an empty line.
        {"text ending in a break", u"a\r\n", u"a\n\n", u"a\r\n\r\n"},
        {"break after a long line", longLine + u"\r\nb", longLine + u"\nb\n", longLine + u"\r\nb\r\n"},
        {"no line at all", u"", u"", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextFileLines(c.text, u"\n"), c.lf);
        EXPECT_EQ(TextFileLines(c.text, u"\r\n"), c.crlf);
        EXPECT_EQ(TextFileLines(ToUtf8(c.text), "\n"), ToUtf8(c.lf));
        EXPECT_EQ(TextFileLines(ToUtf8(c.text), "\r\n"), ToUtf8(c.crlf));
    }
}

}  // namespace
