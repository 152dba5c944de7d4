// The main window's Copy from clipboard, Encrypt and Decrypt through the real
// engine library: what reaches the text box and the clipboard, and every
// message box they end in, with its text, title and icon.
#include "tests/core/models/MainWindowFixture.h"

#include "core/message/MessageRoutines.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

class MainWindowMessages : public MainWindowFixture {
protected:
    static std::u16string messageFor(std::u16string_view text) {
        const EncryptOutcome outcome = routines().EncryptMessage(text, kKey);
        EXPECT_TRUE(outcome.succeeded);
        return std::u16string(outcome.messageText.begin(), outcome.messageText.end());
    }
    void expectBox(std::size_t i, int textEntry, int titleEntry, DialogIcon icon) {
        ASSERT_LT(i, host.boxes.size());
        EXPECT_EQ(host.boxes[i].text, GetProgramText(textEntry));
        EXPECT_EQ(host.boxes[i].title, GetProgramText(titleEntry));
        EXPECT_EQ(host.boxes[i].icon, icon);
    }
    void decrypt() {
        if (model().cmdDecryptMessageClicked()) {
            EXPECT_TRUE(model().decrypting());
            EXPECT_FALSE(model().decryptionFinished(model().runDecryption()));
            model().decryptionShown();
        }
        EXPECT_FALSE(model().decrypting());
    }
};

// Each row first types "before", so a refused copy can be seen leaving the text box as it was.
TEST_F(MainWindowMessages, CopyFromClipboardTakesWhatFitsAndSaysWhatDoesNot) {
    struct Row {
        const char *name;
        std::u16string clipboard;
        bool copied;
        // Box counts are per row because the list of boxes is cleared at the start of each row.
        std::u16string_view message;  // empty: none
        DialogIcon icon;
    };
    // The limit appears as 40,960 in the expected texts. "one over" is 40,961 characters. "lines
    // over" is also 40,961: it has 40,959 'z' plus one LF, which is 40,960 characters, and the LF
    // counts twice.
    const Row rows[] = {
        {"empty", u"", false, u"The clipboard is empty.", DialogIcon::None},
        {"one", u"z", true, u"", DialogIcon::None},
        {"exactly the maximum", std::u16string(kMaxMessageSize, u'z'), true, u"", DialogIcon::None},
        {"one over", std::u16string(kMaxMessageSize + 1, u'z'), false,
         u"The clipboard text is too long: 40,961 bytes (41 KB)\r\n\r\nThe maximum is 40,960 bytes (40 KB).",
         DialogIcon::Information},
        // Each line break is two characters of the record.
        {"lines over", std::u16string(kMaxMessageSize - 1, u'z') + u"\n", false,
         u"The clipboard text is too long: 40,961 bytes (41 KB)\r\n\r\nThe maximum is 40,960 bytes (40 KB).",
         DialogIcon::Information},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        type(u"before");
        host.boxes.clear();
        clipboard.text = row.clipboard;
        model().cmdCopyFromClipboardClicked();
        // The box takes the clipboard's text only when the row expects a copy; otherwise "before"
        // must survive.
        EXPECT_EQ(model().text(), row.copied ? row.clipboard : u"before");
        if (row.message.empty()) {
            EXPECT_TRUE(host.boxes.empty());
            // Only the rows "one" and "exactly the maximum" reach this line, so the status is
            // either the singular for one character or the count 40,960.
            EXPECT_EQ(view().textboxStatus, u"Textbox has " + std::u16string(row.clipboard.size() == 1 ? u"1 character." : u"40,960 characters."));
            continue;
        }
        // A refusal shows exactly one box, always titled with the button's caption and offering
        // only Ok.
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.last(), (MessageBoxRequest{std::u16string(row.message), u"Copy from clipboard", row.icon,
                                                  DialogButtons::Ok}));
    }
    // A text box that takes less than it was given says so; one that took
    // all of it, or a text that came another way, says nothing.
    clipboard.text = u"0123456789";
    // The first click hands over "0123456789". textShown with that same text matches it and raises
    // nothing. After that match, the shorter textShown is no longer tied to the copy, so it stays
    // silent too.
    host.boxes.clear();
    model().cmdCopyFromClipboardClicked();
    model().textShown(u"0123456789");
    model().textShown(u"01234");
    EXPECT_TRUE(host.boxes.empty());
    // A fresh copy followed by a shorter textShown is the case that raises the exclamation box.
    model().cmdCopyFromClipboardClicked();
    model().textShown(u"01234");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.last(), (MessageBoxRequest{GetProgramText(entries::kTextboxTookLess), u"Copy from clipboard",
                                              DialogIcon::Exclamation, DialogButtons::Ok}));
    // The model keeps what the text box actually took, not what the clipboard held.
    EXPECT_EQ(model().text(), u"01234");

    // A read that fails raises a single error box carrying the read's own message, and the text
    // box keeps its last text.
    clipboard.failReads = true;
    host.boxes.clear();
    model().cmdCopyFromClipboardClicked();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.last().text, u"held by another program");
    EXPECT_EQ(host.last().title, GetProgramText(entries::kErrorTitle));
    EXPECT_EQ(model().text(), u"01234");
}

// Every refusal of the two buttons, with its entry, title and icon; a refused
// encryption leaves the clipboard alone, a refused decryption the text box.
TEST_F(MainWindowMessages, RefusalsOfEncryptAndDecrypt) {
    // Each row either types into an encrypt-mode box or puts text on the clipboard and decrypts,
    // then expects exactly one box.
    struct Row {
        const char *name;
        bool encrypt;
        bool withKey;
        std::u16string input;  // the text box, or the clipboard
        std::u16string expected;
        int titleEntry;
        DialogIcon icon;
    };
    // The text is 30 spaces plus 270 'x', which is 300 characters. The 299-character row is
    // refused as too short, so this row is past that check despite its leading spaces and fails
    // instead for having no message block.
    const std::u16string prose = std::u16string(30, u' ') + std::u16string(270, u'x');
    // Refusals about what the clipboard holds are titled with kMessageTitle. A missing key takes
    // the button's own title and its entry with '!' added, with no icon.
    const Row rows[] = {
        {"encrypt, empty", true, true, u"", GetProgramText(entries::kEmptyText), entries::kEncryptTitle,
         DialogIcon::Exclamation},
        {"encrypt, only spaces", true, true, u"    ", GetProgramText(entries::kEmptyText), entries::kEncryptTitle,
         DialogIcon::Exclamation},
        {"encrypt, no key", true, false, u"hello", GetProgramText(entries::kNoKey) + u'!', entries::kEncryptTitle,
         DialogIcon::None},
        {"decrypt, empty clipboard", false, true, u"", GetProgramText(entries::kClipboardEmpty),
         entries::kMessageTitle, DialogIcon::Exclamation},
        {"decrypt, 299 characters", false, true, std::u16string(299, u'A'),
         GetProgramText(entries::kClipboardTooShort), entries::kMessageTitle, DialogIcon::Exclamation},
        {"decrypt, no key", false, false, std::u16string(300, u'A'), GetProgramText(entries::kNoKey) + u'!',
         entries::kDecryptTitle, DialogIcon::None},
        {"decrypt, prose", false, true, prose, GetProgramText(entries::kNoMessageBlock), entries::kMessageTitle,
         DialogIcon::Exclamation},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // restart gives each row a fresh model, so a refusal cannot follow from an earlier row's
        // state.
        restart();
        setKey(row.withKey ? kKey : u"");
        // For encrypt rows "untouched" acts as a sentinel that a refused encryption must not
        // overwrite. For decrypt rows the clipboard is the input itself.
        clipboard.text = row.encrypt ? u"untouched" : row.input;
        if (row.encrypt) {
            type(row.input);
            model().cmdEncryptMessageClicked();
        } else {
            // Decrypt mode is chosen first, because decrypt() presses Decrypt as the window would.
            model().optDecryptClicked();
            decrypt();
        }
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.last(), (MessageBoxRequest{row.expected, GetProgramText(row.titleEntry), row.icon,
                                                  DialogButtons::Ok}));
        // The refused action must leave its output where it was: the clipboard for Encrypt, the
        // empty text box for Decrypt.
        if (row.encrypt)
            EXPECT_EQ(clipboard.text, u"untouched");
        else
            EXPECT_EQ(model().text(), u"");
    }
}

TEST_F(MainWindowMessages, EncryptPutsTheMessageOnTheClipboardAndSaysHowLargeItIs) {
    setKey(kKey);
    // Leading and trailing spaces go, while the inner tab stays.
    type(u"  Hi there\tfriend  ");
    model().cmdEncryptMessageClicked();
    // Encrypt also writes the trimmed text back into the text box.
    EXPECT_EQ(model().text(), u"Hi there\tfriend");
    const std::u16string message = clipboard.text;
    // The clipboard must hold exactly what the engine makes of the trimmed text with the same key.
    EXPECT_EQ(message, messageFor(u"Hi there\tfriend"));
    // A successful encryption shows two boxes in order: the done box, then the size box.
    ASSERT_EQ(host.boxes.size(), 2u);
    expectBox(0, entries::kEncrypted, entries::kEncryptTitle, DialogIcon::None);
    EXPECT_EQ(host.boxes[1].title, GetProgramText(entries::kMessageSizeTitle));
    // The size box must name the clipboard message's length, formatted by FormatInteger with
    // default options, in " (N bytes) ".
    const std::u16string size = u" (" + FormatInteger(static_cast<std::int64_t>(message.size()), {}) + u" bytes) ";
    EXPECT_NE(host.boxes[1].text.find(size), std::u16string::npos);
    EXPECT_EQ(view().clipboardStatus,
              u"Clipboard has " + FormatInteger(static_cast<std::int64_t>(message.size()), {}) + u" bytes.");

    // The text box's line breaks reach the record as CR LF.
    host.boxes.clear();
    // "one\ntwo" has to encrypt as "one\r\ntwo", since the record holds each line break as CR LF.
    type(u"one\ntwo");
    model().cmdEncryptMessageClicked();
    EXPECT_EQ(clipboard.text, messageFor(u"one\r\ntwo"));

    host.boxes.clear();
    // With writes failing there are again two boxes after clearing the list. The second box
    // reports the write, with the failure's text after a CR LF.
    clipboard.failWrites = true;
    model().cmdEncryptMessageClicked();
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.last().title, GetProgramText(entries::kClipboardWriteTitle));
    EXPECT_EQ(host.last().icon, DialogIcon::Exclamation);
    EXPECT_TRUE(host.last().text.ends_with(u"\r\nrefused"));
}

TEST_F(MainWindowMessages, EncryptAsksBeforeCharactersBecomeQuestionMarks) {
    setKey(kKey);
    // ü and ß survive the conversion, but the two characters written as escapes do not; they
    // become the two question marks checked at the end.
    type(u"Grüße aus \u6771\u4eac");
    clipboard.text = u"untouched";
    // answers is consumed in order by the questions the host is asked; No must cancel before
    // anything reaches the clipboard.
    host.answers = {DialogAnswer::No};
    model().cmdEncryptMessageClicked();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(host.last().text.starts_with(u"2 characters")) << ToUtf8(host.last().text);
    // The question offers Yes and No, not Ok.
    EXPECT_EQ(host.last().buttons, DialogButtons::YesNo);
    EXPECT_EQ(host.last().title, GetProgramText(entries::kEncryptTitle));
    EXPECT_EQ(clipboard.text, u"untouched");

    host.answers = {DialogAnswer::Yes};
    model().cmdEncryptMessageClicked();
    // Four boxes in total: the first question, the same question again, and the two boxes of a
    // successful encryption.
    EXPECT_EQ(host.boxes.size(), 4u);
    EXPECT_EQ(routines().DecryptMessage(clipboard.text, kKey).text, u"Grüße aus ??");
}

// A mail with prose around the message decrypts; another key leaves the
// text box as it was, with the failure's box.
TEST_F(MainWindowMessages, DecryptAMailAndKeepTheTextOnAWrongKey) {
    // The message sits between greeting and signature lines joined by CR LF, as a mail body would
    // carry it.
    clipboard.text = u"Hello,\r\n\r\nhere it is:\r\n\r\n" + messageFor(u"Line 1\r\nLine 2") + u"\r\n\r\nRegards\r\n";
    model().optDecryptClicked();
    // A wrong key is set before the first run, so the first failure happens with the text box
    // still empty.
    setKey(kOtherKey);
    decrypt();
    ASSERT_EQ(host.boxes.size(), 1u);
    expectBox(0, entries::kDecipherFailed, entries::kErrorTitle, DialogIcon::Exclamation);
    // A failed decryption writes nothing, so the box stays empty.
    EXPECT_EQ(model().text(), u"");

    setKey(kKey);
    decrypt();
    ASSERT_EQ(host.boxes.size(), 2u);
    expectBox(1, entries::kDecrypted, entries::kDecryptTitle, DialogIcon::None);
    EXPECT_EQ(model().text(), u"Line 1\r\nLine 2");
    EXPECT_EQ(view().textboxStatus, u"Textbox has 14 characters.");

    setKey(kOtherKey);
    // A wrong key after a success keeps the earlier decrypted text rather than clearing it.
    decrypt();
    expectBox(2, entries::kDecipherFailed, entries::kErrorTitle, DialogIcon::Exclamation);
    EXPECT_EQ(model().text(), u"Line 1\r\nLine 2");

    // A clipboard that cannot be read is said, and nothing runs.
    clipboard.failReads = true;
    setKey(kKey);
    decrypt();
    // The read error is the only box added, so no decryption box follows it.
    ASSERT_EQ(host.boxes.size(), 4u);
    EXPECT_EQ(host.last().text, u"held by another program");
    EXPECT_EQ(host.last().title, GetProgramText(entries::kErrorTitle));
}

TEST_F(MainWindowMessages, AQuotedMessageSaysItWasRecoveredInTheSameBox) {
    std::u16string quoted = u"On Monday you wrote:\r\n";
    const std::u16string message = messageFor(u"quote");
    // Each CR LF-terminated line of the message is copied with "> " in front, as a mail reply
    // quotes it. start then moves past the two characters of that CR LF.
    for (std::size_t start = 0; start < message.size();) {
        const std::size_t end = message.find(u"\r\n", start);
        quoted += u"> " + message.substr(start, end - start) + u"\r\n";
        start = end + 2;
    }
    clipboard.text = quoted;
    model().optDecryptClicked();
    setKey(kKey);
    decrypt();
    EXPECT_EQ(model().text(), u"quote");
    ASSERT_EQ(host.boxes.size(), 1u);
    // A tolerant recovery is reported inside the decrypted box, after a blank line, not in a
    // second box.
    EXPECT_EQ(host.last().text, GetProgramText(entries::kDecrypted) + u"\r\n\r\n" +
                                    GetProgramText(entries::kRecoveredTolerantly));
    EXPECT_EQ(host.last().title, GetProgramText(entries::kDecryptTitle));
}

// German writes the unit of the limit with a capital B, and its digits as
// German does whatever the locale.
TEST_F(MainWindowMessages, TheOverSizeMessageFollowsTheLanguage) {
    const std::u16string big = pathOf(u"big.txt");
    // The UTF-16 path goes through UTF-8 into a u8string, so std::filesystem reads it as UTF-8
    // whatever the narrow encoding is.
    const std::string utf8 = ToUtf8(big);
    // 40,961 bytes is one more than the limit the box quotes.
    std::ofstream(std::filesystem::path(std::u8string(utf8.begin(), utf8.end())), std::ios::binary)
        << std::string(40961, 'x');
    model().languageChosen(kLanguageGerman);
    model().filesDropped(std::vector{big});
    EXPECT_EQ(host.last().title, GetProgramText(entries::kTooLargeTitle));
    // German uses '.' to group thousands and "Bytes" for the unit.
    EXPECT_NE(host.last().text.find(u"40.960 Bytes (40 KB)."), std::u16string::npos) << ToUtf8(host.last().text);
}

// The box comes in the language the person saved, which start-up reads
// before it tries the library.
TEST_F(MainWindowMessages, AnEngineLibraryThatCannotBeUsedEndsTheStartWithItsReason) {
    const struct {
        int language;
        std::u16string_view title;
    } cases[] = {{kLanguageEnglish, u"Encryption library unusable"},
                 {kLanguageGerman, u"Verschl\u00fcsselungsbibliothek unbrauchbar"}};
    for (const auto &c : cases) {
        // languageChosen stores the choice in the settings that the new model below reads at
        // start-up.
        model().languageChosen(c.language);
        // Resetting the current language to English means a German title can only come from the
        // saved setting.
        SetCurrentLanguage(kLanguageEnglish);
        host.boxes.clear();
        // The path names no library, so loading must fail.
        MessageRoutines unusable(pathOf(u"no-such-library"));
        // This is a separate model around the failing routines; the fixture's own model stays as
        // it was.
        MainWindowModel broken(unusable, clipboard, host);
        RecordingShell shell(settings());
        EXPECT_FALSE(broken.startup(shell));
        // No shell step was recorded, so start-up stopped before it showed anything.
        EXPECT_TRUE(shell.steps.empty()) << "the window was shown";
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.last().icon, DialogIcon::Critical);
        EXPECT_EQ(host.last().title, c.title);
        EXPECT_TRUE(host.last().text.starts_with(GetProgramText(entries::kEngineNotLoaded)));
        EXPECT_TRUE(host.last().text.ends_with(GetProgramText(entries::kApplicationWillClose)));
        // The box names the library path, so the person can see which file could not be used.
        EXPECT_NE(host.last().text.find(u"no-such-library"), std::u16string::npos);
    }
}

}  // namespace
