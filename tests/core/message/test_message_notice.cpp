/*
 * Checks, case by case from a table, the fields each MessageNotice factory fills in: the text and
 * title entries, the icon, the form and the number. For an unusable engine library it also checks
 * the detail entry and the values that fill it. The no-key notice picks its title by whether it
 * was encrypting. The too-large notice takes kMaxMessageSize unless it is given its own limit. In
 * every engine-library case the lead, title, critical icon and closing form stay the same, and
 * only the detail changes.
 */
#include "core/message/MessageNotice.h"

#include "core/text/Entries.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

// Every constructor names its entry, title, icon and form; what the form
// appends is NoticeText's to check.
TEST(MessageNotice, ConstructorsNameTheirBox) {
    struct Case {
        const char *what;
        MessageNotice notice;
        int text;
        int title;
        NoticeIcon icon;
        NoticeForm form;
        // The message-size and clipboard-write notices carry their byte count here, and notices
        // with nothing to count keep 0.
        std::int64_t number;
    };
    const Case cases[] = {
        {"no key, encrypting", NoKeyNotice(true), entries::kNoKey, entries::kEncryptTitle, NoticeIcon::None,
         NoticeForm::Exclaimed, 0},
        {"no key, decrypting", NoKeyNotice(false), entries::kNoKey, entries::kDecryptTitle, NoticeIcon::None,
         NoticeForm::Exclaimed, 0},
        {"too large", TooLargeNotice(entries::kTextTooLarge), entries::kTextTooLarge, entries::kTooLargeTitle,
         NoticeIcon::Exclamation, NoticeForm::OverSize, kMaxMessageSize},
        {"too large, own limit", TooLargeNotice(entries::kClipboardTooLong, 99), entries::kClipboardTooLong,
         entries::kTooLargeTitle, NoticeIcon::Exclamation, NoticeForm::OverSize, 99},
        {"storage", StorageUnavailableNotice(), entries::kStorageUnavailable, entries::kStorageTitle,
         NoticeIcon::Critical, NoticeForm::Plain, 0},
        {"message size", MessageSizeNotice(1234), entries::kMessageSizeLead, entries::kMessageSizeTitle,
         NoticeIcon::None, NoticeForm::MessageSize, 1234},
        {"clipboard write", ClipboardWriteFailedNotice(77, u"busy"), entries::kMessageSizeLead,
         entries::kClipboardWriteTitle, NoticeIcon::Exclamation, NoticeForm::ClipboardWrite, 77},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.notice.textEntry, c.text);
        EXPECT_EQ(c.notice.titleEntry, c.title);
        EXPECT_EQ(c.notice.icon, c.icon);
        EXPECT_EQ(c.notice.form, c.form);
        EXPECT_EQ(c.notice.number, c.number);
        // Every notice a factory builds counts as non-empty. Only the default-constructed one,
        // checked at the end, is empty.
        EXPECT_FALSE(c.notice.isEmpty());
    }
    EXPECT_EQ(ClipboardWriteFailedNotice(1, u"Device busy").detail, u"Device busy");
    EXPECT_TRUE(MessageNotice{}.isEmpty());
}

// A library that cannot be used names the file and what is wrong with it:
// the system's reason first, else the exports it lacks.
TEST(MessageNotice, UnusableEngineLibraryNamesFileAndFault) {
    // When the missing exports are what gets named, they are joined with a comma and a space,
    // giving "alb, oi".
    const std::vector<std::u16string> missing{u"alb", u"oi"};
    struct Case {
        const char *what;
        MessageNotice notice;
        int detailEntry;
        std::vector<std::u16string> values;
    };
    // The first case gives both a reason and missing exports, yet only the reason reaches the
    // values. With neither, the detail entry is 0 and no values are kept.
    const Case cases[] = {
        {"cannot be loaded", EngineUnusableNotice(u"/opt/t/libtsn.so", u"file too short", missing),
         entries::kEngineCannotLoad, {u"/opt/t/libtsn.so", u"file too short"}},
        {"lacks exports", EngineUnusableNotice(u"C:\\t\\tsn.dll", u"", missing), entries::kEngineLacksExports,
         {u"C:\\t\\tsn.dll", u"alb, oi"}},
        {"nothing known", EngineUnusableNotice(u"tsn.dll", u"", {}), 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.notice.textEntry, entries::kEngineNotLoaded);
        EXPECT_EQ(c.notice.titleEntry, entries::kEngineUnusableTitle);
        EXPECT_EQ(c.notice.icon, NoticeIcon::Critical);
        EXPECT_EQ(c.notice.form, NoticeForm::Closing);
        EXPECT_EQ(c.notice.detailEntry, c.detailEntry);
        EXPECT_EQ(c.notice.detailValues, c.values);
    }
}

}  // namespace
