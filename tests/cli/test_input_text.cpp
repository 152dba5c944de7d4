// What the command line takes for a text and what it refuses as binary data:
// only what marks a binary file in practice is refused, so that a saved mail
// with a word processor's line break or a page break still decrypts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/InputText.h"

using tessaline::cli::InputGauge;
using tessaline::cli::InputStop;
using tessaline::cli::DecodeText;
using tessaline::cli::IsPlainText;

namespace {

struct InputCase {
    const char *name;
    std::string bytes;
    bool plain;
    std::u16string text;  // when plain
};

std::string bytes(std::string_view b) { return std::string(b); }

const InputCase kCases[] = {
    {"utf-8 with vertical tab and form feed", bytes("line\x0b" "break\x0c" "page\r\nend"), true,
     u"line\x0b" u"break\x0c" u"page\r\nend"},
    {"utf-8 with a byte-order mark", bytes("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e"), true, u"Grüße"},
    {"utf-8 with other controls is still utf-8", bytes("esc \x1b[1m bold"), true, u"esc \x1b[1m bold"},
    {"a zero byte", bytes(std::string_view("a zero\0 byte", 12)), false, {}},
    {"an archive's header", bytes(std::string_view("PK\x03\x04\x14\x00\x00\x00\x08\x00payload", 17)), false, {}},
    {"windows-1252 letters", bytes("Gr\xFC\xDF" "e \x80 5"), true, u"Grüße € 5"},
    {"windows-1252 with a vertical tab", bytes("caf\xE9\x0bnext"), true, u"café\x0bnext"},
    {"a byte windows-1252 leaves unassigned", bytes("caf\xE9 \x81"), false, {}},
    {"a control no text editor writes, outside utf-8", bytes("caf\xE9 \x01"), false, {}},
    {"utf-16le with a vertical tab", bytes(std::string_view("\xFF\xFEh\0i\0\x0b\0", 8)), true, u"hi\x0b"},
    {"utf-16be", bytes(std::string_view("\xFE\xFF\0h\0i", 6)), true, u"hi"},
    {"utf-16 with a zero character", bytes(std::string_view("\xFF\xFEh\0\0\0", 6)), false, {}},
    {"utf-16 cut off in a unit", bytes(std::string_view("\xFF\xFEh\0i", 5)), false, {}},
    {"utf-16 with a lone surrogate", bytes(std::string_view("\xFF\xFEh\0\x00\xD8i\0", 8)), false, {}},
    {"nothing", bytes(""), true, u""},
};

TEST(InputText, RefusesOnlyWhatMarksABinaryFile) {
    for (const InputCase &c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPlainText(c.bytes), c.plain);
        if (c.plain) {
            EXPECT_EQ(DecodeText(c.bytes), c.text);
        }
    }
}

struct GaugeCase {
    const char *name;
    std::string bytes;
    InputStop stop;
};

std::string times(std::string_view piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

// A text that fits ten characters once trimmed must never be stopped, in any
// encoding the bytes may turn out to be; one that cannot fit is, and so are a
// zero byte and the eleventh byte when ten are the most read.
const GaugeCase kGaugeCases[] = {
    {"ten letters", times("x", 10), InputStop::None},
    {"eleven letters", times("x", 11), InputStop::CannotFit},
    {"spaces and the last line end are trimmed", "   " + times("x", 10) + "   \r\n", InputStop::None},
    {"line ends inside count", times("x", 5) + "\r\n\r\n" + times("x", 5), InputStop::CannotFit},
    {"utf-8 letters of two bytes", times("\xC3\xA9", 10), InputStop::None},
    {"eleven of them", times("\xC3\xA9", 11), InputStop::CannotFit},
    {"a utf-8 byte-order mark and spaces", "\xEF\xBB\xBF  " + times("x", 10), InputStop::None},
    {"utf-16", "\xFF\xFE" + times(std::string_view("x\0", 2), 10), InputStop::None},
    {"utf-16, eleven", "\xFE\xFF" + times(std::string_view("\0x", 2), 11), InputStop::CannotFit},
    {"utf-16 surrogate pairs", "\xFF\xFE" + times("\x3D\xD8\x00\xDE", 10), InputStop::None},
    {"utf-16 spaces first", "\xFF\xFE" + times(std::string_view(" \0", 2), 5) + times(std::string_view("x\0", 2), 10),
     InputStop::None},
    {"a zero byte", std::string("ab\0c", 4), InputStop::NotPlainText},
    {"a zero character of utf-16", std::string("\xFF\xFEh\0\0\0", 6), InputStop::NotPlainText},
    {"more bytes than are read", times(" ", 33), InputStop::TooLarge},
};

TEST(InputText, GaugeStopsOnlyWhatCannotFit) {
    for (const GaugeCase &c : kGaugeCases) {
        SCOPED_TRACE(c.name);
        // The input arrives a byte at a time, so that every split of a
        // character and of a byte-order mark between two reads is met.
        InputGauge gauge(32, 10);
        for (std::size_t n = 1; n <= c.bytes.size(); ++n)
            if (!gauge.examine(std::string_view(c.bytes).substr(0, n))) break;
        EXPECT_EQ(gauge.stop(), c.stop);
    }
    InputGauge sized(32);
    EXPECT_TRUE(sized.expect(32));
    EXPECT_FALSE(sized.expect(33));
    EXPECT_EQ(sized.stop(), InputStop::TooLarge);
}

// A file mostly comes in one read, where many bytes are judged together.
TEST(InputText, GaugeJudgesOneReadAsManySmallOnes) {
    for (const GaugeCase &c : kGaugeCases) {
        SCOPED_TRACE(c.name);
        InputGauge gauge(32, 10);
        gauge.examine(c.bytes);
        EXPECT_EQ(gauge.stop(), c.stop);
    }
}

}  // namespace
