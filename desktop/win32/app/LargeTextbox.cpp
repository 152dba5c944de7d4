/*
 * Runs the large text box as a modal window over LargeTextboxModel. edit creates the window on
 * first use, places it over the owner, loads the model's text and runs the modal loop until Close,
 * WM_CLOSE or a gesture clears m_open; it then returns the field's text and empties the field. A
 * hook on the field posts kSelectionMessage after keys and mouse actions, and
 * selectionMayHaveChanged tells the model only when the selection turns from empty to not empty or
 * back. Each model call is followed by showView, which copies the view and lays the controls out
 * again.
 */
#include "desktop/win32/app/LargeTextbox.h"

#include "desktop/win32/Twips.h"
#include "desktop/win32/Wide.h"
#include "desktop/win32/app/Controls.h"
#include "desktop/win32/app/MessageLoop.h"
#include "desktop/win32/app/TextFit.h"

#include <algorithm>

namespace tessaline::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TessalineLargeTextbox";
constexpr COLORREF kBackground = RGB(128, 128, 255);
constexpr int kMarginTwips = 120;
constexpr int kButtonHeightTwips = 360;
constexpr int kCloseWidthTwips = 1200;
// Asks the window to look at the selection once the text box has handled a
// key or a click.
constexpr UINT kSelectionMessage = WM_APP + 1;

enum ControlId { kIdText = 100, kIdCopy, kIdClose };

}  // namespace

void LargeTextbox::makeControls() {
    m_copy = MakeControl(m_window, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, {}, kIdCopy);
    m_close = MakeControl(m_window, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, {}, kIdClose);
    SetFont(m_copy, m_buttonFont);
    SetFont(m_close, m_buttonFont);
    // The Copy button's caption follows the selection, however it is made.
    HookControl(m_text, [this](HWND, UINT message, WPARAM, LPARAM) {
        // A mouse move counts only while the left button is down (GetKeyState's high bit), which
        // is a selection being dragged.
        if (message == WM_KEYUP || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK ||
            (message == WM_MOUSEMOVE && (::GetKeyState(VK_LBUTTON) & 0x8000) != 0))
            ::PostMessageW(m_window, kSelectionMessage, 0, 0);
        // Never swallows: the field still handles every message itself.
        return false;
    });
}

void LargeTextbox::layOut() {
    const SIZE client = clientTwips();
    const int buttonsTop = client.cy - kMarginTwips - kButtonHeightTwips;
    PlaceControl(m_text, {kMarginTwips, kMarginTwips, client.cx - 2 * kMarginTwips, buttonsTop - 2 * kMarginTwips});
    // At least the design's widths; wider where a language's caption needs it.
    const int copyWidth = std::max(m_model.view().copyWidthTwips, TextWidthTwips(m_copy));
    const int closeWidth = std::max(kCloseWidthTwips, TextWidthTwips(m_close));
    PlaceControl(m_copy, {kMarginTwips, buttonsTop, copyWidth, kButtonHeightTwips});
    // Close keeps to the right margin and grows leftwards.
    PlaceControl(m_close, {client.cx - kMarginTwips - closeWidth, buttonsTop, closeWidth, kButtonHeightTwips});
}

std::u16string LargeTextbox::edit(HWND owner) {
    if (m_window == nullptr)
        create({kClassName, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, kBackground, FontFace::FixedPitch,
                ES_WANTRETURN | ES_NOHIDESEL, kLargeTextboxMinWidth, kLargeTextboxMinHeight},
               owner, kIdText);
    RECT main{};
    ::GetWindowRect(owner, &main);
    const WindowRect placed = PlacedOver({main.left, main.top, main.right - main.left, main.bottom - main.top},
                                         kLargeTextboxPlacement, WindowDpi(owner));
    ::SetWindowPos(m_window, nullptr, placed.left, placed.top, placed.width, placed.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    SetText(m_text, m_model.view().text);
    ::SendMessageW(m_text, EM_SETSEL, 0, 0);
    m_selected = false;
    showView();
    layOut();
    // The field gets the focus when the window is activated.
    m_focus.remember(m_text);
    m_open = true;
    RunModalLoop(m_window, owner, &m_open,
                 {[this](FocusedKind focused) { return m_model.returnPressed(focused); },
                  &LargeTextboxModel::escapePressed, {}, [this] { m_open = false; }, {}});
    // Read after the loop, so the result holds the person's edits.
    std::u16string result = GetText(m_text);
    // Emptied so the window keeps no copy of the text between uses.
    SetText(m_text, u"");
    return result;
}

void LargeTextbox::languageChanged() {
    if (m_window != nullptr)
        showView();
}

void LargeTextbox::showView() {
    const LargeTextboxView &view = m_model.view();
    SetText(m_window, view.title);
    SetText(m_close, view.closeCaption);
    SetText(m_copy, view.copyCaption);
    ::SendMessageW(m_text, EM_SETREADONLY, view.readOnly ? TRUE : FALSE, 0);
    // Captions can change width with the language, so the buttons are laid out again.
    layOut();
    // A new serial from the model collapses the selection to its start once and moves the focus to
    // Close; the same serial is never acted on twice.
    if (view.deselectSerial != m_deselectSerial) {
        m_deselectSerial = view.deselectSerial;
        DWORD start = 0;
        ::SendMessageW(m_text, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        ::SendMessageW(m_text, EM_SETSEL, start, static_cast<LPARAM>(start));
        m_selected = false;
        ::SetFocus(m_close);
    }
}

void LargeTextbox::selectionMayHaveChanged() {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(m_text, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool selected = start != end;
    // Only a change between an empty and a non-empty selection reaches the model.
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_model.selectionChanged(selected);
    showView();
}

void LargeTextbox::copy() {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(m_text, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::u16string whole = GetText(m_text);
    // The selection is used only when it is non-empty and within the text, otherwise the model
    // gets an empty view; start 3 and end 7 give the 4 characters from index 3.
    const std::u16string_view selected = start < end && end <= whole.size()
                                             ? std::u16string_view(whole).substr(start, end - start)
                                             : std::u16string_view();
    // whole outlives this call, as selected points into it.
    m_model.cmdCopyToClipboardClicked(whole, selected);
    showView();
}

LRESULT LargeTextbox::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kIdCopy && HIWORD(wParam) == BN_CLICKED)
            copy();
        else if (LOWORD(wParam) == kIdClose && HIWORD(wParam) == BN_CLICKED)
            m_open = false;
        return 0;
    case kSelectionMessage: selectionMayHaveChanged(); return 0;
    case WM_CLOSE: m_open = false; return 0;
    default: break;
    }
    return ::DefWindowProcW(m_window, message, wParam, lParam);
}

}  // namespace tessaline::win32
