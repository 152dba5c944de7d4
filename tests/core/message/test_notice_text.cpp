/*
 * Checks how a MessageNotice becomes the words of a message box: NoticeText for the body,
 * NoticeTitle for the title, and NoticeLines for the lines a terminal prints. It also checks the
 * texts for unmappable characters, refused attachments and the text-box limit. Entries come from
 * fakeEntry, which prints an entry's number in angle brackets, or from lambdas that add %1-style
 * placeholders. Each expected string therefore shows which entries were used and where each value
 * went. Numbers pass through a NumberFormat, which decides grouping and unit words.
 */
#include "core/message/NoticeText.h"

#include "core/text/Entries.h"
#include "core/text/Unicode.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

// Stands in for the text table: entry n reads "<n>".
std::u16string fakeEntry(int n) { return FromAscii("<" + std::to_string(n) + ">"); }

// The default format groups thousands with "," as "1,234 bytes" shows. kGerman groups with "." and
// names the units "Bytes" and "KB".
const NumberFormat kEnglish;
const NumberFormat kGerman{u".", u"-", U'0', 3, 3, 1, u"de", u"Bytes", u"KB"};

std::u16string text(const MessageNotice &notice, const NumberFormat &format = kEnglish) {
    return NoticeText(notice, fakeEntry, format);
}

TEST(NoticeText, EachFormAppendsWhatItNames) {
    struct Case {
        MessageNotice notice;
        std::u16string_view expected;
    };
    // WithCode puts its number in parentheses and WithNumber puts it after a space, neither
    // grouped. Exclaimed appends "!". The size forms put the grouped size in parentheses after the
    // lead entry. A too-large notice adds an empty line, then its limit in bytes and in whole KB.
    const Case cases[] = {
        {{358, 13, NoticeIcon::Exclamation, NoticeForm::WithCode, -2}, u"<358> (-2)"},
        {{160, 13, NoticeIcon::Exclamation, NoticeForm::WithNumber, -1}, u"<160> -1"},
        {{160, 13, NoticeIcon::Exclamation, NoticeForm::WithNumber, 21}, u"<160> 21"},
        // Engine codes and record errors are not grouped like sizes.
        {{358, 13, NoticeIcon::Exclamation, NoticeForm::WithCode, -12345}, u"<358> (-12345)"},
        {{120, 147, NoticeIcon::Exclamation, NoticeForm::Plain}, u"<120>"},
        {NoKeyNotice(true), u"<382>!"},
        {MessageSizeNotice(1234), u"<83> (1,234 bytes) <84>  <85>"},
        {ClipboardWriteFailedNotice(1234, u"Device busy"), u"<83> (1,234 bytes) <376>\r\nDevice busy"},
        {TooLargeNotice(342), u"<342>\r\n\r\n<407> 40,960 bytes (40 KB)."},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(text(c.notice), c.expected) << ToUtf8(c.expected);
        EXPECT_EQ(NoticeLines(c.notice, fakeEntry, kEnglish), std::vector<std::u16string>{text(c.notice)});
    }
}

TEST(NoticeText, SizesAreInTheUnitsOfTheFormat) {
    // Under kGerman the separator becomes "." and the unit words come from the format, while
    // 40,960 bytes still make 40 KB.
    EXPECT_EQ(text(TooLargeNotice(342), kGerman), u"<342>\r\n\r\n<407> 40.960 Bytes (40 KB).");
    EXPECT_EQ(text(MessageSizeNotice(526), kGerman), u"<83> (526 Bytes) <84>  <85>");
    EXPECT_EQ(text(ClipboardWriteFailedNotice(1234, u"x"), kGerman), u"<83> (1.234 Bytes) <376>\r\nx");
}

TEST(NoticeText, TitlesAndEmptyNotices) {
    EXPECT_EQ(NoticeTitle(NoKeyNotice(true), fakeEntry), u"<147>");
    EXPECT_EQ(NoticeTitle(NoKeyNotice(false), fakeEntry), u"<52>");
    EXPECT_EQ(NoticeTitle(TooLargeNotice(342), fakeEntry), u"<58>");
    // A title entry of 0 gives an empty title. A default notice gives no text, no title and no
    // lines.
    EXPECT_EQ(NoticeTitle(MessageNotice{120, 0}, fakeEntry), u"");
    EXPECT_EQ(text(MessageNotice{}), u"");
    EXPECT_EQ(NoticeTitle(MessageNotice{}, fakeEntry), u"");
    EXPECT_TRUE(NoticeLines(MessageNotice{}, fakeEntry, kEnglish).empty());
}

// A missing or broken library is named as such, with the file and what is
// wrong with it, then that the application closes; a terminal gets the same
// without the closing words. A file name holding "%2" stays as it is.
TEST(NoticeText, UnusableEngineLibrary) {
    // Only the two detail entries carry %1 and %2: the file, then the reason or the joined export
    // names.
    const EntryLookup entry = [](int n) {
        return n == entries::kEngineCannotLoad || n == entries::kEngineLacksExports
                   ? u"<" + FromAscii(std::to_string(n)) + u" %1 %2>"
                   : fakeEntry(n);
    };
    struct Case {
        const char *what;
        MessageNotice notice;
        std::u16string detail;
    };
    const Case cases[] = {
        {"cannot be loaded", EngineUnusableNotice(u"/opt/t/libtsn.so", u"file too short", {}),
         u"<361 /opt/t/libtsn.so file too short>"},
        {"lacks exports", EngineUnusableNotice(u"/opt/t/libtsn.so", u"", {u"alb", u"oi"}),
         u"<362 /opt/t/libtsn.so alb, oi>"},
        {"%2 in the file name", EngineUnusableNotice(u"/x%2/libtsn.so", u"gone", {}), u"<361 /x%2/libtsn.so gone>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NoticeText(c.notice, entry, kEnglish), u"<357>\r\n\r\n" + c.detail + u"\r\n\r\n<363>");
        // NoticeLines keeps the lead and the detail and drops the closing entry 363.
        EXPECT_EQ(NoticeLines(c.notice, entry, kEnglish), (std::vector<std::u16string>{u"<357>", c.detail}));
    }
    // With neither a reason nor exports there is no detail, so the lead is followed directly by
    // the closing words.
    const MessageNotice bare = EngineUnusableNotice(u"tsn.dll", u"", {});
    EXPECT_EQ(text(bare), u"<357>\r\n\r\n<363>");
    EXPECT_EQ(NoticeLines(bare, fakeEntry, kEnglish), std::vector<std::u16string>{u"<357>"});
}

// The characters that become "?" are named, the first few with their code,
// an invisible one by its code alone; the rest are counted.
TEST(NoticeText, UnmappableCharactersAreNamed) {
    // Each named character goes through "'%1' %2", the character and then its code. The rest go
    // through "+%1".
    const EntryLookup entry = [](int n) -> std::u16string {
        if (n == entries::kUnmappableCharacter) return u"'%1' %2";
        return n == entries::kUnmappableMore ? u"+%1" : fakeEntry(n);
    };
    const std::u16string loneSurrogate(1, char16_t{0xDC00});
    struct Case {
        const char *name;
        std::u16string characters;
        std::u16string expected;
    };
    // Codes are hex and padded to four digits, as 0085 shows, while U+1F600 takes five. Invisible,
    // line-breaking, private-use and unassigned characters, lone combining marks and a lone
    // surrogate leave the quotes empty. Eight characters name five and count "+3".
    const Case cases[] = {
        {"one", u"★", u"'★' 2605"},
        {"outside the BMP", u"日\U0001F600", u"'日' 65E5, '\U0001F600' 1F600"},
        {"invisible or line-breaking", u"\u200B\u202E\u2028\u3000\u0085", u"'' 200B, '' 202E, '' 2028, '' 3000, '' 0085"},
        {"private use and unassigned", u"\uE000\u0378", u"'' E000, '' 0378"},
        {"combining marks with nothing to sit on", u"\u0301\u05B4\u0E31", u"'' 0301, '' 05B4, '' 0E31"},
        {"lone surrogate", loneSurrogate, u"'' DC00"},
        {"five", u"абвгд", u"'а' 0430, 'б' 0431, 'в' 0432, 'г' 0433, 'д' 0434"},
        {"more than five", u"абвгдеж\U0001F600", u"'а' 0430, 'б' 0431, 'в' 0432, 'г' 0433, 'д' 0434 +3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnmappableCharactersText(c.characters, entry, kEnglish), c.expected);
    }
    // The count is grouped as the locale groups it.
    const std::u16string many = [] {
        std::u16string s;
        // 1005 distinct characters starting at U+4E00: five are named and 1000 remain, grouped by
        // kGerman as "1.000".
        for (char32_t c = 0x4E00; c < 0x4E00 + 1005; ++c) AppendCodePoint(s, c);
        return s;
    }();
    const std::u16string named = UnmappableCharactersText(many, entry, kGerman);
    EXPECT_EQ(named.substr(named.size() - 7), u" +1.000");
}

// A refused file is named as it was given; sizes are whole kilobytes.
TEST(NoticeText, AttachmentTexts) {
    // Every entry gets " %1|%2|%3" appended, so each expected string shows which placeholders were
    // filled and which stayed as %2 or %3.
    const EntryLookup entry = [](int n) { return fakeEntry(n) + u" %1|%2|%3"; };
    struct Case {
        AttachOutcome outcome;
        std::u16string_view expected;
    };
    // NotAFile, Unreadable and OverLimit name the path as given, and NameTaken names the file
    // alone. 2 MiB plus 1 byte shows as 2,049 KB, so sizes round up to whole KB, set against the
    // 2,048 KB limit. None gives no text.
    const Case cases[] = {
        {{AttachRefusal::None, u"/a", u"a", u"", 0}, u""},
        {{AttachRefusal::TooManyFiles, u"/a", u"a", u"", 0}, u"<902> 3|%2|%3"},
        {{AttachRefusal::NotAFile, u"/tmp/dir", u"dir", u"", 0}, u"<904> /tmp/dir|%2|%3"},
        {{AttachRefusal::Unreadable, u"/x%2", u"x%2", u"Permission denied", 0}, u"<905> /x%2|Permission denied|%3"},
        {{AttachRefusal::NameTaken, u"/b/a.txt", u"a.txt", u"", 0}, u"<906> a.txt|%2|%3"},
        {{AttachRefusal::OverLimit, u"/big", u"big", u"", 2 * 1024 * 1024 + 1}, u"<903> /big|2,049 KB|2,048 KB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AttachRefusalText(c.outcome, entry, kEnglish), c.expected) << ToUtf8(c.expected);
    // 1025 bytes rounds up to 2 KB. The 2,048 KB limit and the 3 appear as in the refusals above.
    EXPECT_EQ(AttachedTotalText(1025, entry, kEnglish), u"<901> 2 KB|2,048 KB|3");
}

TEST(NoticeText, TextBoxLimit) {
    // Without a %1 in the entry, the limit is not shown. With one, it becomes the grouped size
    // with the format's unit.
    EXPECT_EQ(TextBoxLimitText(kMaxMessageSize, fakeEntry, kGerman), u"<4404>");
    const auto entry = [](int n) { return n == entries::kTextBoxLimit ? std::u16string(u"max %1.") : fakeEntry(n); };
    EXPECT_EQ(TextBoxLimitText(kMaxMessageSize, entry, kGerman), u"max 40.960 Bytes.");
    EXPECT_EQ(TextBoxLimitTitle(fakeEntry), u"<58>");
}

}  // namespace
