// The size texts themselves are the core's, and its tests hold them; what the
// toolkit's side adds is the number format, read from the default locale.
#include "desktop/qt/main/LocaleNumberFormat.h"
#include "tests/support/CoreStringComparisons.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

class LocaleNumberFormatTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = QLocale(); }
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

TEST_F(LocaleNumberFormatTest, GroupingFollowsTheDefaultLocale) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatSizeText(40960, DefaultNumberFormat()), QStringLiteral("40,960 bytes (40 KB)"));
    EXPECT_EQ(FormatByteCount(-1234, DefaultNumberFormat()), QStringLiteral("-1,234 bytes"));
    EXPECT_EQ(FormatKilobytes(1048576, DefaultNumberFormat()), QStringLiteral("1,024 KB"));
    EXPECT_EQ(DefaultNumberFormat().language, u"en");

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatSizeText(40960, DefaultNumberFormat()), QStringLiteral("40.960 bytes (40 KB)"));
    EXPECT_EQ(FormatByteCount(1048576, DefaultNumberFormat()), QStringLiteral("1.048.576 bytes"));
    EXPECT_EQ(DefaultNumberFormat().language, u"de");
    EXPECT_EQ(FormatKilobytes(2049 * 1024, DefaultNumberFormat()), QStringLiteral("2.049 KB"));
}

}  // namespace
