#include "desktop/win32/app/HelpWindow.h"

#include "core/text/HelpText.h"
#include "core/text/Identity.h"
#include "core/text/ProgramText.h"
#include "desktop/win32/Twips.h"
#include "desktop/win32/app/Controls.h"

#include <string>

namespace tessaline::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TessalineHelp";
constexpr int kCloseWidthTwips = 1200;
constexpr int kButtonHeightTwips = 360;

enum ControlId { kIdText = 100, kIdClose };

}  // namespace

void HelpWindow::makeControls() {
    m_close = MakeControl(m_window, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, {}, kIdClose);
    SetFont(m_close, m_buttonFont);
    languageChanged();
}

void HelpWindow::layOut() {
    const SIZE client = clientTwips();
    const int buttonTop = client.cy - kHelpMarginTwips - kButtonHeightTwips;
    PlaceControl(m_text, {kHelpMarginTwips, kHelpMarginTwips, client.cx - 2 * kHelpMarginTwips,
                          buttonTop - 2 * kHelpMarginTwips});
    PlaceControl(m_close, {(client.cx - kCloseWidthTwips) / 2, buttonTop, kCloseWidthTwips, kButtonHeightTwips});
}

void HelpWindow::open(HWND mainWindow) {
    if (m_window == nullptr)
        create({kClassName, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, CLR_INVALID,
                FontFace::Proportional, ES_READONLY, kHelpMinSizeTwips, kHelpMinSizeTwips},
               mainWindow, kIdText);
    if (::IsIconic(m_window)) {
        ::ShowWindow(m_window, SW_RESTORE);
        return;
    }
    if (!m_placed) {
        RECT main{};
        ::GetWindowRect(mainWindow, &main);
        const int dpi = WindowDpi(mainWindow);
        ::SetWindowPos(m_window, nullptr, main.left + TwipsToPixels(kHelpLeftOffsetTwips, dpi),
                       main.top + TwipsToPixels(kHelpTopOffsetTwips, dpi),
                       main.right - main.left - TwipsToPixels(kHelpNarrowerThanMainTwips, dpi),
                       main.bottom - main.top - TwipsToPixels(kHelpShorterThanMainTwips, dpi), SWP_NOZORDER);
        m_placed = true;
    }
    ::ShowWindow(m_window, SW_SHOW);
    ::SetForegroundWindow(m_window);
    ::SetFocus(m_close);
}

void HelpWindow::languageChanged() {
    if (m_window == nullptr)
        return;
    SetText(m_window, GetProgramText(entries::kHelpFor) + u' ' + CurrentProgramIdentity().displayName);
    SetText(m_close, GetProgramText(entries::kClose));
    // A language without help texts of its own leaves the last ones shown.
    const std::u16string text = HelpScreenText();
    if (!text.empty())
        SetText(m_text, text);
}

LRESULT HelpWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Close, and Escape anywhere in the window.
        if ((LOWORD(wParam) == kIdClose && HIWORD(wParam) == BN_CLICKED) || LOWORD(wParam) == IDCANCEL)
            ::ShowWindow(m_window, SW_HIDE);
        return 0;
    case WM_CLOSE: ::ShowWindow(m_window, SW_HIDE); return 0;
    default: return ::DefWindowProcW(m_window, message, wParam, lParam);
    }
}

}  // namespace tessaline::win32
