// The message record: the writer is checked against the format's layout,
// built here byte by byte, and the reader against records that break off or
// hold numbers no writer of this system makes.
#include "core/message/MessageRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

// The reader gets a heap block of exactly the record's size, so the address
// sanitizer reports any read past the end.
ReceivedRecord ReadExact(const std::string &record) {
    // An empty record still gets a one-byte block so the pointer is a real allocation; the view
    // keeps record.size(), which is 0 then, so that spare byte is never offered to the reader.
    std::unique_ptr<char[]> copy(new char[record.empty() ? 1 : record.size()]);
    std::copy(record.begin(), record.end(), copy.get());
    return ReadMessageRecord(std::string_view(copy.get(), record.size()));
}

// One attachment row as the layout holds it: name, TAB, decimal byte count, TAB, then the contents
// with no end mark, so ("a.txt", "abc") gives "a.txt\t3\tabc" and contents may hold TABs.
std::string Attachment(const std::string &name, const std::string &contents) {
    return name + '\t' + std::to_string(contents.size()) + '\t' + contents;
}

// An AttachedFile filled as the writer is given it here: size always equals the contents' length
// and contentsRead is set.
AttachedFile Attached(std::u16string name, std::string contents) {
    AttachedFile file;
    file.name = std::move(name);
    file.size = static_cast<std::int64_t>(contents.size());
    file.contents = std::move(contents);
    file.contentsRead = true;
    return file;
}

// The expected bytes of one row, kept apart from AttachedFile so the layout is built without the
// writer's own name conversion.
struct Sent {
    std::string name;  // Windows-1252, as the record holds it
    std::string contents;
};

// The expected record, built without the writer: length, TAB, text, each row, and a closing TAB
// only when fewer than three rows follow; "Hi" alone gives "2\tHi\t", while three rows end on the
// last contents. Every row passed is laid out, so the fourth-file case passes only three.
std::string LaidOut(const std::string &text, const std::vector<Sent> &files) {
    std::string record = std::to_string(text.size()) + '\t' + text;
    for (const Sent &file : files) record += Attachment(file.name, file.contents);
    if (files.size() < 3) record += '\t';
    return record;
}

}  // namespace

TEST(MessageRecord, WriterFollowsTheLayout) {
    const std::string tabs("a\tb\r\n", 5);
    const struct {
        const char *what;
        std::string text;
        std::vector<AttachedFile> files;
        std::vector<Sent> laidOut;
    } cases[] = {
        {"no files: the record every message had", "Hi", {}, {}},
        {"the longest text", std::string(40960, 'a'), {}, {}},
        {"one file", "Hi", {Attached(u"a.txt", "abc")}, {{"a.txt", "abc"}}},
        {"an empty file and one holding TABs", "Hi",
         {Attached(u"empty", ""), Attached(u"t.bin", tabs)}, {{"empty", ""}, {"t.bin", tabs}}},
        {"three files: no list end", "Hi",
         {Attached(u"1", "x"), Attached(u"2", "yy"), Attached(u"3", "z")}, {{"1", "x"}, {"2", "yy"}, {"3", "z"}}},
        {"a fourth file is not carried", "Hi",
         {Attached(u"1", "x"), Attached(u"2", "yy"), Attached(u"3", "z"), Attached(u"4", "w")},
         {{"1", "x"}, {"2", "yy"}, {"3", "z"}}},
        {"names in Windows-1252, TAB mended", "Hi",
         {Attached(u"R\u00e9sum\u00e9\u20ac.txt", "r"), Attached(u"a\tb", "t")},
         {{"R\xe9sum\xe9\x80.txt", "r"}, {"a_b", "t"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildMessageRecord(c.text, c.files), LaidOut(c.text, c.laidOut));
    }
    // One literal record, so the check does not rest on LaidOut alone.
    EXPECT_EQ(BuildMessageRecord("Hi", {}), "2\tHi\t");
}

// Each character the field cannot carry becomes one "_": TAB, CR, LF, DEL and C1 controls,
// characters outside Windows-1252 and a lone surrogate; a surrogate pair is one character and so
// one "_".
TEST(MessageRecord, NamesKeepToWhatTheFieldCarries) {
    const struct {
        const char16_t *name;
        const char16_t *sent;
    } cases[] = {
        {u"report.pdf", u"report.pdf"},
        {u"Gr\u00fc\u00dfe \u20ac.txt", u"Gr\u00fc\u00dfe \u20ac.txt"},  // all in Windows-1252
        {u"tab\there", u"tab_here"},
        {u"line\nbreak\r", u"line_break_"},
        {u"\u65e5\u672c.txt", u"__.txt"},         // would arrive as "?", which Windows forbids
        {u"emoji\U0001F600.png", u"emoji_.png"},  // one character, one "_"
        {u"lone\xD800.txt", u"lone_.txt"},
        {u"c1\u0085x\u007f", u"c1_x_"},
    };
    for (const auto &c : cases) EXPECT_EQ(AttachmentName(c.name), c.sent);
}

TEST(MessageRecord, RoundTripsAnyText) {
    // Texts full of TABs, CR LF, a number followed by a TAB, and bytes 0x00 and above 0x7F: the
    // reader must go by the length prefix, not search for TABs. The 17 keeps the embedded NUL in
    // the string.
    const std::vector<std::string> texts = {
        "Hi", "x", "col1\tcol2\tcol3\r\nnext line\r\n\r\nend\t", "\t\t\t", "9\t9\t",
        std::string("bytes \x00\x01\xff\x80 inside", 17), std::string(40960, 'z'),
    };
    for (const std::string &text : texts) {
        const ReceivedRecord received = ReadExact(BuildMessageRecord(text, {}));
        EXPECT_EQ(received.error, 0);
        EXPECT_TRUE(received.textRead);
        EXPECT_EQ(received.text, text);
        EXPECT_TRUE(received.files.empty());
    }
}

TEST(MessageRecord, ReportsWhereTheRecordBreaksOff) {
    const std::string one = Attachment("a.txt", "abc");
    const std::string two = Attachment("b.bin", "\t\t");
    // The expected codes count whole rows in tens: after k complete rows, k*10+1 means the next
    // row's name or the list end is missing, and k*10+2 that a name was read but its count or
    // contents are short; "2\tHi" + one + "b.bin\t" has one row then a bare name, so 12. After
    // three rows nothing more is read.
    const struct {
        std::string record;
        int error;
        bool textRead;
        std::string text;
        std::size_t files;  // rows the record reached
        bool lastComplete;  // whether the last of them received its contents
    } cases[] = {
        {"", kErrorNoTab, false, "", 0, false},
        {"no separator at all", kErrorNoTab, false, "", 0, false},
        {"2\tHi", 1, true, "Hi", 0, false},  // made elsewhere without the end-of-list TAB
        {"2\tHia.txt", 1, true, "Hi", 0, false},
        {"2\tHia.txt\t3", 2, true, "Hi", 1, false},
        {"2\tHi" + one, 11, true, "Hi", 1, true},
        {"2\tHi" + one + "b.bin\t", 12, true, "Hi", 2, false},
        {"2\tHi" + one + two + "c", 21, true, "Hi", 2, true},
        {"2\tHi" + one + two + "c.doc\t17", 22, true, "Hi", 3, false},
        {"2\tHi" + one + two + Attachment("c", "3"), 0, true, "Hi", 3, true},  // no list end after three
        {"2\tHi" + one + two + Attachment("c", "3") + "junk\tbehind\t", 0, true, "Hi", 3, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        const ReceivedRecord received = ReadExact(c.record);
        EXPECT_EQ(received.error, c.error);
        EXPECT_EQ(received.textRead, c.textRead);
        EXPECT_EQ(received.text, c.text);
        ASSERT_EQ(received.files.size(), c.files);
        if (c.files > 0) {
            EXPECT_EQ(received.files.back().contentsRead, c.lastComplete);
        }
    }
}

TEST(MessageRecord, AttachmentsFillRowsInOrder) {
    const std::string big(2048, '\x7f');
    // The TAB after the second row ends the list, so the row written behind it is not read.
    const std::string record = "5\tHello" + Attachment("Notes.txt", "one\ttwo\r\n") +
                               Attachment("R\xe9sum\xe9.bin", big) + '\t' + Attachment("never.read", "x");
    const ReceivedRecord received = ReadExact(record);
    EXPECT_EQ(received.error, 0);
    EXPECT_EQ(received.text, "Hello");
    ASSERT_EQ(received.files.size(), 2u);  // row 2 is not part of the record

    EXPECT_EQ(received.files[0].name, u"Notes.txt");
    EXPECT_EQ(received.files[0].contents, "one\ttwo\r\n");
    EXPECT_EQ(received.files[0].size, 9);
    EXPECT_TRUE(received.files[0].contentsRead);

    EXPECT_EQ(received.files[1].name, u"R\u00e9sum\u00e9.bin");  // from Windows-1252
    EXPECT_EQ(received.files[1].contents, big);
    EXPECT_EQ(received.files[1].size, 2048);
}

TEST(MessageRecord, MalformedNumbersNeverReadOutside) {
    // A count is read from its leading digits: none gives 0, "2abc" gives 2, and a count larger
    // than what remains takes only the bytes present, as "007" yields "Hi\t" with error 1 and a
    // huge file count yields the 3 bytes left. A size of 0 leaves the would-be contents to be read
    // as the next name.
    const struct {
        std::string record;
        int error;
        std::string text;
        std::vector<std::int64_t> sizes;
    } cases[] = {
        // No digits: the length is 0, and the text field is read as a file name.
        {"\tHi\t", 2, "", {0}},
        {"x5\tHi\t", 2, "", {0}},
        {"-2\tHi\t", 2, "", {0}},
        {"2abc\tHi\t", 0, "Hi", {}},
        {"007\tHi\t", 1, "Hi\t", {}},  // leading zeros count, and 7 is more than there is
        {"99999999999999999999999999999999\tHi\t", 1, "Hi\t", {}},
        {"2\tHif\t99999999999999999999999999\tabc", 11, "Hi", {3}},
        {"2\tHif\t-3\tabc\t", 12, "Hi", {0, 0}},
        {"2\tHif\t\tabc\t", 12, "Hi", {0, 0}},
        {"2\tHif\t3x\tabc\t", 0, "Hi", {3}},
        {"2\tHif\t4\tabc", 11, "Hi", {3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        const ReceivedRecord received = ReadExact(c.record);
        EXPECT_EQ(received.error, c.error);
        EXPECT_EQ(received.text, c.text);
        std::vector<std::int64_t> sizes;
        for (const AttachedFile &file : received.files) {
            // Whatever the declared count, the reported size is the number of bytes actually
            // taken.
            EXPECT_EQ(file.size, static_cast<std::int64_t>(file.contents.size()));
            sizes.push_back(file.size);
        }
        EXPECT_EQ(sizes, c.sizes);
    }
}
