/*
 * Checks the three size texts: the byte count with its unit, the kilobyte count rounded up, and
 * the two joined as count followed by kilobytes in parentheses. The fixture sets the default
 * locale to US English so that digit grouping is fixed, and it puts the caller's locale back
 * afterwards. The last test switches to German inside the fixture to show that the grouping
 * follows the default locale.
 */
#include "SizeText.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

// The size texts follow the default locale; fix it for the duration of a test.
class SizeTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A default-constructed QLocale copies the current default, so it must be taken before the
        // switch below for TearDown to restore it.
        m_saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

TEST_F(SizeTextTest, ByteCounts) {
    struct Case {
        qint64 n;
        // Picks the unit's spelling: true gives "Bytes", false gives "bytes".
        bool keepCase;
        const char *expected;
    };
    const Case cases[] = {
        {0, true, "0 Bytes"},
        {0, false, "0 bytes"},
        {1, false, "1 bytes"},
        {1234, false, "1,234 bytes"},
        {40960, false, "40,960 bytes"},
        {40960, true, "40,960 Bytes"},
        {-1234, false, "-1,234 bytes"},
        {10485760, false, "10,485,760 bytes"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatByteCount(c.n, c.keepCase), QString::fromUtf8(c.expected)) << c.n;
}

TEST_F(SizeTextTest, KilobytesRoundUp) {
    struct Case {
        qint64 n;
        const char *expected;
    };
    // Kilobytes are bytes divided by 1024 and rounded up: 1024 gives 1, 1025 gives 2, 2049 gives
    // 3, and 0 stays 0.
    const Case cases[] = {
        {0, "0 KB"},       {1, "1 KB"},       {1023, "1 KB"},    {1024, "1 KB"},
        {1025, "2 KB"},    {2048, "2 KB"},    {2049, "3 KB"},    {40960, "40 KB"},
        {1048576, "1,024 KB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatKilobytes(c.n), QString::fromUtf8(c.expected)) << c.n;
}

TEST_F(SizeTextTest, SizeTextJoinsBothAndKeepsTheKilobyteUnit) {
    EXPECT_EQ(FormatSizeText(40960, false), QStringLiteral("40,960 bytes (40 KB)"));
    EXPECT_EQ(FormatSizeText(40960, true), QStringLiteral("40,960 Bytes (40 KB)"));
    EXPECT_EQ(FormatSizeText(0, false), QStringLiteral("0 bytes (0 KB)"));
}

TEST_F(SizeTextTest, GroupingFollowsTheDefaultLocale) {
    // The fixture's TearDown still restores the saved locale, so this switch does not reach later
    // tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatSizeText(40960, true), QStringLiteral("40.960 Bytes (40 KB)"));
    EXPECT_EQ(FormatByteCount(1048576, false), QStringLiteral("1.048.576 bytes"));
    EXPECT_EQ(FormatKilobytes(2049 * 1024), QStringLiteral("2.049 KB"));
}

}  // namespace
