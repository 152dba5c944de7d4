#include "desktop/win32/app/QuickKeyPanel.h"

#include "desktop/win32/Twips.h"
#include "desktop/win32/app/Controls.h"

#include <string>

namespace tessaline::win32 {

namespace {

// Inside the panel, in twips.
constexpr int kButtonTop = 210;
constexpr int kButtonHeight = 360;
constexpr int kKeyButtonLeft = 105;
constexpr int kKeyButtonWidth = 1100;
constexpr int kFieldLeft = 1305;
constexpr int kFieldTop = 225;
constexpr int kFieldWidth = 5000;
constexpr int kFieldHeight = 330;
constexpr int kHideShowWidth = 1500;
constexpr int kClearWidth = 1500;
constexpr int kFieldPoints = 825;  // hundredths

enum Offset { kKey, kField, kHideShow, kClear };

}  // namespace

QuickKeyPanel::QuickKeyPanel(QuickKeyPanelModel &model, Dialogs &dialogs, std::function<void()> focusMainWindow)
    : m_dialogs(dialogs), m_focusMainWindow(std::move(focusMainWindow)), m_keyDialog(m_keyDialogModel, dialogs),
      m_model(model) {}

QuickKeyPanel::~QuickKeyPanel() {
    if (m_field != nullptr)
        ::SetWindowTextW(m_field, L"");
}

void QuickKeyPanel::create(HWND parent, int left, int top, int width, int firstId) {
    m_parent = parent;
    m_firstId = firstId;
    m_keyButton = MakeControl(parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON,
                              {left + kKeyButtonLeft, top + kButtonTop, kKeyButtonWidth, kButtonHeight}, firstId + kKey);
    m_field = MakeControl(parent, L"EDIT", ES_READONLY | ES_AUTOHSCROLL,
                          {left + kFieldLeft, top + kFieldTop, kFieldWidth, kFieldHeight}, firstId + kField,
                          WS_EX_CLIENTEDGE);
    // The no-key label stands beside the field, to the panel's right end.
    const int labelLeft = left + kFieldLeft + kFieldWidth + 100;
    m_noKey = MakeControl(parent, L"STATIC", SS_LEFT,
                          {labelLeft, top + kFieldTop + 50, left + width - labelLeft - 200, kFieldHeight}, 0);
    m_hideShow = MakeControl(parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON,
                             {labelLeft, top + kButtonTop, kHideShowWidth, kButtonHeight}, firstId + kHideShow);
    m_clear = MakeControl(parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON,
                          {labelLeft + kHideShowWidth + 150, top + kButtonTop, kClearWidth, kButtonHeight},
                          firstId + kClear);
    m_fieldFont = MakeFont(FontFace::FixedPitch, kFieldPoints, WindowDpi(parent));
    SetFont(m_field, m_fieldFont);
    // A click into the empty field asks for a key, as the Key button does,
    // rather than doing nothing in a field that cannot be typed into. The
    // field has its button-up first: it lets go of the mouse it took on
    // button-down, which a dialog opened in between would leave captured,
    // every later click in the window going to the field.
    HookControl(m_field, [this](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_LBUTTONUP && m_model.fieldClicked())
            ::PostMessageW(m_parent, WM_COMMAND, MAKEWPARAM(m_firstId + kKey, BN_CLICKED),
                           reinterpret_cast<LPARAM>(m_keyButton));
        return false;
    });
}

void QuickKeyPanel::setFonts(const Font &keyButton, const Font &buttons, const Font &label) {
    SetFont(m_keyButton, keyButton);
    SetFont(m_hideShow, buttons);
    SetFont(m_clear, buttons);
    SetFont(m_noKey, label);
}

ScaledFont QuickKeyPanel::fieldFont() { return {&m_fieldFont, FontFace::FixedPitch, kFieldPoints}; }

bool QuickKeyPanel::command(int id, int code) {
    if (code != BN_CLICKED)
        return id >= m_firstId && id <= m_firstId + kClear;
    switch (id - m_firstId) {
    case kKey: keyClicked(); return true;
    case kHideShow:
        m_model.hideShow();
        showView();
        return true;
    case kClear: clearClicked(); return true;
    default: return false;
    }
}

void QuickKeyPanel::languageChanged() {
    m_model.languageChanged();
    m_keyDialog.languageChanged();
    showView();
}

void QuickKeyPanel::keyClicked() {
    m_keyDialog.run(m_parent);
    m_model.keyDialogClosed(m_keyDialogModel);
    showView();
}

void QuickKeyPanel::clearClicked() {
    if (const auto question = m_model.clear()) {
        showView();  // the key about to go, unless it was typed concealed
        m_model.clearAnswered(m_dialogs.messageBox(m_parent, *question));
    }
    showView();
}

void QuickKeyPanel::showView() {
    const QuickKeyPanelView &v = m_model.view();
    const std::u16string shown = v.keyInField ? std::u16string(m_model.strQuickKey()) : std::u16string();
    if (GetText(m_field) != shown)
        SetText(m_field, shown);
    SetText(m_keyButton, v.keyCaption);
    SetText(m_hideShow, v.hideShowCaption);
    SetText(m_clear, v.clearCaption);
    SetText(m_noKey, v.noKeyText);
    Show(m_hideShow, v.hideShowVisible);
    Show(m_clear, v.clearVisible);
    Show(m_noKey, v.noKeyVisible);
    switch (v.focus) {
    case QuickKeyFocus::Unchanged: break;
    case QuickKeyFocus::MainWindow: m_focusMainWindow(); break;
    case QuickKeyFocus::KeyButton: ::SetFocus(m_keyButton); break;
    }
}

}  // namespace tessaline::win32
