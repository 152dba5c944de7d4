// frmMain, the Windows program's main window: the controls of the design at
// their twips, showing what MainWindowModel decides and reporting to it what
// the person did and what the system saw.
#pragma once

#include "core/models/MainWindowModel.h"
#include "core/models/MainWindowShell.h"
#include "core/message/MessageRoutines.h"
#include "desktop/win32/Clipboard.h"
#include "desktop/win32/Dialogs.h"
#include "desktop/win32/DroppedFiles.h"
#include "desktop/win32/Fonts.h"
#include "desktop/win32/ScopedWin.h"
#include "desktop/win32/app/AttachFilesPanel.h"
#include "desktop/win32/app/DecryptionThread.h"
#include "desktop/win32/app/DialogFocus.h"
#include "desktop/win32/app/HelpWindow.h"
#include "desktop/win32/app/LargeTextbox.h"
#include "desktop/win32/app/MessageLoop.h"
#include "desktop/win32/app/ModelPorts.h"
#include "desktop/win32/app/QuickKeyPanel.h"
#include "desktop/win32/app/ReceivedFilesPanel.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaline::win32 {

class MainWindow : private MainWindowShell {
public:
    MainWindow(Dialogs &dialogs, MessageRoutines &routines);
    ~MainWindow() override;
    MainWindow(const MainWindow &) = delete;
    MainWindow &operator=(const MainWindow &) = delete;

    // Start-up: false when the engine cannot be used (its message has been
    // shown); else the window is on the screen.
    bool startup();

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    // The controls and their places, colours and fonts (MainWindowControls.cpp).
    void createWindow();
    void createControls();
    void applyCaptions();
    void fitToTexts();
    void placeNotice();
    int filesHeight() const;
    void fitHeight();
    void followDpiChange(WPARAM wParam, LPARAM lParam);
    LRESULT colours(HDC context, HWND control);
    // A notification of one of the window's controls, routed to its handler.
    void command(int id, int code);
    void languageListChosen();

    // The steps of start-up, as the model calls them.
    void showCaption(std::u16string_view caption) override;
    void showWindow() override;
    void startClock() override;
    void afterDrawn(std::function<void()> drawn) override;

    // What the window does.
    void showView() override;
    // The control the model names; none while it is not made yet.
    HWND control(MainControl which) const;
    // The control of the model's that has the focus, if any has.
    std::optional<MainControl> focusedControl() const;
    // The Tab order as the model gives it, for the controls there are now.
    void keepTabOrder();
    void textChanged();
    void enlarge();
    void filesDropped(HDROP drop);
    void openPublisherPage();

    // The Decrypt sequence and the close request (MainWindowDecryption.cpp).
    void createBusyPanel(int labelId, int cancelId);
    void decrypt();
    void busyDelayPassed();
    void decryptionEnded();
    KeyGesture escapePressed();
    void close();
    void showDecryption();
    void takeInput();
    void giveInputBack();
    void setBusyCursor(bool busy);

    static constexpr UINT_PTR kClockTimer = 1;
    static constexpr UINT_PTR kBusyTimer = 2;
    // The decryption thread's word that it has ended.
    static constexpr UINT kDecryptionEndedMessage = WM_APP + 1;

    Dialogs &m_dialogs;
    Clipboard m_clipboard;
    ModelDialogs m_modelDialogs;
    ModelClipboard m_modelClipboard;
    MainWindowModel m_model;
    QuickKeyPanel m_quickKey;
    LargeTextbox m_largeTextbox;
    HelpWindow m_help;
    ReceivedFilesPanel m_receivedFiles;
    AttachFilesPanel m_attachFiles;
    DialogFocus m_focus;
    const KeyGestures m_keyGestures{&MainWindowModel::returnPressed, [this] { return escapePressed(); }, {}, {},
                                    [this] { return MainWindowModel::f1Released(focusedControl()); }};

    HWND m_window = nullptr;
    HWND m_optEncrypt = nullptr;
    HWND m_optDecrypt = nullptr;
    HWND m_lblLanguage = nullptr;
    HWND m_cboLanguage = nullptr;
    HWND m_txbText = nullptr;
    HWND m_cmdClearTextbox = nullptr;
    HWND m_cmdCopyFromClipboard = nullptr;
    HWND m_cmdLoadTextbox = nullptr;
    HWND m_cmdSaveTextbox = nullptr;
    HWND m_cmdEnlargeTextbox = nullptr;
    HWND m_lblTextbox = nullptr;
    HWND m_lblClipboard = nullptr;
    HWND m_cmdEncryptMessage = nullptr;
    HWND m_cmdDecryptMessage = nullptr;
    HWND m_cmdHelp = nullptr;
    HWND m_cmdQuit = nullptr;
    HWND m_lblCopyright = nullptr;
    HWND m_lblPublisher = nullptr;
    HWND m_lblDecrypting = nullptr;
    HWND m_cmdCancelDecryption = nullptr;

    Brush m_background;
    Brush m_white;
    Font m_labelFont;
    Font m_boldLabelFont;
    Font m_publisherFont;
    Font m_textFont;
    Font m_buttonFont;
    Font m_actionButtonFont;
    Font m_smallButtonFont;

    std::uint64_t m_textSerial = 0;
    std::uint64_t m_caretSerial = 0;
    std::uint64_t m_focusSerial = 0;
    std::uint64_t m_languageSerial = 0;
    int m_shownLanguage = -1;
    int m_shownMode = -1;
    int m_filesHeight = 0;
    bool m_showing = false;

    // The Tab stops as last put in order.
    std::vector<HWND> m_tabOrder;

    // The decryption running off the window's thread, and the controls
    // whose input it has taken away.
    DecryptionThread m_decryption;
    std::vector<HWND> m_inputTaken;
    bool m_busyCursor = false;
};

}  // namespace tessaline::win32
