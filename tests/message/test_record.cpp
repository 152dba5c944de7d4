/*
 * Tests for BuildMessageRecord and ReadMessageRecord. BuildMessageRecord writes "<byte count> TAB
 * <text> TAB". ReadMessageRecord reads a record back into its text and up to three attachment rows
 * of "name TAB size TAB contents", and reports in error where the record broke off. Every record
 * is read from a copy of exactly its size, so a read past the end shows up under the address
 * sanitizer. The tables trace truncated and malformed records field by field.
 */
#include "MessageRecord.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

using namespace tessaline;

namespace {

// The reader gets a heap block of exactly the record's size (QByteArray keeps
// a terminating zero behind its data), so the address sanitizer reports any
// read past the end.
ReceivedRecord readExact(const QByteArray &record) {
    const auto size = static_cast<std::size_t>(record.size());
    // An empty record still gets a one-byte block to point at, but the view passed on keeps size
    // 0, so that byte lies outside it.
    std::unique_ptr<char[]> copy(new char[size == 0 ? 1 : size]);
    std::copy(record.cbegin(), record.cend(), copy.get());
    return ReadMessageRecord(QByteArrayView(copy.get(), record.size()));
}

// One attachment row as the reader expects it: name "a.txt" with contents "abc" gives
// "a.txt\t3\tabc".
QByteArray attachment(const QByteArray &name, const QByteArray &contents) {
    return name + '\t' + QByteArray::number(contents.size()) + '\t' + contents;
}

}  // namespace

TEST(MessageRecord, BuildsLengthTabTextTab) {
    EXPECT_EQ(BuildMessageRecord("Hi"), QByteArray("2\tHi\t"));
    EXPECT_EQ(BuildMessageRecord("x"), QByteArray("1\tx\t"));
    // The length is the decimal byte count, so 40960 bytes of text take five digits and a TAB.
    EXPECT_EQ(BuildMessageRecord(QByteArray(40960, 'a')).left(6), QByteArray("40960\t"));
}

// The texts hold TABs, CR LF, zero bytes and digit-TAB runs, none of which may end the text early,
// because the length prefix alone bounds it.
TEST(MessageRecord, RoundTripsAnyText) {
    const std::vector<QByteArray> texts = {
        "Hi",
        "x",
        "col1\tcol2\tcol3\r\nnext line\r\n\r\nend\t",
        "\t\t\t",
        "9\t9\t",
        QByteArray("bytes \x00\x01\xff\x80 inside", 17),
        QByteArray(40960, 'z'),
    };
    for (const QByteArray &text : texts) {
        const ReceivedRecord received = readExact(BuildMessageRecord(text));
        EXPECT_EQ(received.error, 0);
        EXPECT_TRUE(received.textRead);
        EXPECT_EQ(ToQByteArray(received.text), text);
        EXPECT_TRUE(received.files.empty());
    }
}

// In this table the error's tens digit counts finished rows, and its units digit is 1 when the
// record ends before a row's name and TAB are complete and 2 when it ends inside a row. For
// example, "2\tHi" + one + "b.bin\t" gives 12: one full row, then a second cut off after its name.
TEST(MessageRecord, ReportsWhereTheRecordBreaksOff) {
    const QByteArray one = attachment("a.txt", "abc");
    const QByteArray two = attachment("b.bin", "\t\t");
    struct Case {
        QByteArray record;
        int error;
        bool textRead;
        QByteArray text;
        int files;          // rows the record reached
        bool lastComplete;  // whether the last of them received its contents
    };
    const std::vector<Case> cases = {
        {"", kErrorNoTab, false, "", 0, false},
        {"no separator at all", kErrorNoTab, false, "", 0, false},
        {"2\tHi", 1, true, "Hi", 0, false},  // made elsewhere without the end-of-list TAB
        {"2\tHia.txt", 1, true, "Hi", 0, false},
        {"2\tHia.txt\t3", 2, true, "Hi", 1, false},
        {"2\tHi" + one, 11, true, "Hi", 1, true},
        {"2\tHi" + one + "b.bin\t", 12, true, "Hi", 2, false},
        {"2\tHi" + one + two + "c", 21, true, "Hi", 2, true},
        {"2\tHi" + one + two + "c.doc\t17", 22, true, "Hi", 3, false},
        {"2\tHi" + one + two + attachment("c", "3"), 0, true, "Hi", 3, true},  // no list end needed after three
        {"2\tHi" + one + two + attachment("c", "3") + "junk\tbehind\t", 0, true, "Hi", 3, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        const ReceivedRecord received = readExact(c.record);
        EXPECT_EQ(received.error, c.error);
        EXPECT_EQ(received.textRead, c.textRead);
        EXPECT_EQ(ToQByteArray(received.text), c.text);
        // This is an ASSERT, so back() below is reached only when the row count matched.
        ASSERT_EQ(static_cast<int>(received.files.size()), c.files);
        if (c.files > 0) {
            EXPECT_EQ(received.files.back().contentsRead, c.lastComplete);
        }
    }
}

TEST(MessageRecord, AttachmentsFillRowsInOrder) {
    const QByteArray big(2048, '\x7f');
    const QByteArray record = "5\tHello" + attachment("Notes.txt", "one\ttwo\r\n") +
                              attachment("R\xe9sum\xe9.bin", big) + '\t' + attachment("never.read", "x");
    const ReceivedRecord received = readExact(record);
    EXPECT_EQ(received.error, 0);
    EXPECT_EQ(ToQByteArray(received.text), QByteArray("Hello"));
    ASSERT_EQ(received.files.size(), 2u);  // row 2 is not part of the record

    EXPECT_EQ(ToQString(received.files[0].name), QString::fromUtf8("Notes.txt"));
    EXPECT_EQ(ToQByteArray(received.files[0].contents), QByteArray("one\ttwo\r\n"));
    EXPECT_EQ(received.files[0].size, 9);
    EXPECT_TRUE(received.files[0].contentsRead);

    EXPECT_EQ(ToQString(received.files[1].name), QString::fromUtf8("R\xc3\xa9sum\xc3\xa9.bin"));  // from Windows-1252
    EXPECT_EQ(ToQByteArray(received.files[1].contents), big);
    EXPECT_EQ(received.files[1].size, 2048);
}

// A number without digits counts as 0, digits stop at the first non-digit, and a length or size
// larger than what remains is cut down to what remains. For example, "2\tHif\t-3\tabc\t" gives the
// first file size 0, so "abc\t" becomes the name of a second row, whose size is missing, giving
// error 12.
TEST(MessageRecord, MalformedNumbersNeverReadOutside) {
    struct Case {
        QByteArray record;
        int error;
        QByteArray text;
        QList<qint64> sizes;
    };
    const std::vector<Case> cases = {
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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        const ReceivedRecord received = readExact(c.record);
        EXPECT_EQ(received.error, c.error);
        EXPECT_EQ(ToQByteArray(received.text), c.text);
        QList<qint64> sizes;
        for (const AttachedFile &file : received.files) {
            // Each file's size field must equal the bytes actually taken, so a size that was cut
            // down is reported as cut.
            EXPECT_EQ(file.size, static_cast<qint64>(file.contents.size()));
            sizes.append(file.size);
        }
        EXPECT_EQ(sizes, c.sizes);
    }
}
