// The enlarged text box's model: read-only in decrypt mode, the Copy
// button's caption and width by selection and language, what Copy takes, and
// a clipboard that refuses it.
#include "core/models/LargeTextboxModel.h"

#include "tests/core/models/MainWindowFixture.h"

#include "core/platform/ProgramTextSetup.h"
#include "core/text/Entries.h"
#include "core/text/ProgramText.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

// Uses its own scripted host and clipboard; the clipboard records the text and its secret flag and
// can be set to refuse writes.
class LargeTextbox : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadProgramText().loaded()); }
    void TearDown() override { SetCurrentLanguage(kLanguageEnglish); }

    ScriptedHost host;
    ScriptedClipboard clipboard;
};

TEST_F(LargeTextbox, TheCopyButtonFollowsSelectionAndLanguage) {
    struct Row {
        int language;
        bool selected;
        int entry;
        int width;
    };
    const Row rows[] = {
        {kLanguageEnglish, false, entries::kCopyAll, 2500},
        {kLanguageEnglish, true, entries::kCopySelection, 3750},
        {kLanguageGerman, false, entries::kCopyAll, 3500},
        {kLanguageGerman, true, entries::kCopySelection, 5700},
    };
    LargeTextboxModel model(host, clipboard);
    for (const Row &row : rows) {
        // Entry plus language times 1000 gives each row its own trace number.
        SCOPED_TRACE(row.entry + row.language * 1000);
        SetCurrentLanguage(row.language);
        // The language is switched before opening, and the selection is set each row, so each
        // caption and width come from the current state.
        model.languageChanged();
        model.opened(false, {});
        model.selectionChanged(row.selected);
        EXPECT_EQ(model.view().copyCaption, GetProgramText(row.entry));
        // The Copy button's width in twips is set per language and caption, as fixed in the table.
        EXPECT_EQ(model.view().copyWidthTwips, row.width);
        EXPECT_EQ(model.view().closeCaption, GetProgramText(entries::kClose));
        EXPECT_EQ(model.view().title, row.language == kLanguageEnglish ? u"Textbox" : u"Textfeld");
    }
}

TEST_F(LargeTextbox, CopyTakesTheSelectionOrTheWholeTextAndMarksADecryptedOneSecret) {
    struct Row {
        const char *name;
        bool decryptMode;
        std::u16string_view selected;
        std::u16string_view copied;
    };
    const Row rows[] = {
        {"whole text", false, u"", u"Dear Ann,\nall well."},
        {"selection", false, u"Ann,\nall", u"Ann,\nall"},
        {"decrypted whole text", true, u"", u"Dear Ann,\nall well."},
        {"decrypted selection", true, u"Dear", u"Dear"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new model for each row, so no selection or serial carries over.
        LargeTextboxModel model(host, clipboard);
        model.opened(row.decryptMode, {});
        EXPECT_EQ(model.view().readOnly, row.decryptMode);
        model.selectionChanged(!row.selected.empty());
        // The serial before the copy, to show that copying asks the view to drop the selection.
        const auto serial = model.view().deselectSerial;
        model.cmdCopyToClipboardClicked(u"Dear Ann,\nall well.", row.selected);
        EXPECT_EQ(clipboard.text, row.copied);
        // The clipboard is marked secret exactly when the text comes from decrypt mode.
        EXPECT_EQ(clipboard.secret, row.decryptMode);
        EXPECT_TRUE(host.boxes.empty());
        // Afterwards nothing is selected and Close has the focus.
        EXPECT_EQ(model.view().copyCaption, GetProgramText(entries::kCopyAll));
        EXPECT_GT(model.view().deselectSerial, serial);
    }
}

// A clipboard that refuses the text is said, in the words the main window
// uses for it; the selection is dropped all the same.
TEST_F(LargeTextbox, ACopyTheClipboardRefusesIsSaid) {
    LargeTextboxModel model(host, clipboard);
    // Every write fails from here on, so each copy below is refused.
    clipboard.failWrites = true;
    for (const bool decryptMode : {false, true}) {
        host.boxes.clear();
        model.opened(decryptMode, {});
        model.cmdCopyToClipboardClicked(u"Dear Ann", u"");
        ASSERT_EQ(host.boxes.size(), 1u);
        // The same error box is expected in both modes, text and title from the shared error
        // wording.
        EXPECT_EQ(host.last(), (MessageBoxRequest{ClipboardErrorText(false, u"refused"),
                                                  GetProgramText(entries::kErrorTitle), DialogIcon::Exclamation,
                                                  DialogButtons::Ok}));
    }
}

}  // namespace
