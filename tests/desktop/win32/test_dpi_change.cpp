// A window moved to a screen of another density, as the program's windows
// follow it: the message is sent here as the system sends it, since Wine
// never moves a window between densities itself.
#include "desktop/win32/Twips.h"
#include "desktop/win32/app/Controls.h"
#include "desktop/win32/app/DpiChange.h"

#include <gtest/gtest.h>

namespace tessaline::win32 {
namespace {

// Point size in hundredths, so 975 is 9.75 pt; both fixture fonts use it so the rebuilt font can
// be compared with FontDescription at the same size.
constexpr int kPoints = 975;  // hundredths
constexpr TwipsRect kButtonPlace{105, 420, 1530, 360};

// The window procedure reaches these fonts through GWLP_USERDATA; font is made before the change,
// unmade never is.
struct Fixture {
    Font font;
    Font unmade;
};

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DPICHANGED) {
        auto *fixture = reinterpret_cast<Fixture *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        FollowDpiChange(window, wParam, lParam,
                        {{&fixture->font, FontFace::Proportional, kPoints, {.bold = true}},
                         {&fixture->unmade, FontFace::FixedPitch, kPoints}});
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// GetWindowRect gives screen coordinates; mapping both corners into the parent's client area gives
// the frame MakeControl places in.
RECT PlaceInParent(HWND control) {
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT *>(&place), 2);
    return place;
}

LONG FontHeight(HWND control) {
    LOGFONTW description{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)), sizeof description, &description);
    return description.lfHeight;
}

TEST(DpiChange, ControlsAndFontsFollowTheNewDensityAndTheWindowTakesTheSuggestedRectangle) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TessalineDpiChangeTest";
    ::RegisterClassExW(&windowClass);
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                    nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    Fixture fixture;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&fixture));
    const int before = WindowDpi(window);
    fixture.font = MakeFont(FontFace::Proportional, kPoints, before, {.bold = true});
    HWND button = MakeControl(window, L"BUTTON", BS_PUSHBUTTON, kButtonPlace, 1);
    HWND plain = MakeControl(window, L"STATIC", SS_LEFT, {105, 900, 2000, 330}, 2);
    SetFont(button, fixture.font);
    const HFONT plainFont = reinterpret_cast<HFONT>(::SendMessageW(plain, WM_GETFONT, 0, 0));

    // Always differs from the starting density: 96 or 192 lead to 144, 144 leads to 192.
    const int after = before == 144 ? 192 : 144;
    // A 600 by 450 rectangle at (30, 40), passed through lParam as the system passes its
    // suggestion.
    const RECT suggested{30, 40, 30 + 600, 40 + 450};
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(after, after), reinterpret_cast<LPARAM>(&suggested));

    RECT frame{};
    ::GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, suggested.left);
    EXPECT_EQ(frame.top, suggested.top);
    EXPECT_EQ(frame.right, suggested.right);
    EXPECT_EQ(frame.bottom, suggested.bottom);

    EXPECT_EQ(WindowDpi(window), after);
    EXPECT_EQ(WindowDpi(button), after);
    const RECT place = PlaceInParent(button);
    EXPECT_EQ(place.left, TwipsToPixels(kButtonPlace.left, after));
    EXPECT_EQ(place.top, TwipsToPixels(kButtonPlace.top, after));
    EXPECT_EQ(place.right - place.left, TwipsToPixels(kButtonPlace.width, after));
    EXPECT_EQ(place.bottom - place.top, TwipsToPixels(kButtonPlace.height, after));
    EXPECT_EQ(PlaceInParent(plain).top, TwipsToPixels(900, after));

    // The button shows the font made again at the new density; a control
    // that showed another font keeps it, and a font never made stays unmade.
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0)), fixture.font.handle());
    EXPECT_EQ(FontHeight(button), FontDescription(FontFace::Proportional, kPoints, after, {.bold = true}).lfHeight);
    // Without a real height difference the check above would pass even if the font were not
    // rebuilt.
    EXPECT_NE(FontDescription(FontFace::Proportional, kPoints, after).lfHeight,
              FontDescription(FontFace::Proportional, kPoints, before).lfHeight);
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(plain, WM_GETFONT, 0, 0)), plainFont);
    // FollowDpiChange must not create a font that was never made.
    EXPECT_FALSE(fixture.unmade);

    // A control placed anew afterwards is placed at the new density too.
    PlaceControl(plain, {210, 1440, 1440, 330});
    EXPECT_EQ(PlaceInParent(plain).left, TwipsToPixels(210, after));
    // 1440 twips make an inch, so a top of 1440 twips lands at exactly as many pixels as the
    // density.
    EXPECT_EQ(PlaceInParent(plain).top, after);
    ::DestroyWindow(window);
}

}  // namespace
}  // namespace tessaline::win32
