/*
 * Checks how MessageNotice records become message text, window titles and terminal lines, and how
 * the notice factories fill those records. FakeEntry renders each text-table entry n as "<n>", so
 * an expected string shows which entries are joined and what is put between them. The fixture sets
 * the default locale to United States English for its comma grouping and restores the earlier
 * default after each test. Some tests pass their own lookup that returns templates with %1 and %2,
 * to show what is substituted into an entry.
 */
#include "NoticeText.h"

#include "CoreStrings.h"
#include "EngineLibrary.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

// Stands in for the text table: entry n reads "<n>".
QString FakeEntry(int n) { return QStringLiteral("<%1>").arg(n); }

class NoticeTextTest : public ::testing::Test {
protected:
    // The default locale is process-wide, so the one found is kept before it is replaced and is
    // restored in TearDown.
    void SetUp() override {
        m_saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(m_saved); }

    // The flag only picks the capital in "Bytes"; number grouping comes from the default locale
    // either way.
    static QString text(const MessageNotice &notice, bool german = false) {
        return NoticeText(notice, FakeEntry, german);
    }

private:
    QLocale m_saved;
};

TEST_F(NoticeTextTest, EachFormAppendsWhatItNames) {
    struct Case {
        MessageNotice notice;
        const char *expected;
    };
    // Fields in order: entry, a second number, icon, form, the number the form appends, and detail
    // text. WithCode puts the number in parentheses, WithNumber adds it after a space, and Plain
    // drops it. 1234 is grouped as 1,234. TooLargeNotice's argument is the leading entry; the
    // 40,960-byte limit follows after a blank line.
    const Case cases[] = {
        {{358, 13, NoticeIcon::Exclamation, NoticeForm::WithCode, -2, {}}, "<358> (-2)"},
        {{160, 13, NoticeIcon::Exclamation, NoticeForm::WithNumber, -1, {}}, "<160> -1"},
        {{160, 13, NoticeIcon::Exclamation, NoticeForm::WithNumber, 21, {}}, "<160> 21"},
        {{120, 147, NoticeIcon::Exclamation, NoticeForm::Plain, 0, {}}, "<120>"},
        {NoKeyNotice(true), "<382>!"},
        {MessageSizeNotice(1234), "<83> (1,234 bytes) <84>  <85>"},
        {ClipboardWriteFailedNotice(1234, u"Device busy"),
         "<83> (1,234 bytes) <376>\r\nDevice busy"},
        {TooLargeNotice(342), "<342>\r\n\r\n<407> 40,960 bytes (40 KB)."},
    };
    // The expected text is streamed so a failing row can be told apart.
    for (const Case &c : cases)
        EXPECT_EQ(text(c.notice), QString::fromUtf8(c.expected)) << c.expected;
}

TEST_F(NoticeTextTest, OverSizeKeepsTheCapitalInGerman) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // German grouping gives 40.960 both times; only the flag raises "bytes" to "Bytes".
    EXPECT_EQ(text(TooLargeNotice(342), true), QStringLiteral("<342>\r\n\r\n<407> 40.960 Bytes (40 KB)."));
    EXPECT_EQ(text(TooLargeNotice(342), false), QStringLiteral("<342>\r\n\r\n<407> 40.960 bytes (40 KB)."));
}

// NoKeyNotice's flag picks its title entry, 147 or 52. The message-size notice, like
// NoKeyNotice(false), carries no icon.
TEST_F(NoticeTextTest, TitlesAndIcons) {
    EXPECT_EQ(NoticeTitle(NoKeyNotice(true), FakeEntry), QStringLiteral("<147>"));
    EXPECT_EQ(NoticeTitle(NoKeyNotice(false), FakeEntry), QStringLiteral("<52>"));
    EXPECT_EQ(NoKeyNotice(false).icon, NoticeIcon::None);
    EXPECT_EQ(NoticeTitle(TooLargeNotice(342), FakeEntry), QStringLiteral("<58>"));
    EXPECT_EQ(TooLargeNotice(342).icon, NoticeIcon::Exclamation);
    EXPECT_EQ(NoticeTitle(MessageSizeNotice(1), FakeEntry), QStringLiteral("<86>"));
    EXPECT_EQ(MessageSizeNotice(1).icon, NoticeIcon::None);
    EXPECT_EQ(NoticeTitle(ClipboardWriteFailedNotice(1, {}), FakeEntry), QStringLiteral("<87>"));
}

// A default-constructed record renders as empty text and an empty title.
TEST_F(NoticeTextTest, EmptyNoticeShowsNothing) {
    EXPECT_TRUE(text(MessageNotice{}).isEmpty());
    EXPECT_TRUE(NoticeTitle(MessageNotice{}, FakeEntry).isEmpty());
}

TEST_F(NoticeTextTest, EngineStorageAtStartUp) {
    // Storage status 1 gives an empty notice; 0 gives entry 173, titled 174, with a critical icon.
    EXPECT_TRUE(EngineStorageNotice(1, {}).isEmpty());
    const MessageNotice failed = EngineStorageNotice(0, {});
    EXPECT_EQ(text(failed), QStringLiteral("<173>"));
    EXPECT_EQ(NoticeTitle(failed, FakeEntry), QStringLiteral("<174>"));
    EXPECT_EQ(failed.icon, NoticeIcon::Critical);
}

// A missing or broken library is named as such, never as a lack of memory:
// its own title, the file and what is wrong with it, and that the
// application closes; a terminal gets the same without the closing words.
TEST_F(NoticeTextTest, UnusableEngineLibraryAtStartUp) {
    // Entries 361 and 362 become templates with %1 and %2, so the expected detail shows the file
    // going into %1 and the reason or export list into %2.
    const TextLookup entry = [](int n) {
        return n == 361 || n == 362 ? QStringLiteral("<") + QString::number(n) + QStringLiteral(" %1 %2>") : FakeEntry(n);
    };
    struct Case {
        const char *what;
        EngineLoadFailure failure;
        const char *detail;
    };
    // Missing exports are joined with ", ". The third file name holds %2 itself and comes out
    // unchanged, so the reason is not substituted into text already filled in.
    const Case cases[] = {
        {"cannot be loaded", {u"/opt/t/libtsn.so", u"file too short", {}}, "<361 /opt/t/libtsn.so file too short>"},
        {"lacks exports", {u"/opt/t/libtsn.so", {}, {u"alb", u"oi"}}, "<362 /opt/t/libtsn.so alb, oi>"},
        {"%2 in the file name", {u"/x%2/libtsn.so", u"gone", {}}, "<361 /x%2/libtsn.so gone>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const MessageNotice notice = EngineStorageNotice(kEngineUnavailable, c.failure);
        EXPECT_EQ(NoticeTitle(notice, entry), QStringLiteral("<360>"));
        EXPECT_EQ(notice.icon, NoticeIcon::Critical);
        const QString detail = QString::fromUtf8(c.detail);
        // The box text puts the detail between entry 357 and the closing 363, with a blank line on
        // each side. The terminal lines keep only 357 and the detail.
        EXPECT_EQ(NoticeText(notice, entry, false), QStringLiteral("<357>\r\n\r\n") + detail + QStringLiteral("\r\n\r\n<363>"));
        EXPECT_EQ(NoticeLines(notice, entry, false), (QStringList{QStringLiteral("<357>"), detail}));
    }
    // Without a detail the closing line still follows.
    const MessageNotice bare = EngineStorageNotice(kEngineUnavailable, {});
    // Without a detail there is one blank line between 357 and 363, and the terminal gets 357
    // alone.
    EXPECT_EQ(text(bare), QStringLiteral("<357>\r\n\r\n<363>"));
    EXPECT_EQ(NoticeLines(bare, FakeEntry, false), QStringList{QStringLiteral("<357>")});
}

TEST_F(NoticeTextTest, TextBoxLimit) {
    // These use the real program text and the locale set in SetUp, giving 40,960; the title goes
    // through ToQString before the comparison.
    EXPECT_EQ(TextBoxLimitText(), QStringLiteral("The message cannot exceed 40,960 bytes."));
    EXPECT_EQ(ToQString(TextBoxLimitTitle()), QStringLiteral("Message too large"));
}

}  // namespace

// The characters that become "?" are named, the first few with their code,
// an invisible one by its code alone; the rest are counted.
TEST_F(NoticeTextTest, UnmappableCharactersAreNamed) {
    // Entry kUnmappableCharacter takes a character and its code, and kUnmappableMore takes the
    // count of the rest.
    const auto entry = [](int n) -> QString {
        if (n == entries::kUnmappableCharacter)
            return QStringLiteral("'%1' %2");
        return n == entries::kUnmappableMore ? QStringLiteral("+%1") : FakeEntry(n);
    };
    struct Case {
        const char *name;
        QString characters;
        QString expected;
    };
    // Codes are upper-case hex of at least four digits, and a character outside the BMP shows one
    // code, 1F600, not its two surrogates. Invisible, line-breaking and lone-surrogate characters
    // get empty quotes. In the last row eight characters give five named and "+3": е, ж and the
    // emoji, which counts once.
    const Case cases[] = {
        {"one", QStringLiteral("★"), QStringLiteral("'★' 2605")},
        {"outside the BMP", QStringLiteral("日\U0001F600"), QStringLiteral("'日' 65E5, '\U0001F600' 1F600")},
        {"invisible or line-breaking", QStringLiteral("\u200B\u202E\u2028\u3000"),
         QStringLiteral("'' 200B, '' 202E, '' 2028, '' 3000")},
        {"lone surrogate", QString(QChar(0xDC00)), QStringLiteral("'' DC00")},
        {"five", QStringLiteral("абвгд"), QStringLiteral("'а' 0430, 'б' 0431, 'в' 0432, 'г' 0433, 'д' 0434")},
        {"more than five", QStringLiteral("абвгдеж\U0001F600"),
         QStringLiteral("'а' 0430, 'б' 0431, 'в' 0432, 'г' 0433, 'д' 0434 +3")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnmappableCharactersText(c.characters, entry), c.expected);
    }
}
