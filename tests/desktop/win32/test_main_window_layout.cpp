// The main window as a person sees it in each language and mode: no two of
// its visible controls overlap, and every button's and option's caption fits
// its control in the font the control shows, also after the language
// changes while the program runs and after a move to a denser screen.
#include "core/text/Entries.h"
#include "desktop/win32/Twips.h"
#include "tests/desktop/win32/MainWindowHarness.h"

#include <string>
#include <vector>

namespace tessaline::win32 {
namespace {

// Reads at most 255 UTF-16 units of the control's text, then narrows it for failure messages: each
// unit below 128 becomes that char and any other becomes '?', so "Schlüssel" prints as
// "Schl?ssel".
std::string Text(HWND control) {
    wchar_t text[256] = {};
    ::GetWindowTextW(control, text, 256);
    std::string narrow;
    for (const wchar_t *c = text; *c != 0; ++c)
        narrow += *c < 128 ? static_cast<char>(*c) : '?';
    return narrow;
}

// Gives the rectangle in screen coordinates as "(left,top)-(right,bottom)", for example
// "(10,20)-(110,45)".
std::string Edges(const RECT &place) {
    return "(" + std::to_string(place.left) + "," + std::to_string(place.top) + ")-(" + std::to_string(place.right) +
           "," + std::to_string(place.bottom) + ")";
}

// Each unordered pair of visible controls is checked once, because j starts after i, so five
// controls give ten checks. IntersectRect is true only for a non-empty overlap, so two controls
// that merely share an edge pass. Options are also of class Button, so their captions are checked
// along with the push buttons'.
void ExpectReadable(HWND window, const char *situation) {
    SCOPED_TRACE(situation);
    const std::vector<HWND> controls = VisibleControls(window);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        RECT a{};
        ::GetWindowRect(controls[i], &a);
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            RECT b{};
            RECT both{};
            ::GetWindowRect(controls[j], &b);
            EXPECT_FALSE(::IntersectRect(&both, &a, &b))
                << "\"" << Text(controls[i]) << "\" " << Edges(a) << " overlaps \"" << Text(controls[j]) << "\" "
                << Edges(b);
        }
        if (ClassOf(controls[i]) == L"Button")
            ExpectCaptionFits(controls[i]);
    }
}

class MainWindowLayout : public MainWindowTest {
protected:
    void chooseLanguage(int language) { ChooseLanguage(m_handle, language); }

    // Finds the option by its text in the current language and sends the main window the
    // WM_COMMAND with BN_CLICKED that a click would send, so the mode changes through the window's
    // own handler. A failed ASSERT returns only from this function.
    void chooseMode(int entry) {
        HWND option = ControlWithText(m_handle, GetProgramText(entry));
        ASSERT_NE(option, nullptr) << "no option with entry " << entry;
        ::SendMessageW(m_handle, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(option), BN_CLICKED),
                       reinterpret_cast<LPARAM>(option));
    }

    HWND languageList() const {
        for (HWND control : VisibleControls(m_handle))
            if (ClassOf(control) == L"ComboBox")
                return control;
        return nullptr;
    }

    // Each situation is checked after a switch into decrypt mode and then after a switch back into
    // encrypt mode.
    void expectBothModesReadable(const char *situation) {
        chooseMode(entries::kDecryptOption);
        ExpectReadable(m_handle, (std::string(situation) + ", decrypt mode").c_str());
        chooseMode(entries::kEncryptOption);
        ExpectReadable(m_handle, (std::string(situation) + ", encrypt mode").c_str());
    }

};

// German, English and then German again: a layout that comes out right only the first time a
// language is built fails the third check. The empty boxes show that no message box came up along
// the way.
TEST_F(MainWindowLayout, EveryCaptionIsWholeAndNothingOverlapsInEitherLanguage) {
    ASSERT_NE(languageList(), nullptr);
    chooseLanguage(kLanguageGerman);
    expectBothModesReadable("German");
    chooseLanguage(kLanguageEnglish);
    expectBothModesReadable("English after German");
    chooseLanguage(kLanguageGerman);
    expectBothModesReadable("German again");
    EXPECT_TRUE(m_dialogs.boxes.empty());
}

TEST_F(MainWindowLayout, GermanStaysReadableOnADenserScreen) {
    chooseLanguage(kLanguageGerman);
    RECT frame{};
    ::GetWindowRect(m_handle, &frame);
    // Half again the current density, for example 96 becoming 144. The suggested frame keeps its
    // top-left corner and grows by 3/2 with integer division, so 731 wide becomes 1096.
    // WM_DPICHANGED carries the new density in both words of wParam and the suggested rectangle in
    // lParam.
    const int dpi = WindowDpi(m_handle) * 3 / 2;
    RECT suggested{frame.left, frame.top, frame.left + (frame.right - frame.left) * 3 / 2,
                   frame.top + (frame.bottom - frame.top) * 3 / 2};
    ::SendMessageW(m_handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    expectBothModesReadable("German at 144 dpi");
}

}  // namespace
}  // namespace tessaline::win32
