// The enlarged text box's model: read-only in decrypt mode, the Copy
// button's caption and width by selection and language, and what Copy takes.
#include "core/models/LargeTextboxModel.h"

#include "core/platform/ProgramTextSetup.h"
#include "core/text/Entries.h"
#include "core/text/ProgramText.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

class LargeTextbox : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadProgramText().loaded()); }
    void TearDown() override { SetCurrentLanguage(kLanguageEnglish); }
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
    LargeTextboxModel model;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.entry + row.language * 1000);
        SetCurrentLanguage(row.language);
        model.SetLanguageDependentText();
        model.open(false);
        model.selectionChanged(row.selected);
        EXPECT_EQ(model.view().copyCaption, GetProgramText(row.entry));
        EXPECT_EQ(model.view().copyWidthTwips, row.width);
        EXPECT_EQ(model.view().closeCaption, GetProgramText(entries::kClose));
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
        LargeTextboxModel model;
        model.open(row.decryptMode);
        EXPECT_EQ(model.view().readOnly, row.decryptMode);
        model.selectionChanged(!row.selected.empty());
        const auto serial = model.view().deselectSerial;
        const LargeTextboxModel::Copy copy = model.cmdCopyToClipboard_Click(u"Dear Ann,\nall well.", row.selected);
        EXPECT_EQ(copy.text, row.copied);
        EXPECT_EQ(copy.secret, row.decryptMode);
        // Afterwards nothing is selected and Close has the focus.
        EXPECT_EQ(model.view().copyCaption, GetProgramText(entries::kCopyAll));
        EXPECT_GT(model.view().deselectSerial, serial);
    }
}

}  // namespace
