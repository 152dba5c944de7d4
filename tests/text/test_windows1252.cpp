#include <gtest/gtest.h>

#include "desktop/qt/text/Windows1252.h"

using namespace tessaline;

// Every byte survives the trip to text and back, and the 32 bytes the page
// redefines are the characters it names, not their Latin-1 controls.
TEST(Windows1252, EveryByteRoundTrips) {
    QByteArray all(256, Qt::Uninitialized);
    for (int byte = 0; byte < 256; ++byte) all[byte] = static_cast<char>(byte);
    const QString text = FromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(char32_t{text[byte].unicode()}, Windows1252CodePoint(static_cast<unsigned char>(byte))) << byte;
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0x81], QChar(0x0081));
    int unmappable = -1;
    EXPECT_EQ(ToWindows1252(text, &unmappable), all);
    EXPECT_EQ(unmappable, 0);
}

TEST(Windows1252, CharactersThePageCannotHold) {
    struct Case {
        QString text;
        QByteArray bytes;
        int unmappable;
    };
    const Case cases[] = {
        {QStringLiteral("Plain\tASCII\r\n"), QByteArray("Plain\tASCII\r\n"), 0},
        {QStringLiteral("Grüße €"), QByteArray("Gr\xfc\xdf" "e \x80"), 0},
        {QStringLiteral("a\u0100b"), QByteArray("a?b"), 1},                        // just above Latin-1
        {QString::fromUcs4(U"x\U0001F600y"), QByteArray("x?y"), 1},              // a pair is one character
        {QString(QChar(0xD800)) + QChar(u'z'), QByteArray("?z"), 1},             // a lone surrogate
        {QString(QChar(0xDC00)), QByteArray("?"), 1},
        {QStringLiteral("\u0080"), QByteArray("?"), 1},                             // a C1 control the page redefines
    };
    for (const Case &c : cases) {
        int unmappable = -1;
        EXPECT_EQ(ToWindows1252(c.text, &unmappable), c.bytes) << c.text.toStdString();
        EXPECT_EQ(unmappable, c.unmappable) << c.text.toStdString();
        if (c.unmappable == 0) {
            EXPECT_EQ(FromWindows1252(c.bytes), c.text);
        }
    }
}
