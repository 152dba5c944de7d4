/*
 * Checks the texts the program shows for counts, sizes and failures: numbers written in the
 * current language's way, main-window messages, where an over-long text box is cut, and the lines
 * the command line prints for failed encryption and decryption. Once per suite the fixture writes
 * a table of numbered entries, with an English and a German column, to a temporary folder and
 * loads it as the program's texts, so every expected string here comes from that table. Each test
 * chooses a language with SetCurrentLanguage, and TearDown sets English back so no test inherits
 * another's language.
 */
#include "core/message/StatusText.h"

#include "core/text/Entries.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"
#include "tests/core/platform/TemporaryFolder.h"

#include <fstream>

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

// A default NumberFormat; the cases expect it to group thousands with ",", as in 32,000.
const NumberFormat kEnglish;
// A German format: "." groups thousands, as 1.234 shows, with Bytes and KB as the unit words.
const NumberFormat kGerman{u".", u"-", U'0', 3, 3, 1, u"de", u"Bytes", u"KB"};

// A table of the test's own with the entries these texts use, loaded as the
// program's texts.
class StatusText : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const TemporaryFolder folder;
        const std::filesystem::path file = folder / "tsn_e.dat";
        // Each line is number, TAB, English, TAB, German; %1 and %2 mark where values go, and the
        // entries from 4400 on hold each language's separator and unit words.
        std::ofstream(file, std::ios::binary) << "11\tTextbox has 1 character.\tTextfeld enthält 1 Zeichen.\n"
                                                 "12\tTextbox has 2 characters.\tTextfeld enthält 2 Zeichen.\n"
                                                 "26\tOne byte.\tEin Byte.\n"
                                                 "27\tClipboard has 2 bytes.\tZwischenablage enthält 2 Bytes.\n"
                                                 "41\tNo memory.\tKein Speicher.\n"
                                                 "213\tEmpty.\tLeer.\n"
                                                 "407\tThe maximum is\tDas Maximum ist\n"
                                                 "409\tToo long\tZu lang\n"
                                                 "600\tUnavailable.\tNicht verfügbar.\n"
                                                 "601\t%1 become ?: %2.\t%1 werden ?: %2.\n"
                                                 "603\tThe file %1 could not be saved: %2\tDatei %1: %2\n"
                                                 "605\tThe file %1 is incomplete.\tDatei %1 unvollständig.\n"
                                                 "4301\t'%1' %2\t'%1' %2\n"
                                                 "52\tDecryption\tEntschlüsselung\n"
                                                 "88\tClipboard too short.\tZu kurz.\n"
                                                 "120\tTextbox empty.\tLeer.\n"
                                                 "152\tNo message on the clipboard.\tKeine Nachricht.\n"
                                                 "160\tRecord error:\tFehler:\n"
                                                 "382\tNo key\tKein Schlüssel\n"
                                                 "514\tQuoted.\tZitiert.\n"
                                                 "527\tCompare the checksums.\tPrüfsummen vergleichen.\n"
                                                 "561\tFound, not for this key.\tGefunden, nicht für diesen Schlüssel.\n"
                                                 "528\tText read, files damaged.\tText gelesen.\n"
                                                 "704\tNothing to encrypt.\tNichts.\n"
                                                 "705\tThe text has %1; at most %2.\tDer Text hat %1; höchstens %2.\n"
                                                 "706\tNothing to decrypt.\tNichts.\n"
                                                 "707\tInput too short.\tZu kurz.\n"
                                                 "708\tNo message in %1.\tKeine Nachricht in %1.\n"
                                                 "709\tNot decrypted (code %1).\tNicht entschlüsselt (%1).\n"
                                                 "740\t%1 is over %2.\t%1 ist über %2.\n"
                                                 "4400\tEN\tDE\n"
                                                 "4401\t,\t.\n"
                                                 "4402\tbytes\tBytes\n"
                                                 "4403\tKB\tKB\n"
                                                 "4405\tMB\tMB\n";
        ASSERT_TRUE(LoadProgramTextFile(FromUtf8(file.string())).loaded());
    }
    void TearDown() override { SetCurrentLanguage(kLanguageEnglish); }
};

TEST_F(StatusText, CountsReplaceTheDigitTwo) {
    struct Case {
        int language;
        std::int64_t n;
        const NumberFormat &format;
        std::u16string_view textbox;
        std::u16string_view clipboard;
    };
    // Entries 12 and 27 hold a sample count "2", which the formatted count replaces: 32000 gives
    // "Textbox has 32,000 characters." A count of 1 takes entries 11 and 26 instead, and 0 takes
    // 12 for the text box but 213 ("Empty.") for the clipboard.
    const Case cases[] = {
        {kLanguageEnglish, 0, kEnglish, u"Textbox has 0 characters.", u"Empty."},
        {kLanguageEnglish, 1, kEnglish, u"Textbox has 1 character.", u"One byte."},
        {kLanguageEnglish, 2, kEnglish, u"Textbox has 2 characters.", u"Clipboard has 2 bytes."},
        {kLanguageEnglish, 32000, kEnglish, u"Textbox has 32,000 characters.", u"Clipboard has 32,000 bytes."},
        {kLanguageGerman, 1234, kGerman, u"Textfeld enthält 1.234 Zeichen.", u"Zwischenablage enthält 1.234 Bytes."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        SetCurrentLanguage(c.language);
        EXPECT_EQ(TextboxStatusText(c.n, c.format), c.textbox);
        EXPECT_EQ(ClipboardStatusText(c.n, c.format), c.clipboard);
    }
}

// A locale's digits serve only its own language: a German window writes
// German numbers under an English or C locale, and an English one English
// numbers under a German locale; a locale of the window's language keeps its
// own grouping (Swiss German's apostrophe).
TEST_F(StatusText, NumbersAreWrittenAsTheLanguageWritesThem) {
    // Groups with a right single quotation mark; its language is "de", so a German window keeps
    // this grouping.
    const NumberFormat swiss{u"\u2019", u"-", U'0', 3, 3, 1, u"de", u"Bytes", u"KB"};
    // A locale with no language name: a German window does not take its "," and writes "2.048
    // Bytes".
    const NumberFormat cLocale{u",", u"-", U'0', 3, 3, 1, u"", u"bytes", u"KB"};
    struct Case {
        const char *name;
        int language;
        const NumberFormat &locale;
        std::u16string_view clipboard;
        std::u16string_view size;
    };
    const Case cases[] = {
        {"German window, English locale", kLanguageGerman, kEnglish, u"Zwischenablage enthält 2.048 Bytes.",
         u"2.048 Bytes (2 KB)"},
        {"German window, C locale", kLanguageGerman, cLocale, u"Zwischenablage enthält 2.048 Bytes.",
         u"2.048 Bytes (2 KB)"},
        {"German window, Swiss locale", kLanguageGerman, swiss, u"Zwischenablage enthält 2\u2019048 Bytes.",
         u"2\u2019048 Bytes (2 KB)"},
        {"English window, German locale", kLanguageEnglish, kGerman, u"Clipboard has 2,048 bytes.",
         u"2,048 bytes (2 KB)"},
        {"English window, English locale", kLanguageEnglish, kEnglish, u"Clipboard has 2,048 bytes.",
         u"2,048 bytes (2 KB)"},
    };
    for (const Case &c : cases) {
        SetCurrentLanguage(c.language);
        // The cases show the locale's grouping kept only when its language matches the window's;
        // otherwise the window language's own separator is used.
        const NumberFormat format = ProgramNumberFormat(c.locale);
        EXPECT_EQ(ClipboardStatusText(2048, format), c.clipboard) << c.name;
        // 2048 bytes make 2 KB at 1024 bytes per KB, shown after the grouped byte count.
        EXPECT_EQ(FormatSizeText(2048, format), c.size) << c.name;
    }
}

TEST_F(StatusText, MessagesOfTheMainWindow) {
    // Entries 409 and 407 joined by a blank line; 50000 bytes is 48.8 KB, written as 49, and 40960
    // is exactly 40 KB.
    EXPECT_EQ(ClipboardTooLongText(50000, 40960, kEnglish),
              u"Too long: 50,000 bytes (49 KB)\r\n\r\nThe maximum is 40,960 bytes (40 KB).");
    // A file name holding a marker stays as it is.
    EXPECT_EQ(FileNotSavedText(u"/tmp/a%2b", u"Disk full", false), u"The file /tmp/a%2b could not be saved: Disk full");
    // A true flag adds entry 605 on a new line with the same name; in the case above, the "%2"
    // inside the file name is not filled, so only the entry's own markers are replaced.
    EXPECT_EQ(FileNotSavedText(u"/tmp/x", u"Disk full", true),
              u"The file /tmp/x could not be saved: Disk full\r\nThe file /tmp/x is incomplete.");
    // The first argument chooses entry 41 over the system's text; an empty system text falls back
    // to entry 600.
    EXPECT_EQ(ClipboardErrorText(true, u"busy"), u"No memory.");
    EXPECT_EQ(ClipboardErrorText(false, u"busy"), u"busy");
    EXPECT_EQ(ClipboardErrorText(false, u""), u"Unavailable.");
    // 1200 fills %1 as "1,200"; %2 lists each character through entry 4301 with its code point in
    // hex, so U+2605 shows as '★' 2605 and the invisible zero-width space as '' 200B.
    EXPECT_EQ(ConfirmUnmappableText(1200, u"★\u200B", kEnglish), u"1,200 become ?: '★' 2605, '' 200B.");
}

// Where the text box limit cuts: one character too many is the one just
// typed, in front of the caret; more was pasted and the beginning is kept.
// Line breaks count twice, and a surrogate pair or CR LF is never split.
TEST_F(StatusText, CutToLimit) {
    struct Case {
        const char *what;
        std::u16string text;
        std::ptrdiff_t caret;
        std::ptrdiff_t maxSize;
        TextLimitCut expected;
    };
    // Worked: "abXcd" with caret 3 and limit 4 is one over, so one unit is cut at 2, the character
    // before the caret. "ab\ncdef" with limit 3 keeps "ab" (2), since the line break would bring
    // it to 4, and cuts the 5 units from 2 on. "abc\U0001F600ef" keeps a, b, c and the pair (4)
    // and cuts "ef".
    const Case cases[] = {
        {"within the limit", u"abcd", 4, 4, {false, 0, 0}},
        {"typed in the middle", u"abXcd", 3, 4, {true, 2, 1}},
        {"typed at the start", u"Xabcd", 0, 4, {true, 0, 1}},
        {"caret beyond the end", u"abcdX", 99, 4, {true, 4, 1}},
        {"typed surrogate pair", u"ab\U0001F600cd", 4, 4, {true, 2, 2}},
        {"typed line break", u"ab\ncd", 3, 5, {true, 2, 1}},
        {"typed CR LF", u"ab\r\ncd", 4, 5, {true, 2, 2}},
        {"pasted: the beginning stays", u"abcdefgh", 8, 4, {true, 4, 4}},
        {"pasted: a pair counts once", u"abc\U0001F600ef", 7, 4, {true, 5, 2}},
        {"pasted: a line break counts twice", u"ab\ncdef", 7, 3, {true, 2, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TextLimitCut cut = CutToLimit(c.text, c.caret, c.maxSize);
        EXPECT_EQ(cut.needed, c.expected.needed);
        EXPECT_EQ(cut.position, c.expected.position);
        EXPECT_EQ(cut.count, c.expected.count);
    }
}

// The command line tells a failure in a terminal user's words where the
// input was a file, and in the windows' words where they fit.
TEST_F(StatusText, TerminalLinesOfFailures) {
    using Lines = std::vector<TerminalLine>;
    // The empty-text notice names entry 120, but the terminal prints entry 704; the too-long line
    // fills entry 705 with the text's length 41234 and the maximum 40960.
    EXPECT_EQ(EncryptFailureLines(OutcomeReason::EmptyText, {120, 147}, 0, kEnglish), (Lines{{false, u"Nothing to encrypt."}}));
    EXPECT_EQ(EncryptFailureLines(OutcomeReason::TextTooLong, TooLargeNotice(342), 41234, kEnglish),
              (Lines{{false, u"The text has 41,234; at most 40,960."}}));
    EXPECT_EQ(EncryptFailureLines(OutcomeReason::NoKey, NoKeyNotice(true), 5, kEnglish), (Lines{{false, u"No key!"}}));

    // Entry 152 is the clipboard wording; with a file the terminal uses entry 708 with the file's
    // name instead.
    const MessageNotice noBlock{152, 51};
    struct Case {
        const char *what;
        DecryptFailure failure;
        bool fromClipboard;
        bool noTolerant;
        Lines lines;
    };
    // Lines marked true follow the first as a hint. Input from a file takes the terminal's own
    // entries (706, 707, 740, 708) where the clipboard keeps the notice's entry; a quoted message
    // adds 527, or 514 when no tolerant search was made; a damaged record adds 528 when its text
    // was read, else 527; a wrong key prints the engine code through entry 709.
    const Case cases[] = {
        {"empty input", {OutcomeReason::ClipboardEmpty, {213, 51}, false, 0, false}, false, false, {{false, u"Nothing to decrypt."}}},
        {"empty clipboard", {OutcomeReason::ClipboardEmpty, {213, 51}, false, 0, false}, true, false, {{false, u"Empty."}}},
        {"short input", {OutcomeReason::ClipboardTooShort, {88, 51}, false, 0, false}, false, false, {{false, u"Input too short."}}},
        {"short clipboard", {OutcomeReason::ClipboardTooShort, {88, 51}, false, 0, false}, true, false, {{false, u"Clipboard too short."}}},
        {"input over the bound", {OutcomeReason::ClipboardTooLong, {409, 58}, false, 0, false}, false, false,
         {{false, u"mail.txt is over 128 MB."}}},
        {"clipboard over the bound", {OutcomeReason::ClipboardTooLong, {409, 58}, false, 0, false}, true, false,
         {{false, u"Too long"}}},
        {"no block", {OutcomeReason::NoBlock, noBlock, false, 0, false}, false, false, {{false, u"No message in mail.txt."}}},
        {"no block on the clipboard", {OutcomeReason::NoBlock, noBlock, false, 0, false}, true, false,
         {{false, u"No message on the clipboard."}}},
        {"quoted, tolerant search tried", {OutcomeReason::NoBlock, noBlock, true, 0, false}, false, false,
         {{false, u"No message in mail.txt."}, {true, u"Compare the checksums."}}},
        {"quoted, no tolerant search", {OutcomeReason::NoBlock, noBlock, true, 0, false}, false, true,
         {{false, u"No message in mail.txt."}, {true, u"Quoted."}}},
        {"wrong key", {OutcomeReason::WrongKeyOrDamage, {158, 13}, false, -9, false}, false, false,
         {{false, u"Not decrypted (code -9)."}, {true, u"Compare the checksums."}}},
        {"found, but not for this key", {OutcomeReason::FoundNotDecrypted, {561, 13}, false, 0, false}, false, false,
         {{false, u"Found, not for this key."}, {true, u"Compare the checksums."}}},
        {"record damaged after the text", {OutcomeReason::RecordDamaged, {160, 13, NoticeIcon::Exclamation, NoticeForm::WithNumber, 12}, false, 0, true},
         false, false, {{false, u"Record error: 12"}, {true, u"Text read, files damaged."}}},
        {"record damaged", {OutcomeReason::RecordDamaged, {160, 13, NoticeIcon::Exclamation, NoticeForm::WithNumber, -1}, false, 0, false},
         false, false, {{false, u"Record error: -1"}, {true, u"Compare the checksums."}}},
        {"no key", {OutcomeReason::NoKey, NoKeyNotice(false), false, 0, false}, false, false, {{false, u"No key!"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The name "mail.txt" fills %1 in entries 708 and 740.
        EXPECT_EQ(DecryptFailureLines(c.failure, c.fromClipboard, u"mail.txt", c.noTolerant, kEnglish), c.lines);
    }
}

}  // namespace
