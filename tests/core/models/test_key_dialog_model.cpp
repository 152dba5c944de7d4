// The key dialog's model with the shipped text table: what it shows and
// offers for each key in the field, what it refuses at the keyboard, and what
// its caller reads afterwards.
#include "core/models/KeyDialogModel.h"

#include "core/platform/ProgramTextSetup.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"

#include <gtest/gtest.h>

#include <string>

using namespace tessaline;

namespace {

// Turns a UTF-8 literal into UTF-16, so expected texts with non-ASCII letters can be written as
// they read.
std::u16string u(const char *utf8) { return FromUtf8(utf8); }

// Fifteen letters, one short of the 16-character minimum in the prompt; k16 just below reaches it.
const std::u16string k15 = u"abcdefghijklmno";
const std::u16string k16 = u"abcdefghijklmnop";
// The checksum of ABCDEFGHIJKLMNOP, folded by hand from its MD5 digest
// 19fc8eff82037f1fc0d8ea1d32b5e339 (computed outside this code base).
constexpr int kK16Checksum = 6304;

// The text table is loaded once per suite; the language is set to English before and after each
// test, so a language set in one test never reaches another.
class KeyDialogModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadProgramText().loaded()); }
    void SetUp() override { SetCurrentLanguage(kLanguageEnglish); }
    void TearDown() override { SetCurrentLanguage(kLanguageEnglish); }

    // As the caller opens the dialog: the field emptied, then shown.
    void open(KeyLengthLimits limits = {}) {
        // The field is emptied before activate, so nothing typed during the last use shows in the
        // new one.
        m_model.typed(u"");
        m_model.activate(limits);
    }

    // A single model serves every opening in a test, as the caller reuses one dialog; that is why
    // the concealing setting can outlast a use.
    KeyDialogModel m_model;
};

TEST_F(KeyDialogModelTest, OpeningOffersOnlyCancelAndFocusesTheField) {
    // A key is accepted before the dialog is opened, to leave a result that the opening must
    // clear.
    m_model.typed(k16);
    ASSERT_TRUE(m_model.yes().accepted);
    ASSERT_TRUE(m_model.useThisKey());

    open();
    const KeyDialogView &v = m_model.view();
    EXPECT_FALSE(m_model.useThisKey()) << "a result of the last use must not survive the next opening";
    EXPECT_EQ(v.countOrChecksum, u"0 characters");
    EXPECT_FALSE(v.offered);
    EXPECT_TRUE(v.cancelVisible);
    EXPECT_TRUE(v.concealVisible);
    // An empty field is refused as too short but gets no refusal text; in the table below, only
    // unmappable and overlong keys have one.
    EXPECT_EQ(v.refusal, KeyRefusalReason::TooShort);
    EXPECT_EQ(v.refusalText, u"");
    EXPECT_EQ(v.focus, KeyDialogFocus::KeyField);
    // 64 is the maximum when the caller gives default limits.
    EXPECT_EQ(v.maxLength, 64);
    EXPECT_EQ(v.title, u"Enter the encryption key (not saved)");
    EXPECT_EQ(v.prompt, u"Enter the encryption key (16-64 characters, spaces ignored, case not significant):");
    EXPECT_EQ(v.keyFieldName, u"Enter the encryption key");
    EXPECT_EQ(v.question, u"Use this key?");
    EXPECT_EQ(v.yesCaption, u"&Yes");
    EXPECT_EQ(v.noCaption, u"&No");
    EXPECT_EQ(v.cancelCaption, u"&Cancel");
    EXPECT_EQ(v.concealCaption, u"C&onceal characters typed");
}

// What the dialog shows and offers for the field's text; offered exactly when
// nothing refuses the key.
TEST_F(KeyDialogModelTest, KeyStates) {
    struct Row {
        const char *name;
        std::u16string field;
        std::u16string label;
        KeyRefusalReason refusal;
        std::u16string refusalText;
    };
    // The checksum label for k16, built from the constant above.
    const std::u16string checksum = u"Checksum: " + FromAscii(std::to_string(kK16Checksum));
    const std::u16string unmappable = u"The key contains characters that a key cannot hold: ";
    // Examples: 49 spaces plus 15 letters fill all 64 places yet count 15, so too short; the emoji
    // is a surrogate pair but counts once, so 15 + 1 = 16; in the last refused name, a character
    // that appears twice is listed once, in order of first appearance, separated by a space; 65
    // k's exceed 64 and are too long.
    const Row rows[] = {
        {"empty", u"", u"0 characters", KeyRefusalReason::TooShort, u""},
        {"one character", u"a", u"1 character", KeyRefusalReason::TooShort, u""},
        {"one among spaces", u"  a  ", u"1 character", KeyRefusalReason::TooShort, u""},
        {"15 significant", k15, u"15 characters", KeyRefusalReason::TooShort, u""},
        {"spaces do not count", u"a b c d e f g h i j k l m n o", u"15 characters", KeyRefusalReason::TooShort, u""},
        {"16 significant", k16, checksum, KeyRefusalReason::None, u""},
        {"case and spacing give the same checksum", u" ABCD efgh\tIJKL mnop", checksum, KeyRefusalReason::None,
         u""},
        {"64 characters, most of them spaces", std::u16string(49, u' ') + k15, u"15 characters",
         KeyRefusalReason::TooShort, u""},
        {"what cannot be typed may be pasted", u"<key>&\u00AB" + k16 + u"\u00BB",
         u"Checksum: " + FromAscii(std::to_string(KeyChecksum(u"<KEY>&\u00ABABCDEFGHIJKLMNOP\u00BB"))),
         KeyRefusalReason::None, u""},
        {"a character the engine cannot receive", k16 + u"\u0416", u"17 characters", KeyRefusalReason::Unmappable,
         unmappable + u"\u0416"},
        {"an invisible one is named by its code", k16 + u"\u200B", u"17 characters", KeyRefusalReason::Unmappable,
         unmappable + u"U+200B"},
        {"a lone combining mark is named by its code", k16 + u"\u0301", u"17 characters",
         KeyRefusalReason::Unmappable, unmappable + u"U+0301"},
        {"beyond 16 bits, counted once", k15 + u"\U0001F511", u"16 characters", KeyRefusalReason::Unmappable,
         unmappable + u"\U0001F511"},
        {"each named once, in order", u"\u0416a\u03BBb\u0416", u"5 characters", KeyRefusalReason::Unmappable,
         unmappable + u"\u0416 \u03BB"},
        {"more than the field takes", std::u16string(65, u'k'), u"65 characters", KeyRefusalReason::TooLong,
         u"The key is longer than 64 characters."},
        {"accented letters are fine", u("Grüße aus Köln, Müller"),
         u"Checksum: " + FromAscii(std::to_string(KeyChecksum(u("GRÜßEAUSKÖLN,MÜLLER")))), KeyRefusalReason::None,
         u""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        open();
        m_model.typed(row.field);
        const KeyDialogView &v = m_model.view();
        // Offered follows from the refusal alone, so the table needs no column for it; Cancel is
        // expected exactly when the key is not offered.
        const bool offered = row.refusal == KeyRefusalReason::None;
        EXPECT_EQ(v.countOrChecksum, row.label);
        EXPECT_EQ(v.refusal, row.refusal);
        EXPECT_EQ(v.refusalText, row.refusalText);
        EXPECT_EQ(v.offered, offered);
        EXPECT_EQ(v.cancelVisible, !offered);
        EXPECT_EQ(v.focus, KeyDialogFocus::Unchanged) << "typing must not move the focus";
        // key() returns the field as typed, with spaces and case; the key is cleaned up only by
        // Yes.
        EXPECT_EQ(m_model.key(), row.field);
    }
}

// The state follows every change of the field in both directions, and the
// digest the checksum came from goes with it.
TEST_F(KeyDialogModelTest, FollowsEachChangeBothWays) {
    open();
    m_model.typed(k16);
    EXPECT_TRUE(m_model.view().offered);
    EXPECT_EQ(m_model.view().checksum, kK16Checksum);
    // The digest is of the key in upper case and without spaces, 16 characters long.
    EXPECT_EQ(m_model.keyDigest(), MD5Digest(u"ABCDEFGHIJKLMNOP", 16));

    m_model.typed(k15);
    EXPECT_FALSE(m_model.view().offered);
    EXPECT_TRUE(m_model.view().cancelVisible);
    EXPECT_EQ(m_model.view().countOrChecksum, u"15 characters");
    // Once the key is too short, the checksum is 0 and the digest is empty, so neither outlives
    // the key it came from.
    EXPECT_EQ(m_model.view().checksum, 0);
    EXPECT_EQ(m_model.keyDigest(), "");
}

TEST_F(KeyDialogModelTest, TheFiveUntypeableCharactersAreRefusedAtTheKeyboard) {
    // "ab&" shows that a keystroke carrying any of the five characters is refused as a whole.
    for (const std::u16string typed : {u"&", u"<", u">", u"\u00AB", u"\u00BB", u"ab&"}) {
        SCOPED_TRACE(ToUtf8(typed));
        const std::optional<MessageBoxRequest> box = m_model.keystroke(typed);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->text, u"The characters & < > « and » cannot be typed in a key.");
        EXPECT_EQ(box->title, u"Notice");
        EXPECT_EQ(box->icon, DialogIcon::Information);
        EXPECT_EQ(box->buttons, DialogButtons::Ok);
    }
    // Empty input, letters, a space, an umlaut, a Cyrillic letter and other punctuation pass the
    // keyboard; the Cyrillic letter is refused later, in the field, as unmappable.
    for (const std::u16string typed : {u"", u"a", u" ", u"\u00E4", u"\u0416", u"\"'|"}) {
        EXPECT_FALSE(m_model.keystroke(typed).has_value()) << ToUtf8(typed);
    }
}

TEST_F(KeyDialogModelTest, ConcealingChangesOnlyTheDisplayAndIsKeptForTheNextUse) {
    open();
    m_model.typed(k16);
    // A copy of the view, to show afterwards that concealing changed only the echo.
    const KeyDialogView before = m_model.view();
    EXPECT_FALSE(before.concealed);
    EXPECT_EQ(before.echo, KeyEcho::Plain);

    m_model.concealToggled(true);
    EXPECT_EQ(m_model.view().echo, KeyEcho::Masked);
    EXPECT_TRUE(m_model.concealed());
    // Toggling the checkbox sends the focus back to the key field.
    EXPECT_EQ(m_model.view().focus, KeyDialogFocus::KeyField);
    EXPECT_EQ(m_model.view().countOrChecksum, before.countOrChecksum);
    EXPECT_EQ(m_model.view().offered, before.offered);
    EXPECT_EQ(m_model.key(), k16);

    // The dialog is left and opened again on the same model, and the masking is still on.
    m_model.leave();
    open();
    EXPECT_EQ(m_model.view().echo, KeyEcho::Masked);
    m_model.concealToggled(false);
    EXPECT_EQ(m_model.view().echo, KeyEcho::Plain);
    EXPECT_FALSE(m_model.concealed());
}

// Yes hands over the key with single spaces and none at its ends, in the
// case typed, and only when the key is offered; No and Cancel close without
// a key.
TEST_F(KeyDialogModelTest, LeavingTheDialog) {
    struct Row {
        const char *name;
        std::u16string field;
        bool yes;
        KeyDialogDecision decision;
        std::u16string key;
    };
    // The first row shows the cleaning done by Yes: spaces at the ends are removed and runs of
    // spaces become one, while case and tabs stay as typed.
    const Row rows[] = {
        {"Yes", u"  Abcd   efgh  IJKL mnop  ", true, {true, true, KeyRefusalReason::None}, u"Abcd efgh IJKL mnop"},
        {"Yes keeps tabs", u"Abcd\tefgh IJKL mnop", true, {true, true, KeyRefusalReason::None},
         u"Abcd\tefgh IJKL mnop"},
        {"Yes to a short key stays open", k15, true, {false, false, KeyRefusalReason::TooShort}, k15},
        {"Yes to an unusable key stays open", k16 + u"\u0416", true, {false, false, KeyRefusalReason::Unmappable},
         k16 + u"\u0416"},
        {"No or Cancel", k16, false, {true, false, KeyRefusalReason::None}, k16},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        open();
        // Each row starts after an accepted key, so the check of useThisKey below shows that the
        // new outcome replaces the last.
        m_model.typed(k16);
        ASSERT_TRUE(m_model.yes().accepted);

        open();
        m_model.typed(row.field);
        const KeyDialogDecision d = row.yes ? m_model.yes() : m_model.leave();
        EXPECT_EQ(d.close, row.decision.close);
        EXPECT_EQ(d.accepted, row.decision.accepted);
        EXPECT_EQ(d.refusal, row.decision.refusal);
        EXPECT_EQ(m_model.useThisKey(), row.decision.accepted);
        // After Yes the cleaned key is returned; after a refused Yes or after No, the field is
        // returned as typed.
        EXPECT_EQ(m_model.key(), row.key);
    }
}

TEST_F(KeyDialogModelTest, TheLimitsAreTheCallers) {
    // With limits of 20 and 30, k16 is 4 short, and k16 plus "qrst", 20 characters, is offered;
    // the field then takes at most 30.
    open({20, 30});
    m_model.typed(k16);
    EXPECT_FALSE(m_model.view().offered);
    EXPECT_EQ(m_model.view().refusal, KeyRefusalReason::TooShort);
    EXPECT_EQ(m_model.view().maxLength, 30);
    m_model.typed(k16 + u"qrst");
    EXPECT_TRUE(m_model.view().offered);
}

// The texts that differ by language, in each; a change of language keeps
// what the dialog shows and offers.
TEST_F(KeyDialogModelTest, TextsFollowTheLanguage) {
    struct Row {
        int language;
        std::u16string field;
        std::u16string label;
        std::u16string title;
        std::u16string refusalText;
    };
    const Row rows[] = {
        {kLanguageEnglish, u"a", u"1 character", u"Enter the encryption key (not saved)", u""},
        {kLanguageGerman, u"a", u"1 Zeichen", u("Schlüssel eingeben (wird nicht gespeichert)"), u""},
        {kLanguageGerman, u"ab", u"2 Zeichen", u("Schlüssel eingeben (wird nicht gespeichert)"), u""},
        {kLanguageGerman, k16, u("Prüfsumme: 6304"), u("Schlüssel eingeben (wird nicht gespeichert)"), u""},
        {kLanguageGerman, u"\u0416", u"1 Zeichen", u("Schlüssel eingeben (wird nicht gespeichert)"),
         u("Der Schlüssel enthält Zeichen, die ein Schlüssel nicht enthalten kann: Ж")},
    };
    // Each row is typed in English, and then the language is switched, so languageChanged alone
    // must redo the texts.
    for (const Row &row : rows) {
        SCOPED_TRACE(ToUtf8(row.label));
        SetCurrentLanguage(kLanguageEnglish);
        open();
        m_model.typed(row.field);
        const bool offered = m_model.view().offered;
        SetCurrentLanguage(row.language);
        m_model.languageChanged();
        const KeyDialogView &v = m_model.view();
        EXPECT_EQ(v.countOrChecksum, row.label);
        EXPECT_EQ(v.title, row.title);
        EXPECT_EQ(v.refusalText, row.refusalText);
        // The question and prompt are compared with table entries directly, the prompt built as
        // one entry, a space, a second in parentheses, and a colon.
        EXPECT_EQ(v.question, GetProgramText(127));
        EXPECT_EQ(v.prompt, GetProgramText(378) + u" (" + GetProgramText(124) + u"):");
        // The language change keeps what was offered while typing in English.
        EXPECT_EQ(v.offered, offered);
        EXPECT_EQ(m_model.key(), row.field);
    }
}

}  // namespace
