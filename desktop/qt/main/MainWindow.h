// frmMain, the application's main window: the message text box with its two
// modes, the key, the Encrypt and Decrypt buttons, the two status lines and the
// language. Its model (core/models/MainWindowModel.h) decides what it shows and
// says; the window passes on what the person does and what the toolkit sees,
// and shows the model's view. The start-up of the whole application runs here.
#pragma once

#include "desktop/qt/main/ClipboardMonitor.h"
#include "desktop/qt/support/ModelDialogs.h"
#include "core/models/MainWindowModel.h"
#include "core/models/MainWindowShell.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tessaline {

class AttachFilesPanel;
class Dialogs;
class MessageRoutines;
class QuickKeyPanel;
class ReceivedFilesPanel;
class HelpWindow;
class KeyDialog;
class LargeTextbox;

class MainWindow : public QWidget, private MainWindowShell {
    Q_OBJECT

public:
    MainWindow(Dialogs &dialogs, MessageRoutines &routines, ClipboardPort &clipboard, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up once the text table is loaded, in the model's order. False when
    // the engine's storage cannot be had; its message has been shown and the
    // application must end.
    bool Startup();

    const MainWindowModel &model() const { return m_model; }
    QString strQuickKey() const;

    void SetLanguageDependentText();
    void optEncrypt_Click();
    void optDecrypt_Click();
    // The one-second timer's work.
    void Clock_Tick();

    QPlainTextEdit *textBox() const { return m_txbText; }
    KeyDialog &keyDialog() { return *m_keyDialog; }

signals:
    // Every caption has been set again; the other windows follow.
    void languageApplied();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // Every control Tab reaches, in the model's order.
    void setTabOrder();
    QWidget *control(MainControl which) const;
    // The control of the model's that has the focus, if any has.
    std::optional<MainControl> focusedControl() const;
    // The steps of start-up, as the model calls them.
    LanguageSettingPlace settingsPlace(const ProgramIdentity &identity) const override;
    void showCaption(std::u16string_view caption) override;
    // Shows what the model's view holds now.
    void showView() override;
    void showWindow() override;
    void startClock() override;
    void afterDrawn(std::function<void()> drawn) override;
    // After a change of mode or language the window keeps its size; it only
    // grows where its contents no longer fit.
    void keepSize(const QSize &size);
    void fitEveryLanguage();
    void applyCaptions();
    void SetButtonFontSizes();
    void quickKeyChanged();
    void txbText_Change();
    void cmdLoadSaveTextbox_Click(int index);
    void cmdEnlargeTextbox_Click();
    void cmdHelp_Click();
    void cmdEncryptMessage_Click();
    void cboLanguage_Click();

    // The Decrypt sequence and the close request (MainWindowDecryption.cpp).
    void buildBusyPanel();
    void cmdDecryptMessage_Click();
    KeyGesture escapePressed();
    void showDecryption();
    void takeInput(QWidget *parent);
    void giveInputBack();

    Dialogs &m_dialogs;
    ModelDialogs m_modelDialogs;
    ClipboardMonitor m_clipboardMonitor;
    MainWindowModel m_model;

    // What the window has shown of the model's view.
    std::uint64_t m_textSerial = 0;
    std::uint64_t m_caretSerial = 0;
    std::uint64_t m_focusSerial = 0;
    std::uint64_t m_languageSerial = 0;

    QRadioButton *m_optEncrypt = nullptr;
    QRadioButton *m_optDecrypt = nullptr;
    QLabel *m_lblLanguage = nullptr;
    QComboBox *m_cboLanguage = nullptr;
    QPlainTextEdit *m_txbText = nullptr;
    QFrame *m_frame4 = nullptr;
    QPushButton *m_cmdClearTextbox = nullptr;
    QPushButton *m_cmdCopyFromClipboard = nullptr;
    QPushButton *m_cmdLoadTextbox = nullptr;
    QPushButton *m_cmdSaveTextbox = nullptr;
    QPushButton *m_cmdEnlargeTextbox = nullptr;
    QLabel *m_lblTextbox = nullptr;
    QLabel *m_lblClipboard = nullptr;
    KeyDialog *m_keyDialog = nullptr;
    QuickKeyPanel *m_quickKey = nullptr;
    QFrame *m_frame2 = nullptr;
    QPushButton *m_cmdEncryptMessage = nullptr;
    QPushButton *m_cmdDecryptMessage = nullptr;
    QPushButton *m_cmdHelp = nullptr;
    QPushButton *m_cmdQuit = nullptr;
    AttachFilesPanel *m_attachFiles = nullptr;
    ReceivedFilesPanel *m_receivedFiles = nullptr;
    QLabel *m_lblCopyright = nullptr;
    QLabel *m_lblPublisher = nullptr;
    QTimer *m_clock = nullptr;
    QFrame *m_busyPanel = nullptr;
    QLabel *m_lblDecrypting = nullptr;
    QPushButton *m_cmdCancelDecryption = nullptr;
    // The controls whose input a running decryption has taken away.
    std::vector<QPointer<QWidget>> m_inputTaken;
    // Created on first use.
    LargeTextbox *m_largeTextbox = nullptr;
    HelpWindow *m_help = nullptr;
};

}  // namespace tessaline
