// Line breaks in every form a text can bring them: the text box's LF, a
// Windows file's CR LF, an old Mac file's CR, and mixtures, against the CR LF
// that the record holds and the length that the count and the limit use.
#include "LineEnds.h"

#include <gtest/gtest.h>

using namespace tessaline;

TEST(LineEnds, EveryLineBreakBecomesCrLf) {
    struct Case {
        const char *name;
        QString text;
        QString record;
        qsizetype length;  // RecordLength with CR LF
        qsizetype asGivenLength;
    };
    const Case cases[] = {
        {"no line break", QStringLiteral("a\tb"), QStringLiteral("a\tb"), 3, 3},
        {"CR LF", QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb"), 4, 4},
        {"LF", QStringLiteral("a\nb"), QStringLiteral("a\r\nb"), 4, 3},
        {"lone CR", QStringLiteral("a\rb"), QStringLiteral("a\r\nb"), 4, 3},
        {"LF CR is two breaks", QStringLiteral("a\n\rb"), QStringLiteral("a\r\n\r\nb"), 6, 4},
        {"empty lines", QStringLiteral("\n\r\n\r"), QStringLiteral("\r\n\r\n\r\n"), 6, 4},
        {"break at both ends", QStringLiteral("\nab\r"), QStringLiteral("\r\nab\r\n"), 6, 4},
        // A character outside the BMP is one character of the record ("?").
        {"surrogate pair", QStringLiteral("\U0001F600\n"), QStringLiteral("\U0001F600\r\n"), 3, 2},
        {"lone surrogate", QString(QChar(0xD800)) + u'x', QString(QChar(0xD800)) + u'x', 2, 2},
        {"empty", QString(), QString(), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecordLineEnds(c.text), c.record);
        EXPECT_EQ(RecordLineEnds(c.text, LineEnds::AsGiven), c.text);
        EXPECT_EQ(RecordLength(c.text), c.length);
        EXPECT_EQ(RecordLength(c.text, LineEnds::AsGiven), c.asGivenLength);
        // The converted text counts the same.
        EXPECT_EQ(RecordLength(c.record), c.length);
        // Converting twice changes nothing.
        EXPECT_EQ(RecordLineEnds(c.record), c.record);
    }
}
