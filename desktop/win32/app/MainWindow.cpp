/*
 * Holds the main window's behaviour, while its controls' layout is kept elsewhere. The constructor
 * wires the model to the clipboard, the dialogs and the panels. startup makes the window, then
 * lets the model call back showCaption, showWindow and startClock. showView brings every control
 * into line with the model's view, using serial numbers so that each text, caret, focus or
 * language change is applied once. handle sends each window message to the model or to a helper.
 * The destructor cancels any decryption and waits for it before anything is torn down.
 */
#include "desktop/win32/app/MainWindow.h"

#include "core/platform/UserNumberFormat.h"
#include "core/text/WebLink.h"
#include "desktop/win32/ShellOpen.h"
#include "desktop/win32/Wide.h"
#include "desktop/win32/app/Controls.h"
#include "desktop/win32/app/WindowRouting.h"

#include <string>
#include <utility>
#include <vector>

namespace tessaline::win32 {

namespace {

// The clock timer fires once a second, and each tick calls clockTicked and then showView.
constexpr UINT kClockInterval = 1000;  // milliseconds

void Enable(HWND control, bool enabled) { ::EnableWindow(control, enabled ? TRUE : FALSE); }

}  // namespace

// Members are initialised in their declaration order, so m_clipboard exists before
// m_modelClipboard wraps it, and m_model exists before the panels take their parts from it.
MainWindow::MainWindow(Dialogs &dialogs, MessageRoutines &routines)
    : m_dialogs(dialogs), m_modelDialogs(dialogs), m_modelClipboard(m_clipboard),
      m_model(routines, m_modelClipboard, m_modelDialogs, UserNumberFormat()),
      m_quickKey(m_model.quickKey(), dialogs,
                 [this] {
                     // A quick key change is reported to the model first, so that the redisplay
                     // shows its result.
                     m_model.quickKeyChanged();
                     showView();
                 }),
      m_largeTextbox(m_model.largeTextbox()), m_help(m_model.helpWindow()), m_receivedFiles(m_model.receivedFiles()),
      m_attachFiles(m_model.attachFiles()), m_focus([this] { return control(m_model.view().focus); }) {
    // This handler is cleared in the destructor, so no clipboard change reaches a model that is
    // being torn down.
    m_clipboard.setChangeHandler([this] { m_model.clipboardChanged(); });
}

MainWindow::~MainWindow() {
    // The engine and the model are the thread's until it has ended, which a
    // cancel makes soon.
    m_model.cmdCancelDecryptionClicked();
    m_decryption.finish();
    m_clipboard.setChangeHandler({});
    // m_window is already null if WM_DESTROY has come, so only a live window is destroyed here.
    if (m_window != nullptr)
        ::DestroyWindow(m_window);
}

bool MainWindow::startup() {
    // The window must exist before the key gestures and the dialogs' owner can use it, and model
    // startup comes last because it calls back into this shell.
    createWindow();
    SetKeyGestures(m_window, &m_keyGestures);
    m_modelDialogs.setOwner(m_window);
    return m_model.startup(*this);
}

void MainWindow::showCaption(std::u16string_view caption) { SetText(m_window, caption); }

void MainWindow::showWindow() {
    ::ShowWindow(m_window, SW_SHOW);
    ::UpdateWindow(m_window);
}

// The timer id kClockTimer is how handle tells this timer apart from the busy timer.
void MainWindow::startClock() { ::SetTimer(m_window, kClockTimer, kClockInterval, nullptr); }

// UpdateWindow has drawn the window already.
void MainWindow::afterDrawn(std::function<void()> drawn) { drawn(); }

void MainWindow::showView() {
    // Setting text or a selection sends notifications that route back to showView, and this flag
    // makes such a nested call return at once.
    if (m_showing)
        return;
    m_showing = true;
    const MainWindowView &view = m_model.view();
    if (view.controlsEnabled)
        giveInputBack();
    // The list's choice is set only when the model's language changed: the
    // list reports a choice in several notifications, and setting it back in
    // between would undo the choice before the model has heard of it.
    if (view.languageSerial != m_languageSerial || view.language != m_shownLanguage) {
        // A new serial rebuilds all captions and refills the list. A new language alone only moves
        // the selection.
        if (view.languageSerial != m_languageSerial) {
            m_languageSerial = view.languageSerial;
            applyCaptions();
        }
        m_shownLanguage = view.language;
        const LRESULT items = ::SendMessageW(m_cboLanguage, CB_GETCOUNT, 0, 0);
        // The item whose data equals view.language is selected. If no item matches, the selection
        // is left as it is, which after a refill means none.
        for (LRESULT i = 0; i < items; ++i)
            if (::SendMessageW(m_cboLanguage, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == view.language)
                ::SendMessageW(m_cboLanguage, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }

    ::SendMessageW(m_optEncrypt, BM_SETCHECK, view.encrypt ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageW(m_optDecrypt, BM_SETCHECK, view.encrypt ? BST_UNCHECKED : BST_CHECKED, 0);
    ::SendMessageW(m_txbText, EM_SETREADONLY, view.textReadOnly ? TRUE : FALSE, 0);
    Enable(m_cmdCopyFromClipboard, view.copyFromClipboardEnabled);
    Enable(m_cmdLoadTextbox, view.loadEnabled);
    Enable(m_cmdClearTextbox, view.clearEnabled);
    Enable(m_cmdSaveTextbox, view.saveEnabled);
    Enable(m_cmdEnlargeTextbox, view.enlargeEnabled);
    // Only a change of mode sets the options' fonts: a font set redraws its
    // control, and the view is shown again on every tick of the clock.
    if (m_shownMode != static_cast<int>(view.encrypt)) {
        m_shownMode = static_cast<int>(view.encrypt);
        SetFont(m_optEncrypt, view.encrypt ? m_boldLabelFont : m_labelFont);
        SetFont(m_optDecrypt, view.encrypt ? m_labelFont : m_boldLabelFont);
    }
    // When the files panels need a different height, the window is resized to fit them.
    if (filesHeight() != m_filesHeight)
        fitHeight();
    Enable(m_cmdEncryptMessage, view.encryptEnabled);
    Enable(m_cmdDecryptMessage, view.decryptEnabled);

    // The text is written only when the model's serial moves, and only if it differs, to avoid a
    // needless EN_CHANGE. The control's resulting text is then reported back to the model.
    if (view.textSerial != m_textSerial) {
        m_textSerial = view.textSerial;
        // The text box reports the text back through its change handler.
        if (GetText(m_txbText) != m_model.text())
            SetText(m_txbText, m_model.text());
        m_model.textShown(GetText(m_txbText));
    }
    if (view.caretSerial != m_caretSerial) {
        m_caretSerial = view.caretSerial;
        // Start puts the caret at 0, and the other choice puts it at the end. For example, a
        // 12-character text gets the empty selection 12..12.
        const WPARAM at = view.caret == TextCaret::Start ? 0 : static_cast<WPARAM>(::GetWindowTextLengthW(m_txbText));
        ::SendMessageW(m_txbText, EM_SETSEL, at, static_cast<LPARAM>(at));
        ::SendMessageW(m_txbText, EM_SCROLLCARET, 0, 0);
    }
    // The statuses are rewritten only on a difference, so unchanged clock ticks do not repaint the
    // labels.
    if (GetText(m_lblTextbox) != view.textboxStatus)
        SetText(m_lblTextbox, view.textboxStatus);
    if (GetText(m_lblClipboard) != view.clipboardStatus)
        SetText(m_lblClipboard, view.clipboardStatus);

    keepTabOrder();
    showDecryption();
    if (view.focusSerial != m_focusSerial) {
        m_focusSerial = view.focusSerial;
        const HWND target = control(view.focus);
        // A request is used up even when the window is hidden or disabled, or the target cannot
        // take the focus. In that case it is dropped, not kept for later.
        if (::IsWindowVisible(m_window) && ::IsWindowEnabled(m_window) && CanTakeFocus(m_window, target))
            ::SetFocus(target);
    }
    // A control disabled or hidden with the focus (Clear, once the text is
    // gone) leaves it to none; the model's choice takes it then.
    m_focus.keepOnControl(m_window);
    m_showing = false;
}

// Returns nullptr for a value that no case names.
HWND MainWindow::control(MainControl which) const {
    switch (which) {
    case MainControl::EncryptOption: return m_optEncrypt;
    case MainControl::DecryptOption: return m_optDecrypt;
    case MainControl::LanguageList: return m_cboLanguage;
    case MainControl::TextBox: return m_txbText;
    case MainControl::ClearButton: return m_cmdClearTextbox;
    case MainControl::CopyButton: return m_cmdCopyFromClipboard;
    case MainControl::LoadButton: return m_cmdLoadTextbox;
    case MainControl::SaveButton: return m_cmdSaveTextbox;
    case MainControl::EnlargeButton: return m_cmdEnlargeTextbox;
    case MainControl::QuickKey: return m_quickKey.keyButton();
    case MainControl::KeyField: return m_quickKey.keyField();
    case MainControl::HideShowKey: return m_quickKey.hideShowButton();
    case MainControl::ClearKey: return m_quickKey.clearButton();
    case MainControl::EncryptButton: return m_cmdEncryptMessage;
    case MainControl::DecryptButton: return m_cmdDecryptMessage;
    case MainControl::HelpButton: return m_cmdHelp;
    case MainControl::QuitButton: return m_cmdQuit;
    case MainControl::AttachButton: return m_attachFiles.attachButton();
    case MainControl::RemoveButton: return m_attachFiles.removeButton();
    case MainControl::AttachedFiles: return m_attachFiles.list();
    case MainControl::SaveReceivedFile1: return m_receivedFiles.saveButton(0);
    case MainControl::SaveReceivedFile2: return m_receivedFiles.saveButton(1);
    case MainControl::SaveReceivedFile3: return m_receivedFiles.saveButton(2);
    case MainControl::CancelDecryption: return m_cmdCancelDecryption;
    }
    return nullptr;
}

std::optional<MainControl> MainWindow::focusedControl() const {
    const HWND focused = ::GetFocus();
    // The null check matters: an unmade control returns nullptr, which would otherwise match when
    // no window has the focus.
    return FindMainControl([&](MainControl which) { return focused != nullptr && control(which) == focused; });
}

// The options are one group, which Tab enters at the chosen one, as in
// every dialog; the lists and rows made with their first file join the
// order then.
void MainWindow::keepTabOrder() {
    // The unchosen option is left out of the order and loses WS_TABSTOP.
    const HWND unchosen = m_model.view().encrypt ? m_optDecrypt : m_optEncrypt;
    std::vector<HWND> order;
    for (const MainControl which : MainWindowModel::tabOrder()) {
        const HWND made = control(which);
        if (made != nullptr && made != unchosen)
            order.push_back(made);
    }
    // Runs on every showView, clock ticks included, so an unchanged order costs nothing more.
    if (order == m_tabOrder)
        return;
    m_tabOrder = order;
    KeepTabOrder(order);
    ::SetWindowLongPtrW(unchosen, GWL_STYLE, ::GetWindowLongPtrW(unchosen, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_TABSTOP));
}

// The model keeps the text box's text and says what an over-long one loses;
// the removal comes back here as a change like any other.
void MainWindow::textChanged() {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(m_txbText, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The end of the current selection is passed to the model as the caret position.
    const TextLimitCut cut = m_model.textChanged(GetText(m_txbText), static_cast<std::ptrdiff_t>(end));
    if (cut.needed) {
        // The cut selects the range and replaces it with nothing, then leaves the caret where it
        // began. For example, position 10 and count 5 remove characters 10 to 14.
        const auto from = static_cast<WPARAM>(cut.position);
        ::SendMessageW(m_txbText, EM_SETSEL, from, static_cast<LPARAM>(cut.position + cut.count));
        ::SendMessageW(m_txbText, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
        ::SendMessageW(m_txbText, EM_SETSEL, from, static_cast<LPARAM>(from));
    }
}

// The enlarged window hands its text back to the model, which cuts back an
// over-long text with its message.
void MainWindow::enlarge() {
    // False from the model means the enlarged editor is not opened at all.
    if (!m_model.cmdEnlargeTextboxClicked())
        return;
    const std::u16string text = m_largeTextbox.edit(m_window);
    m_model.largeTextboxClosed(text);
}

void MainWindow::filesDropped(HDROP drop) {
    // The model gets the dropped files, and the view is shown again since this path bypasses
    // command.
    m_model.filesDropped(DroppedFiles(drop));
    showView();
}

void MainWindow::openPublisherPage() {
    const std::u16string_view address = PublisherWebAddress();
    const ShellOpenResult result = ShellOpen(m_window, address);
    // On failure, the message names the address and the code that ShellOpen returned.
    if (!result.succeeded())
        m_dialogs.messageBox(m_window, WebLinkFailureText(address, result.code), WebLinkFailureTitle(),
                             DialogIcon::Exclamation);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // The focus helper sees every message first, and any it handles ends here with 0.
    if (m_focus.handle(m_window, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY:
        // Notifications the attachment panel does not claim fall through to DefWindowProcW.
        if (m_attachFiles.notify(*reinterpret_cast<const NMHDR *>(lParam)))
            return 0;
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return colours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_TIMER:
        if (wParam == kClockTimer) {
            m_model.clockTicked();
            showView();
        } else if (wParam == kBusyTimer) {
            busyDelayPassed();
        }
        return 0;
    // This message arrives from the decryption thread when its work has ended.
    case kDecryptionEndedMessage: decryptionEnded(); return 0;
    case WM_DPICHANGED: followDpiChange(wParam, lParam); return 0;
    case WM_SETCURSOR:
        // While busy, every control except Cancel shows the wait cursor. Returning TRUE stops
        // DefWindowProcW from restoring the class cursor.
        if (m_busyCursor && reinterpret_cast<HWND>(wParam) != m_cmdCancelDecryption) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        if (reinterpret_cast<HWND>(wParam) == m_lblPublisher && PublisherNameIsLink()) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_CLOSE: close(); return 0;
    case WM_DESTROY:
        // Cleared so that the destructor does not destroy the window a second time, and the quit
        // message ends the message loop.
        m_window = nullptr;
        ::PostQuitMessage(0);
        return 0;
    default: break;
    }
    return ::DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // createWindow passes this as the creation parameter, and RouteToOwner dispatches through
    // m_window and handle.
    return RouteToOwner<MainWindow, &MainWindow::m_window, &MainWindow::handle>(window, message, wParam, lParam);
}

}  // namespace tessaline::win32
