/*
 * Provides the base that each tool window builds on. create registers the kind's window class and
 * passes this object to CreateWindowExW, so RouteToOwner sets m_window during WM_NCCREATE. It then
 * adds the unlimited multiline text box, builds both fonts at the window's density and calls the
 * derived makeControls. Every message then goes through dispatch, which lets the focus helper go
 * first, handles the messages shared by all tool windows and passes the rest to the derived
 * handle. m_made stops layOut from running on a WM_SIZE that comes before create has made the
 * controls.
 */
#include "desktop/win32/app/ToolWindow.h"

#include "desktop/win32/Twips.h"
#include "desktop/win32/app/Controls.h"
#include "desktop/win32/app/DpiChange.h"
#include "desktop/win32/app/WindowRouting.h"

namespace tessaline::win32 {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kTextPoints = 900;  // hundredths
// Also in hundredths of a point: 9.75 points.
constexpr int kButtonPoints = 975;

}  // namespace

ToolWindow::~ToolWindow() {
    // The window goes before the brushes it paints with, and without
    // reaching the derived window's handler, which is gone by now.
    if (m_window != nullptr) {
        ::SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        ::DestroyWindow(m_window);
    }
}

void ToolWindow::create(const Kind &kind, HWND owner, int textId) {
    m_kind = kind;
    m_white.reset(::CreateSolidBrush(kWhite));
    if (kind.background != CLR_INVALID)
        m_background.reset(::CreateSolidBrush(kind.background));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &ToolWindow::WindowProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index plus one stands in for a brush, which is how a class asks for the
    // dialog colour without owning a brush.
    windowClass.hbrBackground =
        m_background ? m_background.get() : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kind.className;
    ::RegisterClassExW(&windowClass);
    ::CreateWindowExW(WS_EX_CONTROLPARENT, kind.className, L"", kind.style, 0, 0, 0, 0, owner, nullptr,
                      windowClass.hInstance, this);
    // m_window is already set here, because the routing stored it while CreateWindowExW was still
    // running, so the text box can be its child.
    m_text = MakeControl(m_window, L"EDIT", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | kind.textStyle,
                         {}, textId, WS_EX_CLIENTEDGE);
    // The control's own limit (32,767 characters) would cut a long text.
    ::SendMessageW(m_text, EM_SETLIMITTEXT, 0, 0);
    const int dpi = WindowDpi(m_window);
    m_textFont = MakeFont(kind.textFace, kTextPoints, dpi);
    m_buttonFont = MakeFont(FontFace::Proportional, kButtonPoints, dpi);
    SetFont(m_text, m_textFont);
    makeControls();
    m_made = true;
}

SIZE ToolWindow::clientTwips() const {
    RECT client{};
    ::GetClientRect(m_window, &client);
    const int dpi = WindowDpi(m_window);
    // At 96 dpi, a client area 600 pixels wide is 9,000 twips.
    return {ScaleRounded(client.right, kTwipsPerInch, dpi), ScaleRounded(client.bottom, kTwipsPerInch, dpi)};
}

LRESULT ToolWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // When the focus helper consumes a message, neither the shared nor the derived handling sees
    // it.
    if (m_focus.handle(m_window, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_SIZE:
        if (m_made)
            layOut();
        return 0;
    case WM_GETMINMAXINFO: {
        auto *limits = reinterpret_cast<MINMAXINFO *>(lParam);
        // Converted at the window's current density, so the minimum size keeps its physical size
        // after a move to another screen.
        limits->ptMinTrackSize = {TwipsToPixels(m_window, m_kind.minWidthTwips),
                                  TwipsToPixels(m_window, m_kind.minHeightTwips)};
        return 0;
    }
    // A read-only edit control asks for its colours with WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT,
    // so this is what keeps it white.
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == m_text) {
            ::SetBkColor(reinterpret_cast<HDC>(wParam), kWhite);
            return reinterpret_cast<LRESULT>(m_white.get());
        }
        break;
    case WM_DPICHANGED:
        FollowDpiChange(m_window, wParam, lParam,
                        {{&m_textFont, m_kind.textFace, kTextPoints}, {&m_buttonFont, FontFace::Proportional, kButtonPoints}});
        return 0;
    default: break;
    }
    return handle(message, wParam, lParam);
}

LRESULT CALLBACK ToolWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return RouteToOwner<ToolWindow, &ToolWindow::m_window, &ToolWindow::dispatch>(window, message, wParam, lParam);
}

}  // namespace tessaline::win32
