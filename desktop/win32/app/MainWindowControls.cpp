// The main window's controls, their places, colours and fonts, and the
// routing of their notifications: a table from control id and notification
// to handler. What the window does is in MainWindow.cpp.
#include "desktop/win32/app/MainWindow.h"

#include "core/text/WebLink.h"
#include "desktop/win32/Twips.h"
#include "desktop/win32/Wide.h"
#include "desktop/win32/app/Controls.h"
#include "desktop/win32/app/DpiChange.h"
#include "desktop/win32/app/TextFit.h"
#include "desktop/win32/resources/ResourceIds.h"

#include <algorithm>

namespace tessaline::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TessalineMainWindow";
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
// The mode options' row; their widths and the decrypt option's left edge
// follow the language, as the model places them.
constexpr int kOptionsLeft = 105;
constexpr int kOptionsTop = 40;
constexpr int kOptionHeight = 330;
constexpr TwipsRect EncryptOption(const ModeOptionPlaces &places) {
    return {kOptionsLeft, kOptionsTop, places.encryptWidth, kOptionHeight};
}
constexpr TwipsRect DecryptOption(const ModeOptionPlaces &places) {
    return {places.decryptLeft, kOptionsTop, places.decryptWidth, kOptionHeight};
}
constexpr TwipsRect kLanguageLabel{8400, 75, 1065, 330};
constexpr TwipsRect kLanguageList{9555, 50, 1275, kLanguageListHeightTwips};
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
    kIdDecrypting,
    kIdCancelDecryption,
    kIdQuickKey = 200,
    kIdReceivedFiles = 300,
    kIdAttachFiles = 400,
};

int Hundredths(double points) { return static_cast<int>(points * 100 + 0.5); }

}  // namespace

void MainWindow::createWindow() {
    m_background.reset(::CreateSolidBrush(kWindowColour));
    m_white.reset(::CreateSolidBrush(kTextBackground));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &MainWindow::WindowProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = m_background.get();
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

// Made in the model's Tab order, each label in front of the control its
// access key reaches; showView keeps the order as controls come.
void MainWindow::createControls() {
    HWND w = m_window;
    m_optEncrypt =
        MakeControl(w, L"BUTTON", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, EncryptOption({}), kIdEncryptMode);
    m_optDecrypt = MakeControl(w, L"BUTTON", BS_AUTORADIOBUTTON, DecryptOption({}), kIdDecryptMode);
    m_lblLanguage = MakeControl(w, L"STATIC", WS_GROUP | SS_RIGHT | SS_NOTIFY, kLanguageLabel, kIdLanguageLabel);
    m_cboLanguage = MakeControl(w, L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                kLanguageList, kIdLanguage);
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
        if (message == WM_DROPFILES) {
            filesDropped(reinterpret_cast<HDROP>(wParam));
            return true;
        }
        // Ctrl+Z (which the control turns into WM_UNDO) after Clear, Copy,
        // Load or a drop is the model's; any other undo is the control's own.
        if ((message == WM_UNDO || message == EM_UNDO) && m_model.undoPressed()) {
            showView();
            return true;
        }
        return false;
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
    createBusyPanel(kIdDecrypting, kIdCancelDecryption);
}

// The room of whichever files panel needs more, in either mode, so that a
// change of mode keeps the window's size.
int MainWindow::filesHeight() const { return std::max(m_receivedFiles.heightTwips(), m_attachFiles.heightTwips()); }

// The window grows and shrinks with the files' room; the notice stays at its
// distance from the bottom.
void MainWindow::fitHeight() {
    m_filesHeight = filesHeight();
    const int height = kWindowHeightTwips + m_filesHeight;
    const int dpi = WindowDpi(m_window);
    RECT frame{};
    ::GetWindowRect(m_window, &frame);
    ::SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, TwipsToPixels(height, dpi),
                   SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    placeNotice();
    // Grown while a dialog had just closed, the notice's new place was left
    // unpainted; the whole window is drawn again.
    ::RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The notice and the publisher's name keep to their line at the window's foot,
// the name as wide as a language writes it.
void MainWindow::placeNotice() {
    const int top = kWindowHeightTwips + m_filesHeight - 750;
    const RowItem notice[] = {
        {m_lblCopyright, {3600, top, kCopyrightWidth, 360}},
        {m_lblPublisher, {5520, top, 2010, 360}},
    };
    FitRow(notice, kTextBox.left + kTextBox.width);
}

void MainWindow::applyCaptions() {
    const MainWindowCaptions &c = m_model.view().captions;
    const int dpi = WindowDpi(m_window);
    m_buttonFont = MakeFont(FontFace::Proportional, Hundredths(c.buttonPoints), dpi);
    m_actionButtonFont = MakeFont(FontFace::Proportional, Hundredths(kActionButtonPoints), dpi);
    m_smallButtonFont = MakeFont(FontFace::Proportional, Hundredths(kSmallButtonPoints), dpi);
    const auto fontOf = [&](MainControl which) -> const Font & {
        const double points = c.pointsOf(which);
        if (points == c.buttonPoints) return m_buttonFont;
        return points == kActionButtonPoints ? m_actionButtonFont : m_smallButtonFont;
    };
    using enum MainControl;
    for (MainControl button : {ClearButton, CopyButton, LoadButton, SaveButton, EnlargeButton, EncryptButton,
                               DecryptButton, HelpButton, QuitButton})
        SetFont(control(button), fontOf(button));
    SetFont(m_cmdCancelDecryption, m_buttonFont);
    m_quickKey.setFonts(fontOf(QuickKey), fontOf(HideShowKey), m_labelFont);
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
    SetText(m_lblDecrypting, c.lblDecrypting);
    SetText(m_cmdCancelDecryption, c.cmdCancelDecryption);
    m_quickKey.languageChanged();
    m_largeTextbox.languageChanged();
    m_help.languageChanged();
    fitToTexts();
}

// The rows whose captions change with the language make room for the
// longer ones; the text box gives up the height that wrapped options take.
void MainWindow::fitToTexts() {
    const ModeOptionPlaces &places = m_model.view().captions.optionPlaces;
    const HFONT bold = m_boldLabelFont.handle();
    // The language's label shares the options' row up to the list: a longer
    // label takes room from the options, which wrap where they must.
    const RowItem modes[] = {
        {m_optEncrypt, EncryptOption(places), bold, false, true},
        {m_optDecrypt, DecryptOption(places), bold, false, true},
        {m_lblLanguage, kLanguageLabel},
    };
    const int modesBottom = FitRow(modes, kLanguageLabel.left + kLanguageLabel.width);
    const int textTop = std::max(kTextBox.top, modesBottom + kTextBoxGapTwips);
    PlaceControl(m_txbText, {kTextBox.left, textTop, kTextBox.width, kTextBox.top + kTextBox.height - textTop});

    const RowItem textButtons[] = {
        {m_cmdClearTextbox, InFrame4(105, 905)},       {m_cmdCopyFromClipboard, InFrame4(1160, 2370)},
        {m_cmdLoadTextbox, InFrame4(3680, 2370)},      {m_cmdSaveTextbox, InFrame4(6200, 2280)},
        {m_cmdEnlargeTextbox, InFrame4(8595, 2025)},
    };
    FitRow(textButtons, kTextBox.left + kTextBox.width);
    placeNotice();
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
                     {&m_smallButtonFont, FontFace::Proportional, Hundredths(kSmallButtonPoints)},
                     m_quickKey.fieldFont()});
    fitToTexts();
}

LRESULT MainWindow::colours(HDC context, HWND control) {
    // Read-only text boxes draw as static controls; they stay white.
    if (control == m_txbText || m_quickKey.isKeyField(control)) {
        ::SetTextColor(context, kTextColour);
        ::SetBkColor(context, kTextBackground);
        return reinterpret_cast<LRESULT>(m_white.get());
    }
    COLORREF colour = kLabelColour;
    if (control == m_optEncrypt || control == m_optDecrypt)
        colour = kOptionColour;
    else if (control == m_lblPublisher && PublisherNameIsLink())
        colour = kLinkColour;
    ::SetTextColor(context, colour);
    ::SetBkColor(context, kWindowColour);
    return reinterpret_cast<LRESULT>(m_background.get());
}

void MainWindow::languageListChosen() {
    const LRESULT index = ::SendMessageW(m_cboLanguage, CB_GETCURSEL, 0, 0);
    if (index != CB_ERR)
        m_model.languageChosen(
            static_cast<int>(::SendMessageW(m_cboLanguage, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)));
}

void MainWindow::command(int id, int code) {
    if (m_quickKey.command(id, code) || m_receivedFiles.command(id, code))
        return;
    if (m_attachFiles.command(id, code)) {
        showView();  // the panel's height follows its list
        return;
    }
    struct Route {
        int id;
        int code;
        void (*handler)(MainWindow &);
        // The window is shown anew afterwards; not after Quit, when it is
        // gone, nor after what opens another window only.
        bool thenShowView = true;
    };
    static constexpr Route kRoutes[] = {
        {kIdEncryptMode, BN_CLICKED, [](MainWindow &w) { w.m_model.optEncryptClicked(); }},
        {kIdDecryptMode, BN_CLICKED, [](MainWindow &w) { w.m_model.optDecryptClicked(); }},
        {kIdLanguage, CBN_SELCHANGE, [](MainWindow &w) { w.languageListChosen(); }},
        {kIdLanguageLabel, STN_DBLCLK, [](MainWindow &w) { w.m_model.lblLanguageDoubleClicked(); }},
        {kIdText, EN_CHANGE, [](MainWindow &w) { w.textChanged(); }},
        {kIdClear, BN_CLICKED, [](MainWindow &w) { w.m_model.cmdClearTextboxClicked(); }},
        {kIdCopyFromClipboard, BN_CLICKED, [](MainWindow &w) { w.m_model.cmdCopyFromClipboardClicked(); }},
        {kIdLoad, BN_CLICKED, [](MainWindow &w) { w.m_model.cmdLoadTextboxClicked(); }},
        {kIdSave, BN_CLICKED, [](MainWindow &w) { w.m_model.cmdSaveTextboxClicked(); }},
        {kIdEnlarge, BN_CLICKED, [](MainWindow &w) { w.enlarge(); }},
        {kIdClipboardStatus, STN_CLICKED, [](MainWindow &w) { w.m_model.lblClipboardClicked(); }},
        {kIdEncrypt, BN_CLICKED,
         [](MainWindow &w) {
             w.m_model.cmdEncryptMessageClicked();
         }},
        {kIdDecrypt, BN_CLICKED, [](MainWindow &w) { w.decrypt(); }},
        {kIdHelp, BN_CLICKED, [](MainWindow &w) { w.m_help.open(w.m_window); }, false},
        {kIdQuit, BN_CLICKED, [](MainWindow &w) { w.close(); }, false},
        {kIdPublisher, STN_CLICKED, [](MainWindow &w) { w.openPublisherPage(); }, false},
        {kIdCancelDecryption, BN_CLICKED, [](MainWindow &w) { w.m_model.cmdCancelDecryptionClicked(); }},
    };
    const auto route = std::find_if(std::begin(kRoutes), std::end(kRoutes),
                                    [&](const Route &r) { return r.id == id && r.code == code; });
    if (route == std::end(kRoutes))
        return;
    route->handler(*this);
    if (route->thenShowView)
        showView();
}

}  // namespace tessaline::win32
