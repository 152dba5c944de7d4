// The quick key's model with the key dialog's model and the shipped text
// table: every state it can be in, how each action moves it, and what it asks
// before a key goes.
#include "core/models/QuickKeyPanelModel.h"

#include "core/models/KeyDialogModel.h"
#include "core/platform/ProgramTextSetup.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessaline;

namespace {

// kFirst is stored as kFirstStored: trimmed, inner runs of spaces made single, letter case kept.
// kSecond already has that form, so it is stored unchanged.
const std::u16string kFirst = u"  Correct   Horse battery staple  ";
const std::u16string kFirstStored = u"Correct Horse battery staple";
const std::u16string kSecond = u"another key of sixteen";

// One action of the person. Key and Field open the key dialog (Field only
// when the field is empty), type text and leave it with Yes or not.
struct Step {
    // Conceal flips the dialog's concealed tick, HideShow and the two Clear kinds act on the
    // panel, and German switches the current language.
    enum Kind { Key, Field, Conceal, HideShow, ClearYes, ClearNo, German } kind;
    std::u16string text = {};
    bool yes = true;
};

Step key(std::u16string text, bool yes = true) { return {Step::Key, std::move(text), yes}; }
// A field step always answers Yes; it still opens the dialog only when the field allows it.
Step field(std::u16string text) { return {Step::Field, std::move(text), true}; }
const Step kConceal{Step::Conceal};
const Step kHideShow{Step::HideShow};
const Step kClearYes{Step::ClearYes};
const Step kClearNo{Step::ClearNo};
const Step kGerman{Step::German};

// The main window's quick key and its key dialog as start-up leaves them:
// cleared without asking, after which clearing asks.
class Scenario {
public:
    // The first clear comes before start-up has completed and must return no question. Every clear
    // after setStartupCompleted may ask.
    Scenario() {
        EXPECT_FALSE(model.clear().has_value());
        model.setStartupCompleted(true);
    }

    void run(const Step &s) {
        switch (s.kind) {
        case Step::Key: runDialog(s); break;
        case Step::Field:
            // fieldClicked returns whether the dialog should open; otherwise the step does nothing
            // and dialogRuns stays put.
            if (model.fieldClicked()) runDialog(s);
            break;
        case Step::Conceal: dialog.concealToggled(!dialog.concealed()); break;
        case Step::HideShow: model.hideShow(); break;
        case Step::ClearYes:
        case Step::ClearNo:
            // clear returns a question only when it needs one, and an answer is given only to a
            // question that was asked.
            if (const std::optional<MessageBoxRequest> box = model.clear()) {
                questions.push_back(*box);
                model.clearAnswered(s.kind == Step::ClearYes ? DialogAnswer::Yes : DialogAnswer::No);
            }
            break;
        case Step::German:
            SetCurrentLanguage(kLanguageGerman);
            model.languageChanged();
            break;
        }
    }

    KeyDialogModel dialog;
    QuickKeyPanelModel model;
    int dialogRuns = 0;
    // questions collects every question asked, in order, so rows can count and check them.
    std::vector<MessageBoxRequest> questions;

private:
    // The calling protocol of the key dialog: emptied, shown, answered, read,
    // and emptied again so that it keeps no copy of the key.
    void runDialog(const Step &s) {
        ++dialogRuns;
        dialog.typed(u"");
        dialog.activate();
        dialog.typed(s.text);
        // leave runs when the step answers No or when Yes did not close the dialog, as with a key
        // that is too short. Either way the panel is told of the close below.
        if (!s.yes || !dialog.yes().close) dialog.leave();
        // The panel takes its key from the dialog before the dialog is emptied.
        model.keyDialogClosed(dialog);
        dialog.typed(u"");
    }
};

class QuickKeyModelTest : public ::testing::Test {
protected:
    // The text table is loaded once for the suite; every caption check depends on it.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadProgramText().loaded()); }
    // Each test starts and ends in English, so a German step cannot leak into the next test.
    void SetUp() override { SetCurrentLanguage(kLanguageEnglish); }
    void TearDown() override { SetCurrentLanguage(kLanguageEnglish); }
};

TEST_F(QuickKeyModelTest, States) {
    struct Row {
        const char *name;
        std::vector<Step> steps;
        QuickKeyStatus state;
        std::u16string key;
        int dialogRuns;
        int questions;
        QuickKeyFocus focus;
    };
    using S = QuickKeyStatus;
    using F = QuickKeyFocus;
    const std::u16string none;
    // Each row runs from a fresh Scenario and lists its steps, then the state, stored key, dialog
    // runs, questions asked and focus it ends with.
    const Row rows[] = {
        {"start", {}, S::NoKey, none, 0, 0, F::MainWindow},
        {"Yes stores trimmed, single spaces, case kept", {key(kFirst)}, S::KeyShown, kFirstStored, 1, 0,
         F::MainWindow},
        {"No without a key", {key(kSecond, false)}, S::NoKey, none, 1, 0, F::MainWindow},
        {"Yes to a short key is not offered", {key(u"abc")}, S::NoKey, none, 1, 0, F::MainWindow},
        {"hide", {key(kFirst), kHideShow}, S::KeyHidden, kFirstStored, 1, 0, F::MainWindow},
        {"show again", {key(kFirst), kHideShow, kHideShow}, S::KeyShown, kFirstStored, 1, 0, F::MainWindow},
        {"new key over a hidden one", {key(kFirst), kHideShow, key(kSecond)}, S::KeyShown, kSecond, 2, 0,
         F::MainWindow},
        {"No keeps the hidden key hidden", {key(kFirst), kHideShow, key(kSecond, false)}, S::KeyHidden,
         kFirstStored, 2, 0, F::MainWindow},
        {"No keeps the shown key", {key(kFirst), key(u"abc", false)}, S::KeyShown, kFirstStored, 2, 0,
         F::MainWindow},
        {"click into the field without a key", {field(kSecond)}, S::KeyShown, kSecond, 1, 0, F::MainWindow},
        {"click into the field of a hidden key", {key(kFirst), kHideShow, field(kSecond)}, S::KeyShown, kSecond, 2,
         0, F::MainWindow},
        {"click into a shown key does nothing", {key(kFirst), field(kSecond)}, S::KeyShown, kFirstStored, 1, 0,
         F::MainWindow},
        {"clear answered Yes", {key(kFirst), kClearYes}, S::NoKey, none, 1, 1, F::MainWindow},
        {"clear of a hidden key answered Yes", {key(kFirst), kHideShow, kClearYes}, S::NoKey, none, 1, 1,
         F::MainWindow},
        {"clear of a hidden key answered No shows it", {key(kFirst), kHideShow, kClearNo}, S::KeyShown,
         kFirstStored, 1, 1, F::KeyButton},
        {"language keeps Hide offered", {key(kFirst), kGerman}, S::KeyShown, kFirstStored, 1, 0, F::Unchanged},
        {"language keeps Show offered", {key(kFirst), kHideShow, kGerman}, S::KeyHidden, kFirstStored, 1, 0,
         F::Unchanged},
        // A key typed concealed never shows until Show is chosen; once
        // shown, it is a key like any other.
        {"typed concealed, taken hidden", {kConceal, key(kFirst)}, S::KeyHidden, kFirstStored, 1, 0, F::MainWindow},
        {"typed concealed, then Show", {kConceal, key(kFirst), kHideShow}, S::KeyShown, kFirstStored, 1, 0,
         F::MainWindow},
        {"typed concealed over a shown key", {key(kSecond), kConceal, key(kFirst)}, S::KeyHidden, kFirstStored, 2, 0,
         F::MainWindow},
        {"clear of a concealed key answered No keeps it hidden", {kConceal, key(kFirst), kClearNo}, S::KeyHidden,
         kFirstStored, 1, 1, F::KeyButton},
        {"clear of a concealed key answered Yes", {kConceal, key(kFirst), kClearYes}, S::NoKey, none, 1, 1,
         F::MainWindow},
        {"concealed, shown and hidden again, clear No shows it",
         {kConceal, key(kFirst), kHideShow, kHideShow, kClearNo}, S::KeyShown, kFirstStored, 1, 1, F::KeyButton},
        {"unticked again, the next key is shown", {kConceal, key(kFirst), kConceal, key(kSecond)}, S::KeyShown,
         kSecond, 2, 0, F::MainWindow},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // German rows change the current language, so each row resets it before its fresh
        // Scenario.
        SetCurrentLanguage(kLanguageEnglish);
        Scenario sc;
        for (const Step &s : row.steps) sc.run(s);

        const QuickKeyPanelView &v = sc.model.view();
        EXPECT_EQ(sc.model.status(), row.state);
        EXPECT_EQ(sc.model.strQuickKey(), row.key);
        // Visibility follows the state alone: the field shows the key only when it is shown,
        // Hide/Show and Clear appear with any key, and the no-key text appears without one.
        EXPECT_EQ(v.keyInField, row.state == S::KeyShown);
        EXPECT_EQ(v.hideShowVisible, row.state != S::NoKey);
        EXPECT_EQ(v.clearVisible, row.state != S::NoKey);
        EXPECT_EQ(v.noKeyVisible, row.state == S::NoKey);
        if (row.state != S::NoKey) {
            // The Hide/Show caption takes one of two entries, chosen by whether the key is hidden.
            EXPECT_EQ(v.hideShowCaption, GetProgramText(row.state == S::KeyHidden ? 380 : 379));
        }
        EXPECT_EQ(v.keyCaption, GetProgramText(110));
        EXPECT_EQ(v.clearCaption, GetProgramText(850));
        EXPECT_EQ(v.noKeyText, GetProgramText(382));
        EXPECT_EQ(v.focus, row.focus);
        EXPECT_EQ(sc.dialogRuns, row.dialogRuns);
        // After every row the dialog must hold an empty key, whatever steps ran.
        EXPECT_EQ(sc.dialog.key(), u"") << "the key dialog keeps no copy once the quick key has it";

        // Every question asked has the same text, title, icon and Yes/No buttons, whichever state
        // it came from.
        ASSERT_EQ(static_cast<int>(sc.questions.size()), row.questions);
        for (const MessageBoxRequest &box : sc.questions) {
            EXPECT_EQ(box.text, GetProgramText(372));
            EXPECT_EQ(box.title, u"Clear");
            EXPECT_EQ(box.icon, DialogIcon::None);
            EXPECT_EQ(box.buttons, DialogButtons::YesNo);
        }
    }
}

// The captions and the question in German, the box titled with the Clear
// button's caption without its access key.
TEST_F(QuickKeyModelTest, GermanTexts) {
    Scenario sc;
    sc.run(key(kFirst));
    sc.run(kGerman);
    // The caption keeps its '&' access key, while the field's name is the same word without it.
    EXPECT_EQ(sc.model.view().keyCaption, FromUtf8("&Schlüssel"));
    EXPECT_EQ(sc.model.view().keyFieldName, FromUtf8("Schlüssel"));
    EXPECT_EQ(sc.model.view().hideShowCaption, u"Ve&rbergen");
    sc.run(kHideShow);
    EXPECT_EQ(sc.model.view().hideShowCaption, u"An&zeigen");
    EXPECT_EQ(sc.model.view().noKeyText, u"Kein Schlüssel angegeben");
    sc.run(kClearNo);
    ASSERT_EQ(sc.questions.size(), 1u);
    // Answering No still records the question, so its German text and title can be checked.
    EXPECT_EQ(sc.questions[0].text, FromUtf8("Diesen Schlüssel löschen?"));
    EXPECT_EQ(sc.questions[0].title, FromUtf8("Löschen"));
}

}  // namespace
