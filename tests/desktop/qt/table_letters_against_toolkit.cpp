// Captions lose their access-key marker by the core's own table of letters
// and numbers rather than the toolkit's Unicode data, so that the core needs
// neither. This holds the table to the toolkit for every character: a
// caption shows the same in the windows as in every other front-end.
#include "core/text/Unicode.h"

#include <gtest/gtest.h>

#include <QChar>

using namespace tessaline;

TEST(LetterOrNumber, AgreesWithTheToolkitForEveryCharacter) {
    int differences = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (IsLetterOrNumber(cp) != QChar::isLetterOrNumber(cp) && ++differences <= 10)
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(cp) << " is "
                          << (IsLetterOrNumber(cp) ? "" : "not ") << "a letter or number here";
    }
    EXPECT_EQ(differences, 0);
}

// A lone mark in a refused key or an unmappable character is named by its
// code; the core's table must pick the same marks as the toolkit would.
TEST(NonSpacingMark, AgreesWithTheToolkitForEveryCharacter) {
    int differences = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        const bool toolkit = QChar::category(cp) == QChar::Mark_NonSpacing;
        if (IsNonSpacingMark(cp) != toolkit && ++differences <= 10)
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(cp) << " is "
                          << (IsNonSpacingMark(cp) ? "" : "not ") << "a non-spacing mark here";
    }
    EXPECT_EQ(differences, 0);
}
