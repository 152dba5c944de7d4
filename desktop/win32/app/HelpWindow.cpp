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
// The first placement, inside the main window's frame, and the smallest size.
constexpr int kLeftOffsetTwips = 200;
constexpr int kTopOffsetTwips = 480;
constexpr int kNarrowerThanMainTwips = 400;
constexpr int kShorterThanMainTwips = 680;
constexpr int kMinSizeTwips = 3000;
constexpr int kMarginTwips = 105;
constexpr int kCloseWidthTwips = 1200;
constexpr int kButtonHeightTwips = 360;
constexpr int kTextPoints = 900;  // hundredths
constexpr int kButtonPoints = 975;

enum ControlId { kIdText = 100, kIdClose };

}  // namespace

HelpWindow::~HelpWindow() {
    if (m_window != nullptr)
        ::DestroyWindow(m_window);
    if (m_white != nullptr)
        ::DeleteObject(m_white);
}

void HelpWindow::create(HWND mainWindow) {
    m_white = ::CreateSolidBrush(RGB(255, 255, 255));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &HelpWindow::WindowProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    ::RegisterClassExW(&windowClass);
    ::CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"",
                      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 0, 0, 0, 0, mainWindow,
                      nullptr, windowClass.hInstance, this);
    m_text = MakeControl(m_window, L"EDIT", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, {},
                         kIdText, WS_EX_CLIENTEDGE);
    ::SendMessageW(m_text, EM_SETLIMITTEXT, 0, 0);
    m_close = MakeControl(m_window, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, {}, kIdClose);
    const int dpi = WindowDpi(m_window);
    m_textFont = MakeFont(FontFace::Proportional, kTextPoints, dpi);
    m_buttonFont = MakeFont(FontFace::Proportional, kButtonPoints, dpi);
    SetFont(m_text, m_textFont);
    SetFont(m_close, m_buttonFont);
    languageChanged();
}

void HelpWindow::layOut() {
    RECT client{};
    ::GetClientRect(m_window, &client);
    const int dpi = WindowDpi(m_window);
    const int width = ScaleRounded(client.right, kTwipsPerInch, dpi);
    const int height = ScaleRounded(client.bottom, kTwipsPerInch, dpi);
    const int buttonTop = height - kMarginTwips - kButtonHeightTwips;
    PlaceControl(m_text, {kMarginTwips, kMarginTwips, width - 2 * kMarginTwips, buttonTop - 2 * kMarginTwips});
    PlaceControl(m_close, {(width - kCloseWidthTwips) / 2, buttonTop, kCloseWidthTwips, kButtonHeightTwips});
}

void HelpWindow::open(HWND mainWindow) {
    if (m_window == nullptr)
        create(mainWindow);
    if (::IsIconic(m_window)) {
        ::ShowWindow(m_window, SW_RESTORE);
        return;
    }
    if (!m_placed) {
        RECT main{};
        ::GetWindowRect(mainWindow, &main);
        const int dpi = WindowDpi(mainWindow);
        ::SetWindowPos(m_window, nullptr, main.left + TwipsToPixels(kLeftOffsetTwips, dpi),
                       main.top + TwipsToPixels(kTopOffsetTwips, dpi),
                       main.right - main.left - TwipsToPixels(kNarrowerThanMainTwips, dpi),
                       main.bottom - main.top - TwipsToPixels(kShorterThanMainTwips, dpi), SWP_NOZORDER);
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
    case WM_SIZE:
        if (m_close != nullptr)
            layOut();
        return 0;
    case WM_GETMINMAXINFO: {
        auto *limits = reinterpret_cast<MINMAXINFO *>(lParam);
        limits->ptMinTrackSize = {TwipsToPixels(m_window, kMinSizeTwips), TwipsToPixels(m_window, kMinSizeTwips)};
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        // The read-only text stays on white.
        if (reinterpret_cast<HWND>(lParam) == m_text) {
            ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            return reinterpret_cast<LRESULT>(m_white);
        }
        break;
    case WM_CLOSE: ::ShowWindow(m_window, SW_HIDE); return 0;
    default: break;
    }
    return ::DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT CALLBACK HelpWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto *self = static_cast<HelpWindow *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->m_window = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<HelpWindow *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->m_window == nullptr)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

}  // namespace tessaline::win32
