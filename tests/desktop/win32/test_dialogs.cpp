/*
 * Tests the Windows message boxes: MessageBoxStyle turns an icon and buttons into the system's MB_
 * flags, and AnswerOf turns the system's result, including 0 for a box that never showed, into a
 * DialogAnswer. The real-box tests call messageBox, which blocks in the box's modal loop, so a
 * thread timer started beforehand runs AnswerTheBox inside that loop. It waits for the box,
 * records its title, text, button captions, icon and sizes into g_shown, then clicks the button
 * g_press names. Each test therefore resets g_shown and g_press and starts the timer before the
 * call, then compares what was recorded with the program's texts.
 */
#include "desktop/win32/Win32Dialogs.h"

#include "core/platform/ProgramTextSetup.h"
#include "core/text/Entries.h"
#include "core/text/ProgramText.h"
#include "desktop/win32/Wide.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaline::win32 {
namespace {

// Each icon and button set must give exactly the OR of one MB_ICON flag (none for None) and one
// MB_ button flag.
TEST(MessageBoxes, IconsAndButtonsBecomeTheSystemsStyles) {
    const struct {
        DialogIcon icon;
        DialogButtons buttons;
        UINT style;
    } cases[] = {
        {DialogIcon::None, DialogButtons::Ok, MB_OK},
        {DialogIcon::Information, DialogButtons::Ok, MB_ICONINFORMATION | MB_OK},
        {DialogIcon::Exclamation, DialogButtons::OkCancel, MB_ICONEXCLAMATION | MB_OKCANCEL},
        {DialogIcon::Critical, DialogButtons::Ok, MB_ICONERROR | MB_OK},
        {DialogIcon::Question, DialogButtons::YesNo, MB_ICONQUESTION | MB_YESNO},
        {DialogIcon::Exclamation, DialogButtons::YesNoCancel, MB_ICONEXCLAMATION | MB_YESNOCANCEL},
    };
    for (const auto &c : cases) EXPECT_EQ(MessageBoxStyle(c.icon, c.buttons), c.style);
}

// Escape on an OK-only box answers Ok; a result of 0 answers Ok, No or Cancel according to the
// buttons offered.
TEST(MessageBoxes, ABoxClosedWithoutAChoiceAnswersAsTheLinuxOneDoes) {
    const struct {
        int result;
        DialogButtons buttons;
        DialogAnswer answer;
    } cases[] = {
        {IDYES, DialogButtons::YesNoCancel, DialogAnswer::Yes},
        {IDNO, DialogButtons::YesNo, DialogAnswer::No},
        {IDOK, DialogButtons::OkCancel, DialogAnswer::Ok},
        {IDCANCEL, DialogButtons::OkCancel, DialogAnswer::Cancel},
        {IDCANCEL, DialogButtons::YesNoCancel, DialogAnswer::Cancel},
        {IDCANCEL, DialogButtons::Ok, DialogAnswer::Ok},  // Escape on a box with only OK
        // The box could not be shown at all.
        {0, DialogButtons::Ok, DialogAnswer::Ok},
        {0, DialogButtons::YesNo, DialogAnswer::No},
        {0, DialogButtons::YesNoCancel, DialogAnswer::Cancel},
    };
    for (const auto &c : cases) EXPECT_EQ(AnswerOf(c.result, c.buttons), c.answer) << c.result;
}

// What a real box showed, read while it is up, and the button pressed.
struct Shown {
    // Button captions are read by their IDs; a button the box lacks reads as empty.
    std::u16string title, text, yes, no, cancel;
    bool foundIcon = false;
    int width = 0;       // the box's, in pixels
    int titleWidth = 0;  // its title's, in the system's caption font
};
// Globals, because a timer procedure set without a window gets no pointer of the test's own.
Shown g_shown;
// The button AnswerTheBox presses; it also serves as the sign that the box is up.
int g_press = IDNO;

// Text beyond 511 characters is cut; only the count GetWindowTextW reports is kept.
std::u16string TextOf(HWND window) {
    wchar_t buffer[512] = {};
    const int length = ::GetWindowTextW(window, buffer, 512);
    return std::u16string(Utf16View(buffer, static_cast<std::size_t>(length)));
}

// Enumerates every child of the box: the last static with text is taken as the message, and an
// SS_ICON static marks the icon as shown.
BOOL CALLBACK ReadStatic(HWND child, LPARAM) {
    wchar_t className[32] = {};
    ::GetClassNameW(child, className, 32);
    if (std::u16string_view(Utf16View(className)) == u"Static") {
        const std::u16string text = TextOf(child);
        if (!text.empty()) g_shown.text = text;
        if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) g_shown.foundIcon = true;
    }
    return TRUE;
}

// Runs every 50 ms until it finds the box, then kills its own timer so it acts once; the click is
// posted so that the modal loop ends with g_press as its result.
void CALLBACK AnswerTheBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = ::GetActiveWindow();
    if (box == nullptr || ::GetDlgItem(box, g_press) == nullptr) return;  // not up yet
    ::KillTimer(nullptr, timer);
    g_shown.title = TextOf(box);
    RECT frame{};
    ::GetWindowRect(box, &frame);
    g_shown.width = frame.right - frame.left;
    // cbSize must be set before the call, or the system fills nothing.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = ::CreateFontIndirectW(&metrics.lfCaptionFont);
    const HDC dc = ::GetDC(box);
    const HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    // Unit-for-unit copy, which holds because wchar_t is 16 bits on Windows.
    const std::wstring title(g_shown.title.begin(), g_shown.title.end());
    ::GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(box, dc);
    ::DeleteObject(font);
    g_shown.titleWidth = size.cx;
    g_shown.yes = TextOf(::GetDlgItem(box, IDYES));
    g_shown.no = TextOf(::GetDlgItem(box, IDNO));
    g_shown.cancel = TextOf(::GetDlgItem(box, IDCANCEL));
    ::EnumChildWindows(box, ReadStatic, 0);
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(g_press, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, g_press)));
}

// The German texts must replace the system's own button captions, while title and message pass
// through unchanged, umlauts included.
TEST(MessageBoxes, ARealBoxNamesItsButtonsInTheProgramsLanguageAndReturnsTheChoice) {
    ASSERT_TRUE(LoadProgramText().loaded()) << "the text table beside the tests";
    SetCurrentLanguage(kLanguageGerman);
    Win32Dialogs dialogs;

    // The timer must be started before messageBox, which does not return until a button is
    // pressed.
    g_shown = {};
    g_press = IDNO;
    ::SetTimer(nullptr, 0, 50, AnswerTheBox);
    const DialogAnswer answer = dialogs.messageBox(nullptr, u"Nachricht mit Ümlauten", u"Überschrift",
                                                   DialogIcon::Exclamation, DialogButtons::YesNoCancel);
    EXPECT_EQ(answer, DialogAnswer::No);
    EXPECT_EQ(g_shown.title, u"Überschrift");
    EXPECT_EQ(g_shown.text, u"Nachricht mit Ümlauten");
    EXPECT_EQ(g_shown.yes, GetProgramText(entries::kYes));
    EXPECT_EQ(g_shown.no, GetProgramText(entries::kNo));
    EXPECT_EQ(g_shown.cancel, GetProgramText(entries::kCancel));
    EXPECT_TRUE(g_shown.foundIcon);

    // The next box is renamed too: the hook of the first is gone, not spent
    // on something else. An empty title stays empty.
    SetCurrentLanguage(kLanguageEnglish);
    // Reset, so nothing from the first box can satisfy these checks.
    g_shown = {};
    g_press = IDYES;
    ::SetTimer(nullptr, 0, 50, AnswerTheBox);
    // The request form of the call must behave as the separate-argument form does.
    EXPECT_EQ(dialogs.messageBox(nullptr, MessageBoxRequest{u"Sure?", u"", DialogIcon::Question, DialogButtons::YesNo}),
              DialogAnswer::Yes);
    EXPECT_EQ(g_shown.title, u"");
    EXPECT_EQ(g_shown.yes, GetProgramText(entries::kYes));
    EXPECT_EQ(g_shown.no, GetProgramText(entries::kNo));
}

// A title wider than the box's text is not cut: the box makes room for it
// beside its close button.
TEST(MessageBoxes, ATitleWiderThanTheTextFits) {
    g_shown = {};
    g_press = IDOK;
    ::SetTimer(nullptr, 0, 50, AnswerTheBox);
    Win32Dialogs dialogs;
    dialogs.messageBox(nullptr, u"x", u"Verschl\u00fcsselungsbibliothek unbrauchbar, ein langer Titel", DialogIcon::Critical,
                       DialogButtons::Ok);
    EXPECT_GT(g_shown.titleWidth, 0);
    // With a caption button 36 pixels wide and a 400-pixel title, the box must be at least 472
    // pixels wide.
    EXPECT_GE(g_shown.width, g_shown.titleWidth + 2 * ::GetSystemMetrics(SM_CXSIZE)) << g_shown.width;
}

}  // namespace
}  // namespace tessaline::win32
