// The help window's model: what each opening comes to, and its texts in each
// language, a language without help texts keeping the last ones.
#include "core/models/HelpWindowModel.h"

#include "core/platform/ProgramTextSetup.h"
#include "core/text/Entries.h"
#include "core/text/HelpText.h"
#include "core/text/Identity.h"
#include "core/text/ProgramText.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

class HelpWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadProgramText().loaded());
        SetProgramIdentity(FormProgramIdentity());
    }
    void TearDown() override { SetCurrentLanguage(kLanguageEnglish); }
};

// Placed over the main window the first time only; a minimised window is
// restored where it was, and neither placed nor focused anew.
TEST_F(HelpWindow, EachOpeningAsTheWindowStands) {
    struct Row {
        const char *name;
        bool minimised;
        bool restore, place, show;
    };
    const Row rows[] = {
        {"first opening", false, false, true, true},
        {"minimised", true, true, false, false},
        {"hidden by Close", false, false, false, true},
    };
    HelpWindowModel model;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const HelpWindowOpening opening = model.opened(row.minimised);
        EXPECT_EQ(opening.restore, row.restore);
        EXPECT_EQ(opening.place.has_value(), row.place);
        EXPECT_EQ(opening.show, row.show);
    }
}

// Inside the main window's frame, offset and smaller, at every density.
TEST_F(HelpWindow, FirstPlacedInsideTheMainWindow) {
    const PlacementOverMain place = *HelpWindowModel().opened(false).place;
    const WindowRect main{40, 50, 731, 392};
    EXPECT_EQ(PlacedOver(main, place, 96), (WindowRect{40 + 13, 50 + 32, 731 - 27, 392 - 45}));
    EXPECT_EQ(PlacedOver(main, place, 144), (WindowRect{40 + 20, 50 + 48, 731 - 40, 392 - 68}));
}

TEST_F(HelpWindow, TextsFollowTheLanguage) {
    HelpWindowModel model;
    const std::u16string name = CurrentProgramIdentity().displayName;
    EXPECT_EQ(model.view().title, u"Help for " + name);
    EXPECT_EQ(model.view().text, HelpScreenText());
    EXPECT_TRUE(model.view().text.starts_with(u"This window may be resized or minimized.\r\n\r\n"));

    SetCurrentLanguage(kLanguageGerman);
    model.languageChanged();
    EXPECT_EQ(model.view().title, u"Hilfe zu " + name);
    EXPECT_EQ(model.view().closeCaption, GetProgramText(entries::kClose));
    const std::u16string german = model.view().text;
    EXPECT_TRUE(german.starts_with(u"Dieses Fenster kann"));

    SetCurrentLanguage(kLanguageReserved2);
    model.languageChanged();
    EXPECT_EQ(model.view().text, german);
}

}  // namespace
