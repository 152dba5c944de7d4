#include "SafeFileName.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaline;

// A sender picks the names of attached files; none of them may lead a write
// out of the folder the receiver chose, or onto a hidden or special name.
TEST(SafeFileName, ReducesHostileNamesToAPlainBaseName) {
    struct Case {
        const char16_t *name;
        const char16_t *expected;
    };
    const Case cases[] = {
        {u"letter.txt", u"letter.txt"},
        {u"../../etc/passwd", u"passwd"},
        {u"C:\\Windows\\system.ini", u"system.ini"},
        {u"dir/../x", u"x"},
        {u"..", u""},
        {u".profile", u"profile"},
        {u"a\u0001b\u007fc\u0085d", u"abcd"},
        {u"c:evil", u"cevil"},
        {u"  spaced.txt  ", u"spaced.txt"},
        {u"folder/", u""},
        // Names Windows keeps for devices, with or without extension, in any
        // case: a write there would reach the device, not a file.
        {u"CON", u"_CON"},
        {u"nul.txt", u"_nul.txt"},
        {u"Aux.tar.gz", u"_Aux.tar.gz"},
        {u"PRN .log", u"_PRN .log"},
        {u"COM1", u"_COM1"},
        {u"lpt9.doc", u"_lpt9.doc"},
        {u"COM\u00B9.txt", u"_COM\u00B9.txt"},
        {u"dir\\CON", u"_CON"},
        {u"CONSOLE.txt", u"CONSOLE.txt"},
        {u"COM10", u"COM10"},
        {u"LPT", u"LPT"},
        {u"icon.con", u"icon.con"},
        // Characters Windows forbids in names, and the trailing dots and
        // spaces it drops (which would make "CON." a device name).
        {u"a<b>c\"d|e?f*g.txt", u"abcdefg.txt"},
        {u"notes.txt. . ", u"notes.txt"},
        {u"CON.", u"_CON"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SafeBaseName(QString::fromUtf16(c.name)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.name).toStdString();
    }
    EXPECT_EQ(SafeBaseName(QString(300, u'x')).size(), 200);
}

TEST(SafeFileName, UnusedPathNeverNamesAnExistingFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = UnusedPath(dir.path(), QStringLiteral("a.txt"));
    EXPECT_EQ(first, dir.filePath(QStringLiteral("a.txt")));
    for (const QString &taken : {first, dir.filePath(QStringLiteral("a-1.txt"))}) {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(UnusedPath(dir.path(), QStringLiteral("a.txt")), dir.filePath(QStringLiteral("a-2.txt")));
}
