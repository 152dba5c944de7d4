/*
 * Checks the message that LoadMessage builds for each load result: its text, its title entry and
 * its over-size flag, all in English under the US locale. The program text is loaded first. The
 * current language and the default locale are saved before the cases and restored after them,
 * because both are process-wide settings that the messages read.
 */
#include "desktop/qt/main/TextFile.h"

#include "desktop/qt/text/ProgramText.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

using R = TextFileLoadResult;

// Loading itself is the portable core's, tested there; here the message
// boxes that the window shows for each result.
TEST(TextFileTest, LoadMessages) {
    // ASSERT ends the test here, before the language and locale are changed, if the program text
    // fails to load; the message texts come from that program text.
    ASSERT_TRUE(LoadProgramText().loaded());
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int savedLanguage = CurrentLanguage();
    SetCurrentLanguage(kLanguageEnglish);

    const QString f = QStringLiteral("/home/user/a.txt");
    // Builds a load record with only the result, size and error filled in. An empty name selects
    // the default path f.
    auto message = [&](R result, qint64 size = 0, const QString &error = {}, const QString &name = {}) {
        return LoadMessage(TextFileLoad{result, {}, size, error.toStdU16String()}, name.isEmpty() ? f : name);
    };
    struct Case {
        TextFileLoadMessage message;
        QString text;
        int titleEntry;
        bool overSize;
    };
    // A name of 59 characters and its space fit on the message's line; one
    // more and the message starts on a line of its own.
    const QString name59 = QStringLiteral("/") + QString(58, u'n');
    const QString name60 = name59 + u'n';
    // Only the empty-file case uses the message-title entry, and only the too-large case sets
    // overSize. 40961 bytes shows as 41 KB because kilobytes round up.
    const Case cases[] = {
        {message(R::Empty), f + QStringLiteral("\r\nThe file is empty."), entries::kMessageTitle, false},
        {message(R::TooLarge, 40961), f + QStringLiteral(" is too large: 40,961 bytes (41 KB)"), 0, true},
        {message(R::NotPlainText), f + QStringLiteral(" is not a plain text file."), 0, false},
        {message(R::NotPlainText, 0, {}, name59), name59 + QStringLiteral(" is not a plain text file."), 0, false},
        {message(R::NotPlainText, 0, {}, name60), name60 + QStringLiteral(" \r\nis not a plain text file."), 0,
         false},
        {message(R::NothingReadable), QStringLiteral("Nothing could be read from the file."), 0, false},
        {message(R::CannotOpen), QStringLiteral("The file does not exist or cannot be opened."), 0, false},
        {message(R::ReadError, 0, QStringLiteral("Input/output error")),
         QStringLiteral("The file could not be read: Input/output error"), 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.message.text, c.text);
        EXPECT_EQ(c.message.titleEntry, c.titleEntry);
        EXPECT_EQ(c.message.overSize, c.overSize);
    }

    // These restores run only if no ASSERT has stopped the test; failed EXPECTs still reach them.
    SetCurrentLanguage(savedLanguage);
    QLocale::setDefault(savedLocale);
}

}  // namespace
