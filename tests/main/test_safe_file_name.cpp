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
