// What the command line takes for a text and what it refuses as binary data:
// only what marks a binary file in practice is refused, so that a saved mail
// with a word processor's line break or a page break still decrypts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/InputText.h"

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
        std::u16string text = u"untouched";
        EXPECT_EQ(IsPlainText(c.bytes, &text), c.plain);
        EXPECT_EQ(text, c.plain ? c.text : u"untouched");
    }
}

}  // namespace
