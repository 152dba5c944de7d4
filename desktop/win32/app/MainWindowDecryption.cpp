// The Decrypt button's sequence and the close request, as the model steps
// them: the window only runs the decryption on its thread, keeps the
// controls' input away while the model says so, and shows the busy panel
// and pointer.
#include "desktop/win32/app/MainWindow.h"

#include "core/models/BusyCursor.h"
#include "desktop/win32/app/Controls.h"

namespace tessaline::win32 {

namespace {

// The panel lies over the middle of the text box: its text above, its
// Cancel below.
constexpr TwipsRect kBusyPanel{3100, 720, 4800, 1100};
constexpr TwipsRect kBusyCancel{kBusyPanel.left + 1050, kBusyPanel.top + 600, 2700, 360};

void Raise(HWND control) {
    ::SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

void MainWindow::createBusyPanel(int labelId, int cancelId) {
    m_lblDecrypting = MakeControl(m_window, L"STATIC", SS_CENTER | SS_NOPREFIX | WS_BORDER | WS_CLIPSIBLINGS,
                                  kBusyPanel, labelId);
    m_cmdCancelDecryption =
        MakeControl(m_window, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | WS_CLIPSIBLINGS, kBusyCancel, cancelId);
    SetFont(m_lblDecrypting, m_labelFont);
    Show(m_lblDecrypting, false);
    Show(m_cmdCancelDecryption, false);
}

void MainWindow::decrypt() {
    const bool started = m_model.cmdDecryptMessageClicked();
    showView();
    if (!started)
        return;
    ::SetTimer(m_window, kBusyTimer, kBusyCursorDelayMs, nullptr);
    m_decryption.start(m_window, kDecryptionEndedMessage, [this] { return m_model.runDecryption(); });
}

void MainWindow::busyDelayPassed() {
    ::KillTimer(m_window, kBusyTimer);
    m_model.busyDelayPassed();
    showView();
}

void MainWindow::decryptionEnded() {
    const DecryptOutcome outcome = m_decryption.finish();
    ::KillTimer(m_window, kBusyTimer);
    m_model.endDecryption(outcome, [this] { showView(); }, [this] { close(); });
}

KeyGesture MainWindow::escapePressed() {
    const KeyGesture gesture = m_model.escapePressed();
    showView();
    return gesture;
}

void MainWindow::close() {
    if (!m_model.closeRequested()) {
        showView();
        return;
    }
    ::KillTimer(m_window, kClockTimer);
    ::DestroyWindow(m_window);
}

// The controls' input is taken away by disabling every control but Quit and
// the busy panel, and given back to exactly those that were enabled; the
// view then sets its own.
void MainWindow::takeInput() {
    for (HWND child = ::GetWindow(m_window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == m_cmdQuit || child == m_lblDecrypting || child == m_cmdCancelDecryption ||
            !::IsWindowEnabled(child))
            continue;
        ::EnableWindow(child, FALSE);
        m_inputTaken.push_back(child);
    }
}

void MainWindow::giveInputBack() {
    for (const HWND control : m_inputTaken)
        if (::IsWindow(control))
            ::EnableWindow(control, TRUE);
    m_inputTaken.clear();
}

void MainWindow::showDecryption() {
    const MainWindowView &view = m_model.view();
    ::EnableWindow(m_cmdQuit, view.quitEnabled ? TRUE : FALSE);
    if (!view.controlsEnabled)
        takeInput();
    if (view.busy != ::IsWindowVisible(m_lblDecrypting)) {
        if (view.busy) {
            Raise(m_lblDecrypting);
            Raise(m_cmdCancelDecryption);
        }
        Show(m_lblDecrypting, view.busy);
        Show(m_cmdCancelDecryption, view.busy);
        setBusyCursor(view.busy);
    }
}

void MainWindow::setBusyCursor(bool busy) {
    m_busyCursor = busy;
    // The pointer takes its new shape now, not at the next move of the mouse.
    POINT at{};
    const HWND under = ::GetCursorPos(&at) ? ::WindowFromPoint(at) : nullptr;
    if (under != nullptr && ::GetAncestor(under, GA_ROOT) == m_window)
        ::SetCursor(::LoadCursorW(nullptr, busy && under != m_cmdCancelDecryption ? IDC_WAIT : IDC_ARROW));
}

}  // namespace tessaline::win32
