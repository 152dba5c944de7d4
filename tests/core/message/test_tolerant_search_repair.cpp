// The repair that the tolerant search reads damaged text through, and the
// decoding of mail bodies copied without their header: what each undoes, and
// what it must leave alone so that prose around a message stays prose.
#include "core/message/MailSource.h"
#include "core/message/PrintedPage.h"
#include "core/message/TextRepair.h"
#include "core/text/Unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tessaline;

namespace {

std::string repaired(const std::u16string &text) {
    const std::optional<std::u16string> repair = RepairText(text);
    return repair ? ToUtf8(*repair) : "(as it was)";
}

TEST(TextRepair, UndoesWhatMarkupHtmlAndLineToolsDid) {
    struct Row {
        const char *name;
        std::u16string text;
        std::string expected;
    };
    const Row rows[] = {
        {"line ends of every kind, one each", u"ab\r\ncd\r\r\nef\vgh\u2028ij\u0085kl\f\r\nm\\.n",
         "ab\ncd\nef\ngh\nij\nkl\nm.n\n"},
        {"nothing but line ends and blanks: as it was", u"ab \r\ncd\v\u00A0ef\u2029", "(as it was)"},
        {"string literal line ends", u"\"ab\\r\\ncd\\nef\"", "\"ab\ncd\nef\"\n"},
        {"escaped and doubly escaped marks", u"a\\!b\\.c\\\\!d\\\\.e", "a!b.c!d.e\n"},
        {"Markdown's and Org's line breaks, AsciiDoc's", u"ab\\\ncd\\\\\nef +\ngh  ", "ab\ncd\nef\ngh\n"},
        {"a backslash before anything else stays", u"a\\b", "(as it was)"},
        {"references, also escaped again", u"a&nbsp;b&#65;&#x42;&amp;nbsp;&amp;c&bogus;d",
         "a\u00A0bAB\u00A0&c&bogus;d\n"},
        {"tags become blanks; a lone < stays", u"<div dir=\"ltr\">ab<br />cd</div> a < b <x\nc>",
         " ab cd  a < b <x\nc>\n"},
        {"a prefix of one kind on several lines goes", u"[10:41] <ann> AbCd\n[10:42] <ann> EfGh\n[9:05] x: y",
         "AbCd\nEfGh\n[9:05] x: y\n"},
        {"numbers glued to lines go where they count up", u"     9Ab\n    10Cd\n    11Ef\n    13Gh",
         "Ab\nCd\nEf\n    13Gh\n"},
        {"two lines starting with counting digits stay", u"4Ab\n5Cd\nxy", "(as it was)"},
        {"a doubled line goes, a short one stays", u"AbCdEfGh\nAbCdEfGh\nok\nok", "AbCdEfGh\nok\nok\n"},
        {"an RTF document's text, with what stands around it",
         u"x {\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\f0 AbCdEfGhIjKlMnOp\\line\r\nCd\\par {\\*\\gen A writer, version 16;}E\\'e9"
         u"\\u8364?\\{\\}} y",
         "x AbCdEfGhIjKlMnOp\nCd\nE\u00E9\u20AC{} y\n"},
        {"a calendar's folds, also inside an escape", u"DESCRIPTION:Ab\\nC\r\n d\\\r\n nEf\r\n\tGh\r\nx y",
         "DESCRIPTION:Ab\nCd\nEfGh\nx y\n"},
        {"indented lines outside a calendar stay lines", u"Ab\r\n Cd\\.", "Ab\n Cd.\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(repaired(row.text), row.expected);
    }
}

TEST(TextRepair, PrefixKindsBeyondTheBoundCountOnce) {
    // 65,536 kinds of prefix, four marks each, fill the count of kinds; a
    // kind met after that counts as met once however often it comes, while
    // one met before still goes wherever it repeats.
    const std::u16string_view marks = u"#$%()*,/:;=?@^_~";
    const std::u16string symbols = u"AbCdEfGhIjKlMnOpQrStUvWxYz0123456789AbCdEfGhIjKl";
    std::u16string text;
    for (std::size_t kind = 0; kind < 65536; ++kind) {
        for (std::size_t digit = 0; digit < 4; ++digit) text += marks[(kind >> (4 * digit)) & 15];
        text += u' ' + symbols + u'\n';
    }
    text += u"##### AbCdEfGh\n##### IjKlMnOp\n#### QrStUvWx\n";
    const std::optional<std::u16string> repair = RepairText(text);
    ASSERT_TRUE(repair.has_value());
    const std::u16string_view lines(*repair);
    EXPECT_EQ(ToUtf8(lines.substr(0, lines.find(u'\n') + 1)), ToUtf8(symbols) + "\n");
    const std::size_t tail = lines.rfind(u"##### ");
    ASSERT_NE(tail, std::u16string_view::npos);
    EXPECT_EQ(ToUtf8(lines.substr(tail - 15)), "##### AbCdEfGh\n##### IjKlMnOp\nQrStUvWx\n");
    EXPECT_EQ(ToUtf8(lines.substr(lines.find(u'\n') + 1, 6)), "$### A");
}

TEST(TextRepair, LongestRunPerLineTakesTheColumnOfSymbols) {
    const std::u16string figures = u"Figures\tAbCd\u200BEfGh\r\nfor Thursday,\tIjKl\n\tMn\nnothing: ,\n";
    const std::optional<std::u16string> columns = LongestRunPerLine(figures);
    ASSERT_TRUE(columns.has_value());
    // A run shorter than any line of a message leaves its line empty.
    EXPECT_EQ(ToUtf8(*columns), "AbCdEfGh\nThursday\n\n\n");
    // One run a line, among blanks: nothing to cut.
    EXPECT_FALSE(LongestRunPerLine(u"  AbCd\r\nEfGh \r\n\r\n").has_value());
    // Written over the text itself, also when its last line has no line end.
    for (const std::u16string &text : {figures, figures.substr(0, figures.size() - 1), std::u16string(u"AbCd EfGh")})
        EXPECT_EQ(LongestRunPerLineOfOwnText(std::u16string(text)), LongestRunPerLine(text)) << ToUtf8(text);
}

TEST(TextRepair, PrintedColumnsAreReadOneAfterTheOther) {
    // A header across the page and the margin below it go, and so do empty
    // rows at the foot of the left column; a blank row of the right column
    // parts its paragraphs; a form feed starts the next page's columns.
    const std::optional<std::u16string> columns = ColumnsOneAfterAnother(
        u"Top line spanning the page\n\nAb        Gh\r\nCd        Ij\nEf\n          Kl\n\fMn        Op\n");
    ASSERT_TRUE(columns.has_value());
    EXPECT_EQ(ToUtf8(*columns), "Ab\nCd\nEf\nGh\nIj\n\nKl\n\fMn\nOp\n");
    // Single-spaced prose, and justified text whose wide gaps wander, hold
    // no column.
    EXPECT_FALSE(ColumnsOneAfterAnother(u"one two three\nfour five six\nseven eight nine\n").has_value());
    EXPECT_FALSE(ColumnsOneAfterAnother(u"ab  cd ef gh\nab cd  ef gh\nab cd ef  gh\nabc  de fg\n").has_value());

    // The fewest rows that show a column, whose right rows start at the
    // 65th and the 130th character: the blanks before them end the blocks
    // of 64 in which the text is read, where a block's first characters
    // must see the last ones of the block before.
    const std::u16string gap(29, u' ');
    const std::u16string page = std::u16string(33, u'f') + u"\nL" + gap + u"R" + std::u16string(33, u'r') + u"\nM" + gap +
                                u"S\nN" + gap + u"T\n";
    EXPECT_EQ(ColumnsOneAfterAnother(page), u"L\nM\nN\nR" + std::u16string(33, u'r') + u"\nS\nT\n");
}

TEST(BareBodies, DecodesBase64TextAndQuotedPrintableWithoutAHeader) {
    // "Hi Tom,\r\nhere it is: AbCd\r\n" and more, as base64 lines of one length.
    const std::u16string base64 = u"above\r\nSGkgVG9tLA0KaGVyZSBpdCBpczogQWJDZA0KYW5kIG1vcmUgdGV4dCBoZXJlLCB0byBm\r\n"
                                  u"aWxsIGEgc2Vjb25kIGxpbmUu\r\nbelow";
    const std::optional<std::u16string> decoded = DecodeBareBodies(base64);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(ToUtf8(*decoded),
              "above\r\nHi Tom,\r\nhere it is: AbCd\r\nand more text here, to fill a second line.\r\nbelow");

    const std::optional<std::u16string> qp = DecodeBareBodies(u"<div dir=3D\"ltr\">AbCd=\r\nEfGh=20\r\nGr=C3=BC=C3=9Fe");
    ASSERT_TRUE(qp.has_value());
    EXPECT_EQ(ToUtf8(*qp), "<div dir=\"ltr\">AbCdEfGh \r\nGr\u00FC\u00DFe");
    // Only ASCII, encoded or not: read as it is, with no bytes in between.
    const std::optional<std::u16string> ascii =
        DecodeBareBodies(u"<div dir=3D\"ltr\">AbCd=\r\nEfGh=20and a longer line of text=3D=\r\n!");
    ASSERT_TRUE(ascii.has_value());
    EXPECT_EQ(ToUtf8(*ascii), "<div dir=\"ltr\">AbCdEfGh and a longer line of text=!");
}

TEST(BareBodies, LeavesWhatIsNoBody) {
    // Prose with an "=" or two; message lines that happen to be base64 but
    // decode to bytes that are no text; a single base64 line.
    for (const std::u16string &text : {
             std::u16string(u"a = b, and x=1\r\nno body here"),
             std::u16string(u"qgCI0MZK6HjXhzxqv7WAaW0sKwIpc1n3GxlMsB3uubNMHXabcd\r\n"
                            u"xMcCXXxb81L7pmlqxaddeKSa1b92SWTYogrRn9FKJnK4Liabcd\r\n"),
             std::u16string(u"SGkgVG9tLA0K\r\n"),
         }) {
        SCOPED_TRACE(ToUtf8(text));
        EXPECT_FALSE(DecodeBareBodies(text).has_value());
    }
}

}  // namespace
