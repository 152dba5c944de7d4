#include "desktop/win32/app/MainWindow.h"

#include "core/models/BusyCursor.h"
#include "core/platform/UserNumberFormat.h"
#include "core/text/Identity.h"
#include "core/text/WebLink.h"
#include "desktop/win32/DroppedFiles.h"
#include "desktop/win32/ShellOpen.h"
#include "desktop/win32/Twips.h"
#include "desktop/win32/Wide.h"
#include "desktop/win32/app/Controls.h"
#include "desktop/win32/app/DpiChange.h"
#include "desktop/win32/app/TextFit.h"
#include "desktop/win32/app/WindowRouting.h"
#include "desktop/win32/resources/ResourceIds.h"

#include <process.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tessaline::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TessalineMainWindow";
constexpr UINT_PTR kClockTimer = 1;
constexpr UINT kClockInterval = 1000;  // milliseconds
constexpr UINT_PTR kBusyCursorTimer = 2;
// The decryption thread's word that it has ended.
constexpr UINT kDecryptionEndedMessage = WM_APP + 1;
constexpr COLORREF kWindowColour = RGB(128, 128, 255);
constexpr COLORREF kLabelColour = RGB(255, 255, 255);
constexpr COLORREF kOptionColour = RGB(255, 255, 0);
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kTextBackground = RGB(255, 255, 255);
constexpr COLORREF kTextColour = RGB(0, 0, 0);

// The client area's width; the height is the action buttons' frame's
// bottom plus 800, as start-up cuts it.
constexpr int kClientWidthTwips = 10965;
constexpr int kWindowHeightTwips = 4000 + 1080 + 800;
constexpr int kNoticeTopTwips = kWindowHeightTwips - 750;
constexpr int kCopyrightWidth = 1905 - 75;
constexpr int kLabelPoints = 975;  // hundredths
constexpr int kTextPoints = 900;
constexpr int kLanguageListHeightTwips = 1500;
constexpr int kClipboardLabelWidthTwips = 3780;
// The mode options in English, and in a language whose longer encrypt
// caption takes two lines beside a wider decrypt option.
constexpr TwipsRect kEnglishEncryptOption{105, 40, 3375, 330};
constexpr TwipsRect kEnglishDecryptOption{3500, 40, 4500, 330};
constexpr TwipsRect kOtherEncryptOption{105, 40, 2750, 330};
constexpr TwipsRect kOtherDecryptOption{2800, 40, 5500, 330};
constexpr TwipsRect kLanguageLabel{8400, 75, 1065, 330};
constexpr TwipsRect kTextBox{105, 420, 10725, 1800};
// The text box keeps this distance below the options.
constexpr int kTextBoxGapTwips = 50;

// Frame4 at (105, 2250) and Frame2 at (120, 4000) hold their buttons at
// these offsets; the buttons are children of the window itself, so that
// Tab and the access keys reach them without a nested dialog.
constexpr int kFrame4Left = 105;
constexpr int kFrame4Top = 2250;
constexpr TwipsRect InFrame4(int left, int width) { return {kFrame4Left + left, kFrame4Top + 210, width, 330}; }
constexpr int kFrame2Left = 120;
constexpr int kFrame2Top = 4000;
constexpr int kFrame5Left = 120;
constexpr int kFrame5Top = 3250;
constexpr int kFrame5Width = 10695;
// Where the attachment frame of the design lies, which the received files
// take in decrypt mode and the files to send in encrypt mode.
constexpr int kFilesLeft = 120;
constexpr int kFilesTop = 5000;

enum ControlId {
    kIdEncryptMode = 100,
    kIdDecryptMode,
    kIdLanguageLabel,
    kIdLanguage,
    kIdText,
    kIdClear,
    kIdCopyFromClipboard,
    kIdLoad,
    kIdSave,
    kIdEnlarge,
    kIdTextboxStatus,
    kIdClipboardStatus,
    kIdEncrypt,
    kIdDecrypt,
    kIdHelp,
    kIdQuit,
    kIdPublisher,
    kIdQuickKey = 200,
    kIdReceivedFiles = 300,
    kIdAttachFiles = 400,
};

int Hundredths(double points) { return static_cast<int>(points * 100 + 0.5); }

void Enable(HWND control, bool enabled) { ::EnableWindow(control, enabled ? TRUE : FALSE); }

}  // namespace

MainWindow::MainWindow(Dialogs &dialogs, MessageRoutines &routines)
    : m_dialogs(dialogs), m_modelDialogs(dialogs), m_modelClipboard(m_clipboard),
      m_model(routines, m_modelClipboard, m_modelDialogs, UserNumberFormat()),
      m_quickKey(dialogs, [this] {
          m_model.SetTheFocus();
          showView();
      }),
      m_largeTextbox(m_clipboard), m_receivedFiles(m_modelDialogs, UserNumberFormat()),
      m_attachFiles(m_modelDialogs, u"", UserNumberFormat()),
      m_focus([this] { return focusTarget(m_model.view().focus); }) {
    m_model.setQuickKeyState([this] {
        return QuickKeyState{!m_quickKey.strQuickKey().empty(), ::IsWindowEnabled(m_quickKey.keyButton()) != FALSE};
    });
    m_clipboard.setChangeHandler([this] { m_model.clipboardChanged(); });
}

MainWindow::~MainWindow() {
    // The engine and the model are the thread's until it has ended.
    if (m_decryption != nullptr) {
        ::WaitForSingleObject(m_decryption, INFINITE);
        ::CloseHandle(m_decryption);
    }
    m_clipboard.setChangeHandler({});
    if (m_window != nullptr)
        ::DestroyWindow(m_window);
    for (HBRUSH brush : {m_background, m_white})
        if (brush != nullptr)
            ::DeleteObject(brush);
}

bool MainWindow::startup() {
    createWindow();
    m_modelDialogs.setOwner(m_window);
    const LanguageSettingPlace settings{CurrentProgramIdentity().settingsKeyPath, u""};
    if (!m_model.startup(settings))
        return false;
    SetText(m_window, CurrentProgramIdentity().windowCaption());
    m_quickKey.setStartupCompleted(false);
    m_quickKey.clearAtStartup();
    showView();

    ::ShowWindow(m_window, SW_SHOW);
    ::UpdateWindow(m_window);
    ::SetTimer(m_window, kClockTimer, kClockInterval, nullptr);
    m_model.windowShown();
    m_quickKey.setStartupCompleted(true);
    showView();
    m_model.UpdateClipboardStatus();
    showView();
    return true;
}

void MainWindow::createWindow() {
    m_background = ::CreateSolidBrush(kWindowColour);
    m_white = ::CreateSolidBrush(kTextBackground);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &MainWindow::WindowProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = m_background;
    windowClass.lpszClassName = kClassName;
    windowClass.hIcon = ::LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(TSN_ICON_APPLICATION));
    ::RegisterClassExW(&windowClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    m_window = ::CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"", style, 0, 0, 0, 0, nullptr, nullptr,
                                 windowClass.hInstance, this);
    const int dpi = WindowDpi(m_window);
    RECT frame{0, 0, TwipsToPixels(kClientWidthTwips, dpi), 0};
    ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
    ::SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, TwipsToPixels(kWindowHeightTwips, dpi),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    createControls();
}

// In the Tab order: the modes, the language, the text box and its buttons,
// the quick key, the actions.
void MainWindow::createControls() {
    HWND w = m_window;
    m_optEncrypt =
        MakeControl(w, L"BUTTON", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, kEnglishEncryptOption, kIdEncryptMode);
    m_optDecrypt = MakeControl(w, L"BUTTON", BS_AUTORADIOBUTTON, kEnglishDecryptOption, kIdDecryptMode);
    m_lblLanguage = MakeControl(w, L"STATIC", WS_GROUP | SS_RIGHT | SS_NOTIFY, kLanguageLabel, kIdLanguageLabel);
    m_cboLanguage = MakeControl(w, L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                {9555, 50, 1275, kLanguageListHeightTwips}, kIdLanguage);
    m_txbText = MakeControl(w, L"EDIT",
                            WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
                            kTextBox, kIdText, WS_EX_CLIENTEDGE);
    // The model holds the limit and says when a text is over it; the
    // control's own (32,767 characters by default) must never cut first.
    ::SendMessageW(m_txbText, EM_SETLIMITTEXT, 0, 0);
    // A file dropped on the text box is loaded as Load loads it. The style
    // is what DragAcceptFiles sets, without loading the shell at start-up.
    ::SetWindowLongPtrW(m_txbText, GWL_EXSTYLE, ::GetWindowLongPtrW(m_txbText, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
    HookControl(m_txbText, [this](HWND, UINT message, WPARAM wParam, LPARAM) {
        if (message != WM_DROPFILES)
            return false;
        filesDropped(reinterpret_cast<HDROP>(wParam));
        return true;
    });

    m_cmdClearTextbox = MakeControl(w, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, InFrame4(105, 905), kIdClear);
    m_cmdCopyFromClipboard =
        MakeControl(w, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, InFrame4(1160, 2370), kIdCopyFromClipboard);
    m_cmdLoadTextbox = MakeControl(w, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, InFrame4(3680, 2370), kIdLoad);
    m_cmdSaveTextbox = MakeControl(w, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, InFrame4(6200, 2280), kIdSave);
    m_cmdEnlargeTextbox = MakeControl(w, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, InFrame4(8595, 2025), kIdEnlarge);

    m_lblTextbox = MakeControl(w, L"STATIC", SS_LEFT | SS_NOPREFIX, {105, 2985, 3390, 330}, kIdTextboxStatus);
    m_lblClipboard = MakeControl(w, L"STATIC", SS_RIGHT | SS_NOPREFIX | SS_NOTIFY,
                                 {kClientWidthTwips - kClipboardLabelWidthTwips - 200, 2985, kClipboardLabelWidthTwips, 330},
                                 kIdClipboardStatus);

    m_quickKey.create(w, kFrame5Left, kFrame5Top, kFrame5Width, kIdQuickKey);

    const auto inFrame2 = [](int left, int top, int width) {
        return TwipsRect{kFrame2Left + left, kFrame2Top + top, width, 360};
    };
    m_cmdEncryptMessage = MakeControl(w, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, inFrame2(105, 210, 7000), kIdEncrypt);
    m_cmdDecryptMessage = MakeControl(w, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, inFrame2(105, 630, 7000), kIdDecrypt);
    m_cmdHelp = MakeControl(w, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, inFrame2(7350, 630, 1530), kIdHelp);
    m_cmdQuit = MakeControl(w, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, inFrame2(9090, 630, 1530), kIdQuit);
    // Releasing F1 on the Help button opens the help as a click does.
    HookControl(m_cmdHelp, [this](HWND, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_KEYUP && wParam == VK_F1) {
            m_help.open(m_window);
            return true;
        }
        return false;
    });

    // The two labels' boxes meet; the copyright ends a blank's width short
    // of the publisher's name, so the two read as words apart.
    m_lblCopyright = MakeControl(w, L"STATIC", SS_RIGHT | SS_NOPREFIX, {3600, kNoticeTopTwips, kCopyrightWidth, 360}, 0);
    // The publisher's name is a link only where the build names an address.
    m_lblPublisher = MakeControl(w, L"STATIC", SS_LEFT | SS_NOPREFIX | (PublisherNameIsLink() ? SS_NOTIFY : 0),
                                 {5520, kNoticeTopTwips, 2010, 360}, kIdPublisher);

    const int dpi = WindowDpi(w);
    m_labelFont = MakeFont(FontFace::Proportional, kLabelPoints, dpi);
    m_boldLabelFont = MakeFont(FontFace::Proportional, kLabelPoints, dpi, {.bold = true});
    m_publisherFont = MakeFont(FontFace::Proportional, kLabelPoints, dpi, {.underline = PublisherNameIsLink()});
    m_textFont = MakeFont(FontFace::FixedPitch, kTextPoints, dpi);
    for (HWND label : {m_lblLanguage, m_cboLanguage, m_lblTextbox, m_lblClipboard, m_lblCopyright})
        SetFont(label, m_labelFont);
    SetFont(m_lblPublisher, m_publisherFont);
    SetFont(m_txbText, m_textFont);
    m_attachFiles.create(w, kFilesLeft, kFilesTop, kIdAttachFiles, m_labelFont);
    m_receivedFiles.create(w, kFilesLeft, kFilesTop, kIdReceivedFiles, m_labelFont);
}

int MainWindow::filesHeight() const {
    return m_receivedFiles.visible() ? kReceivedFilesHeightTwips : m_attachFiles.heightTwips();
}

// The window grows by the files panel of the mode while it is shown; the
// notice stays at its distance from the bottom.
void MainWindow::fitHeight() {
    m_filesHeight = filesHeight();
    const int height = kWindowHeightTwips + m_filesHeight;
    const int dpi = WindowDpi(m_window);
    RECT frame{};
    ::GetWindowRect(m_window, &frame);
    ::SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, TwipsToPixels(height, dpi),
                   SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    PlaceControl(m_lblCopyright, {3600, height - 750, kCopyrightWidth, 360});
    PlaceControl(m_lblPublisher, {5520, height - 750, 2010, 360});
    // Grown while a dialog had just closed, the notice's new place was left
    // unpainted; the whole window is drawn again.
    ::RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void MainWindow::applyCaptions() {
    const MainWindowCaptions &c = m_model.view().captions;
    const int dpi = WindowDpi(m_window);
    m_buttonFont = MakeFont(FontFace::Proportional, Hundredths(c.buttonPoints), dpi);
    m_actionButtonFont = MakeFont(FontFace::Proportional, Hundredths(kActionButtonPoints), dpi);
    for (HWND button : {m_cmdClearTextbox, m_cmdCopyFromClipboard, m_cmdLoadTextbox, m_cmdSaveTextbox, m_cmdEnlargeTextbox})
        SetFont(button, m_buttonFont);
    for (HWND button : {m_cmdEncryptMessage, m_cmdDecryptMessage, m_cmdHelp, m_cmdQuit})
        SetFont(button, m_actionButtonFont);
    m_quickKey.setFonts(m_actionButtonFont, m_buttonFont, m_labelFont);
    m_attachFiles.setButtonFont(m_buttonFont);

    ::SendMessageW(m_cboLanguage, CB_RESETCONTENT, 0, 0);
    for (const LanguageListItem &item : c.languages) {
        const LRESULT index = ::SendMessageW(m_cboLanguage, CB_ADDSTRING, 0,
                                             reinterpret_cast<LPARAM>(WideChars(item.text)));
        ::SendMessageW(m_cboLanguage, CB_SETITEMDATA, static_cast<WPARAM>(index), item.data);
    }
    SetText(m_lblLanguage, c.lblLanguage);
    SetText(m_optEncrypt, c.optEncrypt);
    SetText(m_optDecrypt, c.optDecrypt);
    SetText(m_cmdClearTextbox, c.cmdClearTextbox);
    SetText(m_cmdCopyFromClipboard, c.cmdCopyFromClipboard);
    SetText(m_cmdLoadTextbox, c.cmdLoadTextbox);
    SetText(m_cmdSaveTextbox, c.cmdSaveTextbox);
    SetText(m_cmdEnlargeTextbox, c.cmdEnlargeTextbox);
    SetText(m_cmdEncryptMessage, c.cmdEncryptMessage);
    SetText(m_cmdDecryptMessage, c.cmdDecryptMessage);
    SetText(m_cmdHelp, c.cmdHelp);
    SetText(m_cmdQuit, c.cmdQuit);
    SetText(m_lblCopyright, c.lblCopyright);
    SetText(m_lblPublisher, c.lblPublisher);
    m_quickKey.languageChanged();
    m_largeTextbox.languageChanged();
    m_help.languageChanged();
    m_receivedFiles.model().SetLanguageDependentText();
    m_attachFiles.model().SetLanguageDependentText();
    fitToTexts();
}

// The rows whose captions change with the language make room for the
// longer ones; the text box gives up the height that wrapped options take.
void MainWindow::fitToTexts() {
    const bool english = m_model.view().language == kLanguageEnglish;
    const HFONT bold = m_boldLabelFont.handle();
    const RowItem modes[] = {
        {m_optEncrypt, english ? kEnglishEncryptOption : kOtherEncryptOption, bold, false, true},
        {m_optDecrypt, english ? kEnglishDecryptOption : kOtherDecryptOption, bold, false, true},
    };
    const int modesBottom = FitRow(modes, kLanguageLabel.left);
    const int textTop = std::max(kTextBox.top, modesBottom + kTextBoxGapTwips);
    PlaceControl(m_txbText, {kTextBox.left, textTop, kTextBox.width, kTextBox.top + kTextBox.height - textTop});

    const RowItem textButtons[] = {
        {m_cmdClearTextbox, InFrame4(105, 905)},       {m_cmdCopyFromClipboard, InFrame4(1160, 2370)},
        {m_cmdLoadTextbox, InFrame4(3680, 2370)},      {m_cmdSaveTextbox, InFrame4(6200, 2280)},
        {m_cmdEnlargeTextbox, InFrame4(8595, 2025)},
    };
    FitRow(textButtons, kTextBox.left + kTextBox.width);
}

void MainWindow::showView() {
    if (m_showing)
        return;
    m_showing = true;
    const MainWindowView &view = m_model.view();
    // The list's choice is set only when the model's language changed: the
    // list reports a choice in several notifications, and setting it back in
    // between would undo the choice before the model has heard of it.
    if (view.languageSerial != m_languageSerial || view.language != m_shownLanguage) {
        if (view.languageSerial != m_languageSerial) {
            m_languageSerial = view.languageSerial;
            applyCaptions();
        }
        m_shownLanguage = view.language;
        const LRESULT items = ::SendMessageW(m_cboLanguage, CB_GETCOUNT, 0, 0);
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
        m_receivedFiles.model().setDecryptMode(!view.encrypt);
        m_attachFiles.model().setEncryptMode(view.encrypt);
    }
    if (filesHeight() != m_filesHeight)
        fitHeight();
    Enable(m_cmdEncryptMessage, view.encryptEnabled);
    Enable(m_cmdDecryptMessage, view.decryptEnabled);

    if (view.textSerial != m_textSerial) {
        m_textSerial = view.textSerial;
        // The text box reports the text back through its change handler.
        if (GetText(m_txbText) != m_model.text())
            SetText(m_txbText, m_model.text());
        m_model.textShown(GetText(m_txbText));
    }
    if (view.caretSerial != m_caretSerial) {
        m_caretSerial = view.caretSerial;
        const WPARAM at = view.caret == TextCaret::Start ? 0 : static_cast<WPARAM>(::GetWindowTextLengthW(m_txbText));
        ::SendMessageW(m_txbText, EM_SETSEL, at, static_cast<LPARAM>(at));
        ::SendMessageW(m_txbText, EM_SCROLLCARET, 0, 0);
    }
    if (GetText(m_lblTextbox) != view.textboxStatus)
        SetText(m_lblTextbox, view.textboxStatus);
    if (GetText(m_lblClipboard) != view.clipboardStatus)
        SetText(m_lblClipboard, view.clipboardStatus);

    if (view.focusSerial != m_focusSerial) {
        m_focusSerial = view.focusSerial;
        const HWND target = focusTarget(view.focus);
        if (::IsWindowVisible(m_window) && ::IsWindowEnabled(m_window) && CanTakeFocus(m_window, target))
            ::SetFocus(target);
    }
    // A control disabled or hidden with the focus (Clear, once the text is
    // gone) leaves it to none; the model's choice takes it then.
    m_focus.keepOnControl(m_window);
    m_showing = false;
}

HWND MainWindow::focusTarget(MainFocus focus) const {
    switch (focus) {
    case MainFocus::TextBox: return m_txbText;
    case MainFocus::QuickKey: return m_quickKey.keyButton();
    case MainFocus::DecryptButton: return m_cmdDecryptMessage;
    case MainFocus::EncryptButton: return m_cmdEncryptMessage;
    }
    return nullptr;
}

// The model keeps the text box's text and says what an over-long one loses;
// the removal comes back here as a change like any other.
void MainWindow::textChanged() {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(m_txbText, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const TextLimitCut cut = m_model.textChanged(GetText(m_txbText), static_cast<std::ptrdiff_t>(end));
    if (cut.needed) {
        const auto from = static_cast<WPARAM>(cut.position);
        ::SendMessageW(m_txbText, EM_SETSEL, from, static_cast<LPARAM>(cut.position + cut.count));
        ::SendMessageW(m_txbText, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
        ::SendMessageW(m_txbText, EM_SETSEL, from, static_cast<LPARAM>(from));
    }
}

void MainWindow::decrypt() {
    if (!m_model.decryptStarts()) {
        showView();
        return;
    }
    showView();
    // A mail archive takes seconds: it is read on a thread of its own, so
    // that the window keeps drawing itself and its clock meanwhile. The
    // person's input waits, as a modal dialog's owner's does, and the close
    // box is refused (the model says so) until the result comes back here.
    m_decryptionKey = m_quickKey.strQuickKey();
    m_focusBeforeDecryption = ::GetFocus();
    ::EnableWindow(m_window, FALSE);
    ::SetTimer(m_window, kBusyCursorTimer, kBusyCursorDelayMs, nullptr);
    m_decryption =
        reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &MainWindow::DecryptionThread, this, 0, nullptr));
    // Without a thread of its own the work is done here; the window is only
    // slower to answer then.
    if (m_decryption == nullptr) {
        m_decryptOutcome = m_model.runDecryption(m_decryptionKey);
        decryptionEnded();
    }
}

unsigned __stdcall MainWindow::DecryptionThread(void *self) {
    auto *window = static_cast<MainWindow *>(self);
    window->m_decryptOutcome = window->m_model.runDecryption(window->m_decryptionKey);
    ::PostMessageW(window->m_window, kDecryptionEndedMessage, 0, 0);
    return 0;
}

void MainWindow::decryptionEnded() {
    if (m_decryption != nullptr) {
        ::WaitForSingleObject(m_decryption, INFINITE);
        ::CloseHandle(m_decryption);
        m_decryption = nullptr;
    }
    ::KillTimer(m_window, kBusyCursorTimer);
    setBusyCursor(false);
    m_decryptionKey.assign(m_decryptionKey.size(), u'\0');
    m_decryptionKey.clear();
    ::EnableWindow(m_window, TRUE);
    if (m_focusBeforeDecryption != nullptr && ::IsWindow(m_focusBeforeDecryption))
        ::SetFocus(m_focusBeforeDecryption);
    const DecryptOutcome outcome = std::move(m_decryptOutcome);
    m_decryptOutcome = {};
    m_model.decryptFinished(outcome);
    m_receivedFiles.model().receive(outcome.files);
    showView();
}

void MainWindow::setBusyCursor(bool busy) {
    m_busyCursor = busy;
    // The pointer takes its new shape now, not at the next move of the mouse.
    POINT at{};
    if (::GetCursorPos(&at) && ::WindowFromPoint(at) != nullptr &&
        ::GetAncestor(::WindowFromPoint(at), GA_ROOT) == m_window)
        ::SetCursor(::LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

// The fonts of another density, each as it was made; the controls go back
// to their twips.
void MainWindow::followDpiChange(WPARAM wParam, LPARAM lParam) {
    const int buttonPoints = Hundredths(m_model.view().captions.buttonPoints);
    FollowDpiChange(m_window, wParam, lParam,
                    {{&m_labelFont, FontFace::Proportional, kLabelPoints},
                     {&m_boldLabelFont, FontFace::Proportional, kLabelPoints, {.bold = true}},
                     {&m_publisherFont, FontFace::Proportional, kLabelPoints, {.underline = PublisherNameIsLink()}},
                     {&m_textFont, FontFace::FixedPitch, kTextPoints},
                     {&m_buttonFont, FontFace::Proportional, buttonPoints},
                     {&m_actionButtonFont, FontFace::Proportional, Hundredths(kActionButtonPoints)},
                     m_quickKey.fieldFont()});
    fitToTexts();
}

// The enlarged window hands its text back to the model, which cuts back an
// over-long text with its message.
void MainWindow::enlarge() {
    if (!m_model.cmdEnlargeTextbox_Click())
        return;
    const std::u16string text = m_largeTextbox.edit(m_window, GetText(m_txbText), !m_model.view().encrypt);
    m_model.enlargedTextClosed(text);
}

// One file is loaded as Load loads it; a drop of several, or of a folder,
// is not a text to load, as in the Linux program.
void MainWindow::filesDropped(HDROP drop) {
    const std::vector<std::u16string> paths = DroppedFiles(drop);
    if (paths.size() != 1)
        return;
    const DWORD attributes = ::GetFileAttributesW(WideChars(paths.front()));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return;
    m_model.fileDropped(paths.front());
    showView();
}

void MainWindow::openPublisherPage() {
    const std::u16string_view address = PublisherWebAddress();
    const ShellOpenResult result = ShellOpen(m_window, address);
    if (!result.succeeded())
        m_dialogs.messageBox(m_window, WebLinkFailureText(address, result.code), WebLinkFailureTitle(),
                             DialogIcon::Exclamation);
}

void MainWindow::command(int id, int code, HWND) {
    if (m_quickKey.command(id, code) || m_receivedFiles.command(id, code))
        return;
    if (m_attachFiles.command(id, code)) {
        showView();  // the panel's height follows its list
        return;
    }
    switch (id) {
    case kIdEncryptMode:
        if (code == BN_CLICKED)
            m_model.optEncrypt_Click();
        break;
    case kIdDecryptMode:
        if (code == BN_CLICKED)
            m_model.optDecrypt_Click();
        break;
    case kIdLanguage:
        if (code == CBN_SELCHANGE) {
            const LRESULT index = ::SendMessageW(m_cboLanguage, CB_GETCURSEL, 0, 0);
            if (index != CB_ERR)
                m_model.languageChosen(static_cast<int>(
                    ::SendMessageW(m_cboLanguage, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)));
        }
        break;
    case kIdLanguageLabel:
        if (code == STN_DBLCLK)
            m_model.lblLanguage_DblClick();
        break;
    case kIdText:
        if (code == EN_CHANGE)
            textChanged();
        break;
    case kIdClear:
        if (code == BN_CLICKED)
            m_model.cmdClearTextbox_Click();
        break;
    case kIdCopyFromClipboard:
        if (code == BN_CLICKED)
            m_model.cmdCopyFromClipboard_Click();
        break;
    case kIdLoad:
        if (code == BN_CLICKED)
            m_model.cmdLoadTextbox_Click();
        break;
    case kIdSave:
        if (code == BN_CLICKED)
            m_model.cmdSaveTextbox_Click();
        break;
    case kIdEnlarge:
        if (code == BN_CLICKED)
            enlarge();
        break;
    case kIdClipboardStatus:
        if (code == STN_CLICKED)
            m_model.clipboardStatusClicked();
        break;
    case kIdEncrypt:
        if (code == BN_CLICKED)
            m_model.cmdEncryptMessage_Click(m_quickKey.strQuickKey(), m_attachFiles.model().files());
        break;
    case kIdDecrypt:
        if (code == BN_CLICKED)
            decrypt();
        break;
    case kIdHelp:
        if (code == BN_CLICKED)
            m_help.open(m_window);
        return;
    case kIdQuit:
        if (code == BN_CLICKED)
            close();
        return;
    case kIdPublisher:
        if (code == STN_CLICKED)
            openPublisherPage();
        return;
    default: return;
    }
    showView();
}

LRESULT MainWindow::colours(HDC context, HWND control) {
    // Read-only text boxes draw as static controls; they stay white.
    if (control == m_txbText || m_quickKey.isKeyField(control)) {
        ::SetTextColor(context, kTextColour);
        ::SetBkColor(context, kTextBackground);
        return reinterpret_cast<LRESULT>(m_white);
    }
    COLORREF colour = kLabelColour;
    if (control == m_optEncrypt || control == m_optDecrypt)
        colour = kOptionColour;
    else if (control == m_lblPublisher && PublisherNameIsLink())
        colour = kLinkColour;
    ::SetTextColor(context, colour);
    ::SetBkColor(context, kWindowColour);
    return reinterpret_cast<LRESULT>(m_background);
}

void MainWindow::close() {
    // The engine is in use until a decryption ends.
    if (!m_model.mayClose())
        return;
    ::KillTimer(m_window, kClockTimer);
    m_model.quit();
    ::DestroyWindow(m_window);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_focus.handle(m_window, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return colours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_TIMER:
        if (wParam == kClockTimer) {
            m_model.clockTick();
            showView();
        } else if (wParam == kBusyCursorTimer) {
            ::KillTimer(m_window, kBusyCursorTimer);
            setBusyCursor(true);
        }
        return 0;
    case kDecryptionEndedMessage: decryptionEnded(); return 0;
    case WM_DPICHANGED: followDpiChange(wParam, lParam); return 0;
    case WM_SETCURSOR:
        if (m_busyCursor) {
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
        m_window = nullptr;
        ::PostQuitMessage(0);
        return 0;
    default: break;
    }
    return ::DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return RouteToOwner<MainWindow, &MainWindow::m_window, &MainWindow::handle>(window, message, wParam, lParam);
}

}  // namespace tessaline::win32
