// The key rules upper-case through their own table rather than the toolkit's
// Unicode data, so that the core needs neither. This holds the table to what
// the toolkit's case mapping gives for every character: a key must reduce to
// the same engine key as it always did.
#include "core/text/Windows1252.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

using namespace tessaline;

TEST(UpperInCodePage, AgreesWithTheToolkitsCaseMappingForEveryCharacter) {
    int differences = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        char32_t expected = cp;
        if (!QChar::isSurrogate(cp)) {
            const QList<uint> upper = QString::fromUcs4(&cp, 1).toUpper().toUcs4();
            if (upper.size() == 1 && Windows1252Code(upper.front()) >= 0) expected = upper.front();
        }
        if (UpperInCodePage(cp) != expected && ++differences <= 10)
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(cp) << " gives U+"
                          << static_cast<unsigned>(UpperInCodePage(cp)) << ", not U+" << static_cast<unsigned>(expected);
    }
    EXPECT_EQ(differences, 0);
}
