/*
 * Runs the key entry dialog as a modal window over KeyDialogModel. run creates the window and its
 * controls on first use, places it over the owner, empties the field, activates the model and
 * loops until yes or leave clears m_open. Each action of the person (typing, the conceal box, Yes,
 * No, Cancel, closing) goes to the model first, and showModel then copies the model's whole view
 * back onto the controls. m_applying is set while the code itself changes the field's text, so the
 * EN_CHANGE that causes is not reported as typing.
 */
#include "desktop/win32/app/KeyDialog.h"

#include "desktop/win32/Twips.h"
#include "desktop/win32/Wide.h"
#include "desktop/win32/app/Controls.h"
#include "desktop/win32/app/DpiChange.h"
#include "desktop/win32/app/MessageLoop.h"
#include "desktop/win32/app/TextFit.h"
#include "desktop/win32/app/WindowRouting.h"

#include <algorithm>
#include <string>

namespace tessaline::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TessalineKeyDialog";
// Used both as the class brush and, in WM_CTLCOLORSTATIC, as the labels' background, so labels
// blend with the window.
constexpr COLORREF kBackground = RGB(0, 192, 192);
constexpr int kDialogHeightTwips = 2005;
constexpr int kRowTopTwips = 930;
constexpr int kButtonWidthTwips = 1300;
constexpr int kButtonHeightTwips = 360;
constexpr int kQuestionFrameWidthTwips = 6000;
constexpr int kChecksumWidthTwips = 2800;
constexpr int kConcealWidthTwips = 4000;
constexpr int kLineHeightTwips = 330;
constexpr int kLabelPoints = 975;  // hundredths
constexpr int kKeyPoints = 975;

enum ControlId { kIdKey = 100, kIdConceal, kIdYes, kIdNo, kIdCancel };

}  // namespace

KeyDialog::KeyDialog(KeyDialogModel &model, Dialogs &dialogs) : m_model(model), m_dialogs(dialogs) {}

KeyDialog::~KeyDialog() {
    if (m_window != nullptr)
        ::DestroyWindow(m_window);
}

void KeyDialog::create(HWND owner) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &KeyDialog::WindowProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // The brush is owned by m_background; the class paints with it for as long as the window
    // lives.
    m_background.reset(::CreateSolidBrush(kBackground));
    windowClass.hbrBackground = m_background.get();
    windowClass.lpszClassName = kClassName;
    ::RegisterClassExW(&windowClass);
    // WS_EX_CONTROLPARENT lets Tab navigation reach into this window's controls; the size stays
    // zero until run places the window.
    m_window = ::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kClassName, L"",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, owner, nullptr,
                                 ::GetModuleHandleW(nullptr), this);

    // Fonts are made at this window's density; WM_DPICHANGED makes them again later.
    const int dpi = WindowDpi(m_window);
    m_labelFont = MakeFont(FontFace::Proportional, kLabelPoints, dpi);
    m_keyFont = MakeFont(FontFace::FixedPitch, kKeyPoints, dpi);
    m_prompt = MakeControl(m_window, L"STATIC", SS_LEFT | SS_NOPREFIX, {}, 0);
    m_checksum = MakeControl(m_window, L"STATIC", SS_RIGHT | SS_NOPREFIX, {}, 0);
    m_key = MakeControl(m_window, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, {}, kIdKey, WS_EX_CLIENTEDGE);
    m_conceal = MakeControl(m_window, L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, {}, kIdConceal);
    m_refusal = MakeControl(m_window, L"STATIC", SS_LEFT | SS_NOPREFIX, {}, 0);
    m_question = MakeControl(m_window, L"STATIC", SS_LEFT | SS_NOPREFIX, {}, 0);
    m_yes = MakeControl(m_window, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, {}, kIdYes);
    m_no = MakeControl(m_window, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, {}, kIdNo);
    m_cancel = MakeControl(m_window, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, {}, kIdCancel);
    for (HWND control : {m_prompt, m_checksum, m_conceal, m_refusal, m_question, m_yes, m_no, m_cancel})
        SetFont(control, m_labelFont);
    SetFont(m_key, m_keyFont);

    // A typed character the key cannot hold is refused before it reaches
    // the field, with the model's message; pasted text is not refused.
    HookControl(m_key, [this](HWND, UINT message, WPARAM wParam, LPARAM) {
        // Characters below 0x20 go to the field unasked; each other typed character is offered to
        // the model on its own.
        if (message != WM_CHAR || wParam < 0x20)
            return false;
        const char16_t typed[1] = {static_cast<char16_t>(wParam)};
        const auto box = m_model.keystroke(std::u16string_view(typed, 1));
        // No message box means the model accepts the character and the field gets it as usual;
        // returning true below swallows it.
        if (!box)
            return false;
        m_dialogs.messageBox(m_window, *box);
        return true;
    });
}

// The field spans the dialog; the question with Yes and No keeps to the
// right edge, Cancel ends under the field's right end. A prompt longer than
// its line (German) takes the lines it needs, and everything below moves
// down by them.
int KeyDialog::layOut(int widthTwips) {
    const int margin = kKeyDialogMarginTwips;
    const int right = widthTwips - margin;
    // The prompt shares the top line with the checksum at the right edge.
    const int promptWidth = right - margin - kChecksumWidthTwips;
    const int promptHeight = std::max(kLineHeightTwips, WrappedTextHeightTwips(m_prompt, promptWidth));
    // down is what the wrapped prompt adds to one line: a prompt needing 660 twips gives down =
    // 330, and the field, check box and bottom row all move 330 twips lower.
    const int down = promptHeight - kLineHeightTwips;
    const int rowTop = kRowTopTwips + down;
    PlaceControl(m_prompt, {margin, kKeyDialogTopMarginTwips, promptWidth, promptHeight});
    PlaceControl(m_checksum, {right - kChecksumWidthTwips, kKeyDialogTopMarginTwips, kChecksumWidthTwips, kLineHeightTwips});
    // The field starts 420 twips down and the check box 500 below that, both shifted by down.
    PlaceControl(m_key, {margin, 420 + down, right - margin, kKeyFieldHeightTwips});
    PlaceControl(m_conceal, {margin, 420 + 500 + down, kConcealWidthTwips, kLineHeightTwips});
    const int cancelLeft = right - kButtonWidthTwips;
    const int refusalLeft = margin + kConcealWidthTwips + 100;
    // The refusal text fills the gap between the check box and Cancel, 100 twips from each, two
    // lines tall.
    PlaceControl(m_refusal, {refusalLeft, rowTop, cancelLeft - 100 - refusalLeft, 2 * kLineHeightTwips});
    PlaceControl(m_cancel, {cancelLeft, rowTop, kButtonWidthTwips, kButtonHeightTwips});
    // The question frame ends at the right margin; its text gets what Yes, No and their gap leave:
    // 6000 − 2·1300 − 200 = 3200 twips.
    const int frameLeft = right - kQuestionFrameWidthTwips;
    PlaceControl(m_question, {frameLeft, rowTop + 30, kQuestionFrameWidthTwips - 2 * kButtonWidthTwips - 200,
                              2 * kLineHeightTwips});
    // No takes the same rectangle as Cancel; showModel shows each by its own flag from the view.
    PlaceControl(m_yes, {right - 2 * kButtonWidthTwips - 100, rowTop, kButtonWidthTwips, kButtonHeightTwips});
    PlaceControl(m_no, {right - kButtonWidthTwips, rowTop, kButtonWidthTwips, kButtonHeightTwips});
    return down;
}

void KeyDialog::run(HWND owner) {
    // Created once; later runs reuse the window and its controls.
    if (m_window == nullptr)
        create(owner);
    RECT ownerArea{};
    ::GetWindowRect(owner, &ownerArea);
    const int dpi = WindowDpi(owner);
    const WindowRect placed =
        PlacedOver({ownerArea.left, ownerArea.top, ownerArea.right - ownerArea.left, ownerArea.bottom - ownerArea.top},
                   kKeyDialogPlacement, dpi);
    // Width comes from the placement over the owner, height from the design at the owner's
    // density.
    const int width = placed.width;
    ::SetWindowPos(m_window, nullptr, placed.left, placed.top, width, TwipsToPixels(kDialogHeightTwips, dpi),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // Emptying the field must not reach the model as typing.
    m_applying = true;
    SetText(m_key, u"");
    m_applying = false;
    // Activated once the field is empty and before the view is read, so the first showing reflects
    // a fresh state.
    m_model.activate();
    showModel();
    // Laid out once the prompt of the language shown is in place.
    RECT client{};
    ::GetClientRect(m_window, &client);
    // The client width is converted to twips at the owner's density, so layOut works in design
    // units.
    const int down = layOut(ScaleRounded(client.right, kTwipsPerInch, dpi));
    // Only a longer prompt makes the window taller; width and position stay.
    if (down > 0)
        ::SetWindowPos(m_window, nullptr, 0, 0, width, TwipsToPixels(kDialogHeightTwips + down, dpi),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    m_open = true;
    // Returns once yes or leave clears m_open; Return goes through the model with the kind of the
    // focused control.
    RunModalLoop(m_window, owner, &m_open,
                 {[this](FocusedKind focused) { return m_model.returnPressed(focused); },
                  &KeyDialogModel::escapePressed, [this] { yes(); }, [this] { leave(); }, {}});
    // The field held the key; it is not left in a hidden window.
    m_applying = true;
    SetText(m_key, u"");
    m_applying = false;
}

void KeyDialog::showModel() {
    const KeyDialogView &v = m_model.view();
    // Everything set below is flagged, so the field's EN_CHANGE from it is not taken for typing.
    m_applying = true;
    SetText(m_window, v.title);
    SetText(m_prompt, v.prompt);
    SetText(m_checksum, v.countOrChecksum);
    SetText(m_conceal, v.concealCaption);
    ::SendMessageW(m_conceal, BM_SETCHECK, v.concealed ? BST_CHECKED : BST_UNCHECKED, 0);
    Show(m_conceal, v.concealVisible);
    ::SendMessageW(m_key, EM_SETPASSWORDCHAR, v.echo == KeyEcho::Masked ? kKeyMaskCharacter : 0, 0);
    ::InvalidateRect(m_key, nullptr, TRUE);
    ::SendMessageW(m_key, EM_SETLIMITTEXT, static_cast<WPARAM>(v.maxLength), 0);
    SetText(m_refusal, v.refusalText);
    // The refusal label is shown only while there is a refusal to show.
    Show(m_refusal, !v.refusalText.empty());
    SetText(m_question, v.question);
    SetText(m_yes, v.yesCaption);
    SetText(m_no, v.noCaption);
    SetText(m_cancel, v.cancelCaption);
    for (HWND control : {m_question, m_yes, m_no})
        Show(control, v.offered);
    Show(m_cancel, v.cancelVisible);
    m_applying = false;
    // The caret goes after the last character, so further typing appends.
    if (v.focus == KeyDialogFocus::KeyField) {
        ::SetFocus(m_key);
        const int end = ::GetWindowTextLengthW(m_key);
        ::SendMessageW(m_key, EM_SETSEL, static_cast<WPARAM>(end), end);
    }
    // Focus left on a button that has just been hidden goes back to the field.
    const HWND focused = ::GetFocus();
    // Only the dialog's direct children are checked here.
    if (focused != nullptr && ::GetParent(focused) == m_window && !::IsWindowVisible(focused))
        ::SetFocus(m_key);
}

void KeyDialog::yes() {
    // A Yes the model does not close on refreshes the view and keeps the dialog open.
    if (!m_model.yes().close) {
        showModel();
        return;
    }
    m_applying = true;
    // The model's key is written into the field before the loop ends; run empties the field again
    // afterwards.
    SetText(m_key, m_model.key());
    m_applying = false;
    m_open = false;
}

void KeyDialog::leave() {
    m_model.leave();
    m_open = false;
}

void KeyDialog::command(int id, int code) {
    switch (id) {
    case kIdKey:
        // Changes made by the code are skipped; each real edit sends the field's whole text.
        if (code == EN_CHANGE && !m_applying) {
            m_model.typed(GetText(m_key));
            showModel();
        }
        break;
    case kIdConceal:
        if (code == BN_CLICKED) {
            // The box's state as it is after the click.
            m_model.concealToggled(::SendMessageW(m_conceal, BM_GETCHECK, 0, 0) == BST_CHECKED);
            showModel();
        }
        break;
    case kIdYes: yes(); break;
    case kIdNo:
    case kIdCancel:
    // No, Cancel, IDCANCEL and WM_CLOSE all leave through the model.
    case IDCANCEL: leave(); break;
    default: break;
    }
}

LRESULT KeyDialog::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: command(LOWORD(wParam), HIWORD(wParam)); return 0;
    // Each static child is drawn with the text colour set here on the window's brush.
    case WM_CTLCOLORSTATIC: {
        const HDC context = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(context, RGB(255, 255, 255));
        ::SetBkColor(context, kBackground);
        return reinterpret_cast<LRESULT>(m_background.get());
    }
    case WM_CLOSE: leave(); return 0;
    case WM_DPICHANGED:
        // Both fonts are made again at the new density from their design sizes.
        FollowDpiChange(m_window, wParam, lParam,
                        {{&m_labelFont, FontFace::Proportional, kLabelPoints}, {&m_keyFont, FontFace::FixedPitch, kKeyPoints}});
        return 0;
    default: return ::DefWindowProcW(m_window, message, wParam, lParam);
    }
}

LRESULT CALLBACK KeyDialog::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return RouteToOwner<KeyDialog, &KeyDialog::m_window, &KeyDialog::handle>(window, message, wParam, lParam);
}

}  // namespace tessaline::win32
