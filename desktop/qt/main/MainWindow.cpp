/*
 * Implements the main window as a view over MainWindowModel: every click, key, text change and
 * clock tick goes to the model, and showView then copies the model's view onto the controls.
 * Serial numbers in the view (language, text, caret, focus) make one-time actions happen once per
 * change, however often showView runs: reapplying captions, replacing the text, moving the caret,
 * moving the focus. Handlers that can change captions remember the window's size first, and
 * keepSize restores it afterwards. The help and enlarged text windows are created on first use and
 * follow the language through languageApplied.
 */
#include "desktop/qt/main/MainWindow.h"

#include "desktop/qt/main/AttachFilesPanel.h"
#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/Dialogs.h"
#include "core/message/MessageRoutines.h"
#include "desktop/qt/support/ProgramText.h"
#include "desktop/qt/keys/QuickKeyPanel.h"
#include "desktop/qt/main/ReceivedFilesPanel.h"
#include "desktop/qt/support/SettingsStore.h"
#include "desktop/qt/main/LocaleNumberFormat.h"
#include "desktop/qt/main/HelpWindow.h"
#include "desktop/qt/keys/KeyDialog.h"
#include "desktop/qt/main/LargeTextbox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace tessaline {

namespace {

void SetBold(QWidget *widget, bool bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

void SetPointSize(QWidget *widget, qreal points) {
    QFont font = widget->font();
    font.setPointSizeF(points);
    widget->setFont(font);
}

}  // namespace

// The model takes m_clipboardMonitor and m_modelDialogs by reference, so those must be constructed
// first; members are initialized in the order they are declared, not the order written here.
MainWindow::MainWindow(Dialogs &dialogs, MessageRoutines &routines, ClipboardPort &clipboard, QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_modelDialogs(dialogs, this),
      m_clipboardMonitor(clipboard, [this] { m_model.clipboardChanged(); }),
      m_model(routines, m_clipboardMonitor, m_modelDialogs, DefaultNumberFormat()) {
    setObjectName(QStringLiteral("MainWindow"));
    buildControls();
}

MainWindow::~MainWindow() = default;

bool MainWindow::Startup() { return m_model.startup(*this); }

LanguageSettingPlace MainWindow::settingsPlace(const ProgramIdentity &identity) const {
    return {identity.settingsKeyPath, SettingsFolder().toStdU16String()};
}

void MainWindow::showCaption(std::u16string_view caption) { setWindowTitle(ToQString(caption)); }

void MainWindow::showWindow() {
    // Fitting before show makes the first size on screen already large enough for every language.
    fitEveryLanguage();
    show();
}

void MainWindow::startClock() { m_clock->start(); }

// The window is drawn once the event loop has turned.
void MainWindow::afterDrawn(std::function<void()> drawn) { QTimer::singleShot(0, this, std::move(drawn)); }

// Maps each MainControl to its widget by object name, so these names must match the names the
// controls were given; a name that no child carries yields nullptr.
QWidget *MainWindow::control(MainControl which) const {
    const char *name = nullptr;
    switch (which) {
    case MainControl::EncryptOption: name = "optEncrypt"; break;
    case MainControl::DecryptOption: name = "optDecrypt"; break;
    case MainControl::LanguageList: name = "cboLanguage"; break;
    case MainControl::TextBox: name = "txbText"; break;
    case MainControl::ClearButton: name = "cmdClearTextbox"; break;
    case MainControl::CopyButton: name = "cmdCopyFromClipboard"; break;
    case MainControl::LoadButton: name = "cmdLoadSaveTextbox0"; break;
    case MainControl::SaveButton: name = "cmdLoadSaveTextbox1"; break;
    case MainControl::EnlargeButton: name = "cmdEnlargeTextbox"; break;
    case MainControl::QuickKey: name = "cmdQuickKey"; break;
    case MainControl::KeyField: name = "txbQuickKey"; break;
    case MainControl::HideShowKey: name = "cmdHideShowQuickKey"; break;
    case MainControl::ClearKey: name = "cmdClearQuickKey"; break;
    case MainControl::EncryptButton: name = "cmdEncryptMessage"; break;
    case MainControl::DecryptButton: name = "cmdDecryptMessage"; break;
    case MainControl::HelpButton: name = "cmdHelp"; break;
    case MainControl::QuitButton: name = "cmdQuit"; break;
    case MainControl::AttachButton: name = "cmdAttachFile"; break;
    case MainControl::RemoveButton: name = "cmdRemoveFile"; break;
    case MainControl::AttachedFiles: name = "lstAttachedFiles"; break;
    case MainControl::SaveReceivedFile1: name = "cmdAppendSaveFile0"; break;
    case MainControl::SaveReceivedFile2: name = "cmdAppendSaveFile1"; break;
    case MainControl::SaveReceivedFile3: name = "cmdAppendSaveFile2"; break;
    case MainControl::CancelDecryption: name = "cmdCancelDecryption"; break;
    }
    // findChild searches recursively, so controls that sit inside child panels, such as
    // lstAttachedFiles, are found too.
    return name != nullptr ? findChild<QWidget *>(QLatin1String(name)) : nullptr;
}

std::optional<MainControl> MainWindow::focusedControl() const {
    QWidget *focused = focusWidget();
    // With no focused widget the answer is empty; otherwise it is the control whose widget holds
    // the focus, if any.
    return FindMainControl([&](MainControl which) { return focused != nullptr && control(which) == focused; });
}

void MainWindow::setTabOrder() {
    const std::vector<MainControl> &order = MainWindowModel::tabOrder();
    // A control the order leaves out is reached by the mouse alone.
    for (int c = 0; c <= static_cast<int>(MainControl::SaveReceivedFile3); ++c) {
        const auto which = static_cast<MainControl>(c);
        QWidget *widget = control(which);
        if (widget != nullptr && std::find(order.begin(), order.end(), which) == order.end())
            widget->setFocusPolicy(Qt::ClickFocus);
    }
    // Links the controls pairwise in the model's order and skips those that do not exist: an order
    // A, B, C with B missing gives A then C.
    QWidget *previous = nullptr;
    for (const MainControl which : order) {
        QWidget *next = control(which);
        if (next == nullptr) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void MainWindow::keepSize(const QSize &size) {
    // A hidden window is left alone; its size is settled when it is shown.
    if (!isVisible()) return;
    // Activating the layout first brings minimumSize up to date for the new captions, and each
    // dimension is kept only where the new minimum allows: 600×400 with a new minimum of 650×380
    // becomes 650×400.
    layout()->activate();
    const QSize kept = size.expandedTo(minimumSize());
    if (this->size() != kept) resize(kept);
}

// The window starts as large as the largest of its languages needs, so that
// a change of language keeps its size: each language's captions are put in
// once before the window is shown, and the one in force again.
void MainWindow::fitEveryLanguage() {
    const int shown = CurrentLanguage();
    const std::vector<LanguageListItem> languages = m_model.view().captions.languages;
    QSize needed = size();
    for (const LanguageListItem &language : languages) {
        SetCurrentLanguage(language.data);
        // Makes the model take up the language just set, as a LanguageChange event does.
        m_model.languageChangedElsewhere();
        showView();
        layout()->activate();
        // expandedTo keeps the larger of each dimension, so the widest language and the tallest
        // language may be different ones.
        needed = needed.expandedTo(minimumSize());
    }
    SetCurrentLanguage(shown);
    m_model.languageChangedElsewhere();
    showView();
    resize(needed);
}

QString MainWindow::strQuickKey() const { return m_quickKey->strQuickKey(); }

void MainWindow::showView() {
    const MainWindowView &view = m_model.view();
    if (view.controlsEnabled)
        giveInputBack();
    // Captions are reapplied once per language change, not on every refresh.
    if (view.languageSerial != m_languageSerial) {
        m_languageSerial = view.languageSerial;
        applyCaptions();
    }
    // findData gives -1 for a language not in the list, which leaves the list with no current
    // item.
    m_cboLanguage->setCurrentIndex(m_cboLanguage->findData(view.language));

    {
        // The blockers keep the options' signals silent while the model's mode is shown, so
        // showing the mode does not report it back as a choice.
        const QSignalBlocker blockEncrypt(m_optEncrypt);
        const QSignalBlocker blockDecrypt(m_optDecrypt);
        m_optEncrypt->setChecked(view.encrypt);
        m_optDecrypt->setChecked(!view.encrypt);
    }
    SetBold(m_optEncrypt, view.encrypt);
    SetBold(m_optDecrypt, !view.encrypt);
    m_txbText->setReadOnly(view.textReadOnly);
    m_cmdCopyFromClipboard->setEnabled(view.copyFromClipboardEnabled);
    m_cmdLoadTextbox->setEnabled(view.loadEnabled);
    m_cmdClearTextbox->setEnabled(view.clearEnabled);
    m_cmdSaveTextbox->setEnabled(view.saveEnabled);
    m_cmdEnlargeTextbox->setEnabled(view.enlargeEnabled);
    m_cmdEncryptMessage->setEnabled(view.encryptEnabled);
    m_cmdDecryptMessage->setEnabled(view.decryptEnabled);

    if (view.textSerial != m_textSerial) {
        m_textSerial = view.textSerial;
        // The text box reports the text back through its change handler.
        const QString text = ToQString(m_model.text());
        // Only a different text is put in, since setPlainText also resets the cursor and clears
        // the undo history.
        if (text != m_txbText->toPlainText())
            m_txbText->setPlainText(text);
        // The model is told what the box holds after the update.
        m_model.textShown(CoreView(m_txbText->toPlainText()));
    }
    if (view.caretSerial != m_caretSerial) {
        m_caretSerial = view.caretSerial;
        m_txbText->moveCursor(view.caret == TextCaret::Start ? QTextCursor::Start : QTextCursor::End);
    }
    m_lblTextbox->setText(ToQString(view.textboxStatus));
    m_lblClipboard->setText(ToQString(view.clipboardStatus));

    showDecryption();
    if (view.focusSerial != m_focusSerial) {
        m_focusSerial = view.focusSerial;
        QWidget *target = control(view.focus);
        // The serial is used up even when the focus cannot be given (hidden or disabled window,
        // missing or disabled target), so the move is not tried again on a later refresh.
        if (isVisible() && isEnabled() && target != nullptr && target->isEnabled()) target->setFocus();
    }
}

void MainWindow::optEncrypt_Click() {
    // The size is taken before the model changes the mode, so keepSize can hold it once the
    // captions have changed.
    const QSize size = this->size();
    m_model.optEncryptClicked();
    showView();
    keepSize(size);
}

void MainWindow::optDecrypt_Click() {
    const QSize size = this->size();
    m_model.optDecryptClicked();
    showView();
    keepSize(size);
}

void MainWindow::quickKeyChanged() {
    m_model.quickKeyChanged();
    showView();
}

// The model keeps the text box's text and says what an over-long one loses;
// the removal here is reported back like any other change.
void MainWindow::txbText_Change() {
    const QString text = m_txbText->toPlainText();
    // The model gets the whole text and the caret's position and answers with the part to remove,
    // if any.
    const TextLimitCut cut = m_model.textChanged(CoreView(text), m_txbText->textCursor().position());
    if (!cut.needed)
        return;
    QTextCursor cursor(m_txbText->document());
    // Removes cut.count characters starting at cut.position and leaves the caret there: position
    // 10 and count 5 remove characters 10 to 14 and put the caret at 10.
    cursor.setPosition(static_cast<int>(cut.position));
    cursor.setPosition(static_cast<int>(cut.position + cut.count), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setPosition(static_cast<int>(cut.position));
    m_txbText->setTextCursor(cursor);
}

void MainWindow::Clock_Tick() {
    m_model.clockTicked();
    showView();
}

void MainWindow::cmdEncryptMessage_Click() {
    m_model.cmdEncryptMessageClicked();
    showView();
}

void MainWindow::SetButtonFontSizes() {
    const MainWindowCaptions &captions = m_model.view().captions;
    // Every button, the panels' buttons included, first gets the general size; the main controls
    // then get their own sizes, which override it.
    for (QPushButton *button : findChildren<QPushButton *>())
        SetPointSize(button, captions.buttonPoints);
    for (int c = 0; c <= static_cast<int>(MainControl::SaveReceivedFile3); ++c)
        if (auto *button = qobject_cast<QPushButton *>(control(static_cast<MainControl>(c))))
            SetPointSize(button, captions.pointsOf(static_cast<MainControl>(c)));
}

void MainWindow::SetLanguageDependentText() { applyCaptions(); }

void MainWindow::applyCaptions() {
    const MainWindowCaptions &captions = m_model.view().captions;
    {
        // The block keeps clearing and refilling the list from emitting index changes while the
        // items are rebuilt.
        const QSignalBlocker block(m_cboLanguage);
        m_cboLanguage->clear();
        for (const LanguageListItem &item : captions.languages)
            m_cboLanguage->addItem(ToQString(item.text), item.data);
        m_cboLanguage->setCurrentIndex(m_cboLanguage->findData(m_model.view().language));
    }
    SetButtonFontSizes();
    m_lblLanguage->setText(ToQString(captions.lblLanguage));
    m_optEncrypt->setText(ToQString(captions.optEncrypt));
    m_optDecrypt->setText(ToQString(captions.optDecrypt));
    // Each option keeps the room of its bold caption, so that the row does
    // not widen the window when the mode changes.
    for (QRadioButton *option : {m_optEncrypt, m_optDecrypt}) {
        const QFont shown = option->font();
        SetBold(option, true);
        option->setMinimumWidth(option->sizeHint().width());
        option->setFont(shown);
    }
    m_cmdClearTextbox->setText(ToQString(captions.cmdClearTextbox));
    m_cmdCopyFromClipboard->setText(ToQString(captions.cmdCopyFromClipboard));
    m_cmdLoadTextbox->setText(ToQString(captions.cmdLoadTextbox));
    m_cmdSaveTextbox->setText(ToQString(captions.cmdSaveTextbox));
    m_cmdEnlargeTextbox->setText(ToQString(captions.cmdEnlargeTextbox));
    m_txbText->setAccessibleName(ToQString(captions.textBoxName));
    m_cmdEncryptMessage->setText(ToQString(captions.cmdEncryptMessage));
    m_cmdDecryptMessage->setText(ToQString(captions.cmdDecryptMessage));
    m_cmdHelp->setText(ToQString(captions.cmdHelp));
    m_cmdQuit->setText(ToQString(captions.cmdQuit));
    m_lblCopyright->setText(ToQString(captions.lblCopyright));
    m_lblPublisher->setText(ToQString(captions.lblPublisher));
    m_lblDecrypting->setText(ToQString(captions.lblDecrypting));
    m_cmdCancelDecryption->setText(ToQString(captions.cmdCancelDecryption));
    // The quick key panel and key dialog are refreshed directly; languageApplied then reaches the
    // help and enlarged windows once they exist.
    m_quickKey->showView();
    m_keyDialog->SetLanguageDependentText();
    emit languageApplied();
}

void MainWindow::cboLanguage_Click() {
    const QSize size = this->size();
    m_model.languageChosen(m_cboLanguage->currentData().toInt());
    showView();
    keepSize(size);
}

// A language change made anywhere reaches every window as an event; the model
// knows whether this window has applied it already.
void MainWindow::changeEvent(QEvent *event) {
    // The event is still passed to QWidget afterwards, so the base class handles it as usual.
    if (event->type() == QEvent::LanguageChange) {
        const QSize size = this->size();
        m_model.languageChangedElsewhere();
        showView();
        keepSize(size);
    }
    QWidget::changeEvent(event);
}

// Load (0) and Save (1).
void MainWindow::cmdLoadSaveTextbox_Click(int index) {
    if (index == 0)
        m_model.cmdLoadTextboxClicked();
    else
        m_model.cmdSaveTextboxClicked();
    showView();
}

// The enlarged window hands its text back to the model, which cuts back an
// over-long text with its message.
void MainWindow::cmdEnlargeTextbox_Click() {
    // When the model refuses, showView still runs to show whatever the model changed, such as a
    // message.
    if (!m_model.cmdEnlargeTextboxClicked()) {
        showView();
        return;
    }
    // Created once, owned by this window, and kept for later openings; its language follows
    // through languageApplied.
    if (m_largeTextbox == nullptr) {
        m_largeTextbox = new LargeTextbox(m_model.largeTextbox(), this);
        connect(this, &MainWindow::languageApplied, m_largeTextbox, &LargeTextbox::SetLanguageDependentText);
    }
    // Edit shows the dialog modally and returns only after it has closed.
    const QString text = m_largeTextbox->Edit(this);
    m_model.largeTextboxClosed(CoreView(text));
    showView();
}

void MainWindow::cmdHelp_Click() {
    // Created on first use and owned by this window; later clicks reopen the same window with its
    // place and size.
    if (m_help == nullptr) {
        m_help = new HelpWindow(m_model.helpWindow(), this);
        connect(this, &MainWindow::languageApplied, m_help, &HelpWindow::SetLanguageDependentText);
    }
    m_help->Open();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_lblLanguage && event->type() == QEvent::MouseButtonDblClick) {
        const QSize size = this->size();
        m_model.lblLanguageDoubleClicked();
        showView();
        keepSize(size);
        // Returning true consumes the double-click, so the label does nothing else with it.
        return true;
    }
    // Ctrl+Z after Clear, Copy, Load or a drop is the model's; any other undo
    // is the text box's own.
    if (watched == m_txbText && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo) && m_model.undoPressed()) {
        showView();
        return true;
    }
    // The click counts on release and is consumed like the double-click above.
    if (watched == m_lblClipboard && event->type() == QEvent::MouseButtonRelease) {
        m_model.lblClipboardClicked();
        showView();
        return true;
    }
    // Every other event goes to QWidget's filter.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tessaline
