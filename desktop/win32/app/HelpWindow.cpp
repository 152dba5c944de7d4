/*
 * Builds and shows the help window on ToolWindow's frame. open creates it on first use, with the
 * read-only text field made by create and the Close button by makeControls, then lets the model
 * decide separately whether to restore, place and show it. layOut puts the text above a centred
 * Close button, and showView copies the model's title, caption and text. Close and WM_CLOSE only
 * hide the window, so later opens reuse it and its text.
 */
#include "desktop/win32/app/HelpWindow.h"

#include "desktop/win32/Twips.h"
#include "desktop/win32/Wide.h"
#include "desktop/win32/app/Controls.h"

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
    showView();
}

void HelpWindow::layOut() {
    const SIZE client = clientTwips();
    // The button row sits one margin above the bottom; the text fills from the top margin to one
    // margin above it.
    const int buttonTop = client.cy - kHelpMarginTwips - kButtonHeightTwips;
    PlaceControl(m_text, {kHelpMarginTwips, kHelpMarginTwips, client.cx - 2 * kHelpMarginTwips,
                          buttonTop - 2 * kHelpMarginTwips});
    // Centred: in a 6000-twip client, Close starts at (6000 − 1200) / 2 = 2400 twips.
    PlaceControl(m_close, {(client.cx - kCloseWidthTwips) / 2, buttonTop, kCloseWidthTwips, kButtonHeightTwips});
}

void HelpWindow::open(HWND mainWindow) {
    if (m_window == nullptr) {
        create({kClassName, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, CLR_INVALID,
                FontFace::Proportional, ES_READONLY, kHelpMinSizeTwips, kHelpMinSizeTwips},
               mainWindow, kIdText);
        // The key gestures are attached once, together with the window.
        SetKeyGestures(m_window, &m_keyGestures);
    }
    // The model learns whether the window is minimised now; each of the three steps below depends
    // on its own part of the answer.
    const HelpWindowOpening opening = m_model.opened(::IsIconic(m_window) != FALSE);
    if (opening.restore)
        ::ShowWindow(m_window, SW_RESTORE);
    if (opening.place) {
        RECT main{};
        ::GetWindowRect(mainWindow, &main);
        // Placed relative to the main window's current outer rectangle, at the main window's
        // density.
        const WindowRect placed = PlacedOver({main.left, main.top, main.right - main.left, main.bottom - main.top},
                                             *opening.place, WindowDpi(mainWindow));
        ::SetWindowPos(m_window, nullptr, placed.left, placed.top, placed.width, placed.height, SWP_NOZORDER);
    }
    if (opening.show) {
        ::ShowWindow(m_window, SW_SHOW);
        ::SetForegroundWindow(m_window);
        ::SetFocus(m_close);
    }
}

void HelpWindow::languageChanged() {
    if (m_window != nullptr)
        showView();
}

void HelpWindow::showView() {
    const HelpWindowView &view = m_model.view();
    SetText(m_window, view.title);
    SetText(m_close, view.closeCaption);
    // The text is set only when it differs, so a language change that keeps the text leaves the
    // field as the person left it.
    if (GetText(m_text) != view.text)
        SetText(m_text, view.text);
}

// The main window has the keyboard again, where its focus was, whichever
// window the system would have chosen.
void HelpWindow::hide() {
    ::ShowWindow(m_window, SW_HIDE);
    // A window without an owner is only hidden.
    if (const HWND owner = ::GetWindow(m_window, GW_OWNER))
        ::SetForegroundWindow(owner);
}

LRESULT HelpWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Only a click on Close hides; other notifications from the controls are answered with 0
        // and nothing else.
        if (LOWORD(wParam) == kIdClose && HIWORD(wParam) == BN_CLICKED)
            hide();
        return 0;
    case WM_CLOSE: hide(); return 0;
    default: return ::DefWindowProcW(m_window, message, wParam, lParam);
    }
}

}  // namespace tessaline::win32
