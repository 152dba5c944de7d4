// The size texts themselves are the core's, and its tests hold them; what the
// toolkit's side adds is the number format, read from the default locale.
#include "desktop/qt/main/SizeText.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

class SizeTextTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = QLocale(); }
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

TEST_F(SizeTextTest, GroupingFollowsTheDefaultLocale) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatSizeText(40960, false), QStringLiteral("40,960 bytes (40 KB)"));
    EXPECT_EQ(FormatByteCount(-1234, false), QStringLiteral("-1,234 bytes"));
    EXPECT_EQ(FormatKilobytes(1048576), QStringLiteral("1,024 KB"));

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatSizeText(40960, true), QStringLiteral("40.960 Bytes (40 KB)"));
    EXPECT_EQ(FormatByteCount(1048576, false), QStringLiteral("1.048.576 bytes"));
    EXPECT_EQ(FormatKilobytes(2049 * 1024), QStringLiteral("2.049 KB"));
}

}  // namespace
