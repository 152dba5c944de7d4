/*
 * The main window has one text box that the two modes share, each mode keeping its own text. A
 * clock refreshes the status lines for the text box and the clipboard. Encrypt sends the text box
 * through MessagePipeline onto the clipboard, and Decrypt sends the clipboard through it into the
 * text box. Startup must run first: it reserves engine storage and applies the language, and only
 * then sets blnStartupCompleted, which the clipboard status waits for. Changing the language
 * rebuilds every caption and emits languageApplied for the help window and the enlarged-text
 * window, both created on first use.
 */
#include "frmMain.h"

#include "AttachFilesPanel.h"
#include "BusyWork.h"
#include "Caption.h"
#include "CoreStrings.h"
#include "Dialogs.h"
#include "Identity.h"
#include "LineEnds.h"
#include "MessagePipeline.h"
#include "NoticeText.h"
#include "ProgramText.h"
#include "QuickKeyPanel.h"
#include "ReceivedFilesPanel.h"
#include "SizeText.h"
#include "StatusText.h"
#include "TextFile.h"
#include "TextboxFiles.h"
#include "frmHelp.h"
#include "frmKeyboardWithDisplay.h"
#include "frmLargeTextbox.h"
#include "core/text/Entries.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace tessaline {

namespace {

// English buttons use 10 points; in other languages most buttons use 8, while the five main
// buttons keep 10 (see SetButtonFontSizes).
constexpr qreal kButtonPointSize = 10;
constexpr qreal kSmallButtonPointSize = 8;

// Maps each notice icon to the dialog icon of the same name; None, and any value not listed, gives
// DialogIcon::None.
DialogIcon ToDialogIcon(NoticeIcon icon) {
    switch (icon) {
    case NoticeIcon::Information: return DialogIcon::Information;
    case NoticeIcon::Exclamation: return DialogIcon::Exclamation;
    case NoticeIcon::Critical: return DialogIcon::Critical;
    case NoticeIcon::None: break;
    }
    return DialogIcon::None;
}

// Changes only the bold flag of the widget's current font and keeps its other settings.
void SetBold(QWidget *widget, bool bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

}  // namespace

// The clipboard monitor is built on the same clipboard port that the window writes to.
frmMain::frmMain(Dialogs &dialogs, MessagePipeline &pipeline, ClipboardPort &clipboard, QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_pipeline(pipeline), m_clipboard(clipboard),
      m_clipboardMonitor(clipboard) {
    setObjectName(QStringLiteral("frmMain"));
    buildControls();
}

// releaseEngine does nothing when Startup never held the engine or closeEvent has already released
// it.
frmMain::~frmMain() { releaseEngine(); }

// Returns false, with the window still hidden, when engine storage cannot be allocated. The state
// is reset first, so each run of Startup begins from empty text boxes and status lines.
bool frmMain::Startup() {
    // Cleared first, so that the status calls made by setMode below skip the clipboard until the
    // window is shown.
    blnStartupCompleted = false;
    m_quickKey->setStartupCompleted(false);
    m_lblTextbox->clear();
    m_lblClipboard->clear();
    m_txbText->clear();
    m_keyDialog->intMinKeyLength = intMinKeyLength;
    m_keyDialog->intMaxKeyLength = intMaxKeyLength;
    m_modeText[0].clear();
    m_modeText[1].clear();
    lngMaxMessageSize = kMaxMessageSize;
    // Runs while startup is not yet complete: its clipboard update returns at once, and
    // SetTheFocus returns because the window is still hidden.
    setMode(true);

    const int storage = m_pipeline.AllocateEngineStorage();
    // An empty notice means the storage was allocated; any other notice says why not.
    const MessageNotice storageNotice = EngineStorageNotice(storage, m_pipeline.engineLibrary().failure());
    if (!storageNotice.isEmpty()) {
        showNotice(storageNotice);
        return false;
    }
    // Set only after success, so releaseEngine releases only storage that was allocated.
    m_engineHeld = true;

    SetApplicationIdentity(FormIdentity());
    setWindowTitle(ApplicationIdentity().windowCaption());
    m_receivedFiles->setDecryptMode(false);
    m_quickKey->ClearAtStartup();

    // Any stored value other than German falls back to English.
    SetCurrentLanguage(ReadLanguageSetting() == kLanguageGerman ? kLanguageGerman : kLanguageEnglish);
    SetLanguageDependentText();
    m_lastAppliedLanguage = CurrentLanguage();
    SaveLanguageSetting();

    show();
    m_cmdEncryptMessage->setEnabled(true);
    m_clock->start();
    SetTheFocus();
    blnStartupCompleted = true;
    m_quickKey->setStartupCompleted(true);
    // Deferred with a zero-delay timer, so the clipboard is read only after show has been
    // processed.
    QTimer::singleShot(0, this, &frmMain::UpdateClipboardStatus);
    return true;
}

QString frmMain::strQuickKey() const { return m_quickKey->strQuickKey(); }

void frmMain::optEncrypt_Click() { setMode(true); }

void frmMain::optDecrypt_Click() { setMode(false); }

// Each mode keeps its own text. Choosing the mode already shown swaps nothing,
// so that its kept text is never overwritten by the shown one.
void frmMain::setMode(bool encrypt) {
    // changed is taken before blnEncrypt is overwritten; clicking the mode already shown leaves
    // changed false.
    const bool changed = encrypt != blnEncrypt;
    blnEncrypt = encrypt;
    {
        // Signals are blocked so that checking the radio buttons here does not start another mode
        // change.
        const QSignalBlocker blockEncrypt(m_optEncrypt);
        const QSignalBlocker blockDecrypt(m_optDecrypt);
        m_optEncrypt->setChecked(encrypt);
        m_optDecrypt->setChecked(!encrypt);
    }
    SetBold(m_optEncrypt, encrypt);
    SetBold(m_optDecrypt, !encrypt);
    m_txbText->setReadOnly(!encrypt);
    m_cmdCopyFromClipboard->setEnabled(encrypt);
    m_cmdLoadTextbox->setEnabled(encrypt);
    // Leaving encrypt mode (encrypt false, shown 1) stores the box's text in m_modeText[0], shows
    // m_modeText[1] and then clears it. Each slot thus holds only the hidden mode's text.
    if (changed) {
        const int shown = encrypt ? 0 : 1;
        m_modeText[1 - shown] = m_txbText->toPlainText();
        m_txbText->setPlainText(m_modeText[shown]);
        m_modeText[shown].clear();
    }
    // The caret goes to the end only in encrypt mode, where the box can be edited.
    if (encrypt && isVisible() && m_txbText->isEnabled()) {
        m_txbText->setFocus();
        m_txbText->moveCursor(QTextCursor::End);
    }
    m_attachFiles->setEncryptMode(encrypt);
    m_receivedFiles->setDecryptMode(!encrypt);
    m_cmdEncryptMessage->setEnabled(encrypt);
    m_cmdDecryptMessage->setEnabled(!encrypt);
    UpdateClipboardStatus();
    SetTheFocus();
}

void frmMain::txbText_Change() {
    // Guards against re-entry, because removing text below changes the box again.
    if (m_inTextChange)
        return;
    const QString text = m_txbText->toPlainText();
    // CutToLimit uses the caret position to say whether the text is over lngMaxMessageSize and
    // which span (position and count) to remove.
    const TextLimitCut cut = CutToLimit(text, m_txbText->textCursor().position(), lngMaxMessageSize);
    if (!cut.needed)
        return;
    m_inTextChange = true;
    // The message appears before the cut, while m_inTextChange still blocks re-entry.
    m_dialogs.messageBox(this, TextBoxLimitText(lngMaxMessageSize), ToQString(TextBoxLimitTitle()), DialogIcon::Information);
    QTextCursor cursor(m_txbText->document());
    cursor.setPosition(cut.position);
    cursor.setPosition(cut.position + cut.count, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Leaves the caret where the removed span began.
    cursor.setPosition(cut.position);
    m_txbText->setTextCursor(cursor);
    m_inTextChange = false;
}

// The Clear, Save and Enlarge buttons are enabled only while the box holds text.
void frmMain::Clock_Tick() {
    UpdateTextboxStatus();
    UpdateClipboardStatus();
    const bool hasText = !m_txbText->document()->isEmpty();
    m_cmdClearTextbox->setEnabled(hasText);
    m_cmdSaveTextbox->setEnabled(hasText);
    m_cmdEnlargeTextbox->setEnabled(hasText);
}

// The count is the record's, in which every line break is CR LF, so that it
// agrees with the limit and with what a Windows peer's text box shows.
void frmMain::UpdateTextboxStatus() { m_lblTextbox->setText(TextboxStatusText(RecordLength(m_txbText->toPlainText()))); }

// Before Startup completes this returns at once, so calls from setMode, SetTheFocus and the
// language setup during startup leave the clipboard untouched.
void frmMain::UpdateClipboardStatus() {
    // A large clipboard held by another program takes a while to read; the
    // window is shown first and the status follows at once (end of Startup).
    if (!blnStartupCompleted)
        return;
    // The status says whether the clipboard is readable, its length, and whether a failure is to
    // be reported.
    const ClipboardMonitor::Status status = m_clipboardMonitor.status();
    if (status.readable) {
        m_lblClipboard->setText(ClipboardStatusText(status.length));
        return;
    }
    m_lblClipboard->clear();
    // An unreadable clipboard always clears the line, but a message box appears only when the
    // monitor sets reportFailure.
    if (status.reportFailure)
        m_dialogs.messageBox(this, ClipboardErrorText(status.failure.outOfMemory, status.failure.description),
                             GetText(entries::kErrorTitle), DialogIcon::Exclamation);
}

void frmMain::cmdClearTextbox_Click() {
    m_txbText->clear();
    UpdateTextboxStatus();
}

void frmMain::cmdCopyFromClipboard_Click() {
    // The button's caption, as PlainCaption returns it, becomes the title of this command's
    // messages.
    const QString title = PlainCaption(m_cmdCopyFromClipboard->text());
    QString text;
    ClipboardPort::Failure failure;
    if (!m_clipboardMonitor.read(text, failure)) {
        m_dialogs.messageBox(this, ClipboardErrorText(failure.outOfMemory, failure.description),
                             GetText(entries::kErrorTitle), DialogIcon::Exclamation);
        return;
    }
    if (text.isEmpty()) {
        m_dialogs.messageBox(this, GetText(entries::kClipboardEmpty), title, DialogIcon::None);
        return;
    }
    // Counted as the record counts, with every line break as CR LF: "a\nb" counts 4. That is the
    // same measure the limit uses.
    const qsizetype length = RecordLength(text);
    if (length > lngMaxMessageSize) {
        m_dialogs.messageBox(this, ClipboardTooLongText(length, lngMaxMessageSize), title, DialogIcon::Information);
        return;
    }
    // A count smaller than before means the text box did not keep the whole text.
    m_txbText->setPlainText(text);
    // The text box keeps every line break as LF, which the comparison must
    // not take for a loss.
    if (RecordLength(m_txbText->toPlainText()) < length)
        m_dialogs.messageBox(this, GetText(entries::kTextboxTookLess), title, DialogIcon::Exclamation);
    UpdateTextboxStatus();
}

void frmMain::cmdEncryptMessage_Click() {
    // The callback turns the Yes/No answer on unmappable characters into a bool for the pipeline;
    // the attached files go along with the text.
    const EncryptOutcome outcome =
        m_pipeline.EncryptMessage(m_txbText->toPlainText(), strQuickKey(), [this](int count, const QString &characters) {
            return m_dialogs.messageBox(this, ConfirmUnmappableText(count, characters), GetText(entries::kEncryptTitle),
                                        DialogIcon::Exclamation, DialogButtons::YesNo) == DialogAnswer::Yes;
        }, m_attachFiles->files());
    // The box is reset only when the pipeline's text differs, so an unchanged text keeps its caret
    // and undo history.
    if (CoreView(m_txbText->toPlainText()) != outcome.text)
        m_txbText->setPlainText(ToQString(outcome.text));
    // A cancelled encryption shows no notice at all.
    if (outcome.reason == OutcomeReason::Cancelled)
        return;
    // Every other outcome shows its notice, including failures; only a success goes on to the
    // clipboard.
    showNotice(outcome.notice);
    if (outcome.reason != OutcomeReason::Succeeded)
        return;
    // The characters cob wrote, CR LF line ends included, are ASCII.
    const QString message = QString::fromLatin1(outcome.messageText);
    ClipboardPort::Failure failure;
    const bool written = m_clipboard.writeText(message, failure);
    // Marked changed whether or not the write succeeded, so the status line reads the clipboard
    // again.
    m_clipboardMonitor.markChanged();
    UpdateClipboardStatus();
    // A success reports the message size; a failure reports the size together with the clipboard
    // error text.
    if (written)
        showNotice(MessageSizeNotice(message.size()));
    else
        showNotice(ClipboardWriteFailedNotice(
            message.size(), CoreView(ClipboardErrorText(failure.outOfMemory, failure.description))));
}

void frmMain::cmdDecryptMessage_Click() {
    QString clipboardText;
    ClipboardPort::Failure failure;
    if (!m_clipboardMonitor.read(clipboardText, failure)) {
        m_dialogs.messageBox(this, ClipboardErrorText(failure.outOfMemory, failure.description),
                             GetText(entries::kErrorTitle), DialogIcon::Exclamation);
        return;
    }
    // The status line is refreshed right after the clipboard has been read.
    UpdateClipboardStatus();
    // A mail archive takes a while: the window keeps drawing meanwhile.
    DecryptOutcome outcome;
    const QString key = strQuickKey();
    // While m_busy is set, closeEvent refuses to close; it is cleared once RunWhileBusy returns.
    m_busy = true;
    RunWhileBusy([&] { outcome = m_pipeline.DecryptMessage(clipboardText, key); });
    m_busy = false;
    // The text box changes only when text was read, but the received files and the notice are
    // passed on either way.
    if (outcome.textRead)
        m_txbText->setPlainText(ToQString(outcome.text));
    m_receivedFiles->receive(outcome.files);
    showNotice(outcome.notice, outcome.recoveryNotice);
    UpdateTextboxStatus();
}

// addition, when there is one, follows the notice's text in the same box.
void frmMain::showNotice(const MessageNotice &notice, const MessageNotice &addition) {
    // An empty notice shows nothing, even when an addition is given.
    if (notice.isEmpty())
        return;
    const bool german = CurrentLanguage() == kLanguageGerman;
    QString text = NoticeText(notice, GetText, german);
    if (!addition.isEmpty())
        text += QStringLiteral("\r\n\r\n") + NoticeText(addition, GetText, german);
    m_dialogs.messageBox(this, text, NoticeTitle(notice, GetText), ToDialogIcon(notice.icon));
}

void frmMain::TooLargeErrMsg(const QString &strMsg) {
    // German writes the unit with a capital B.
    const bool german = CurrentLanguage() == kLanguageGerman;
    // Built as strMsg, a blank line, the size-limit entry, a space, the formatted limit and a full
    // stop.
    const QString text = strMsg + QStringLiteral("\r\n\r\n") + GetText(entries::kSizeLimit) + QLatin1Char(' ') +
                         FormatSizeText(lngMaxMessageSize, german) + QLatin1Char('.');
    m_dialogs.messageBox(this, text, GetText(entries::kTooLargeTitle), DialogIcon::Exclamation);
}

// The mode decides which no-key notice is shown.
void frmMain::ShowNoKeyMessage() { showNotice(NoKeyNotice(blnEncrypt)); }

void frmMain::SetTheFocus() {
    // Does nothing while the window is hidden or disabled; during Startup the focus is set only
    // after show.
    if (!isVisible() || !isEnabled())
        return;
    // Focus goes, in this order, to the key button when there is no key, to Decrypt in decrypt
    // mode, and otherwise to Encrypt. A button that is disabled is skipped.
    QPushButton *keyButton = m_quickKey->keyButton();
    if (strQuickKey().isEmpty() && keyButton->isEnabled())
        keyButton->setFocus();
    else if (!blnEncrypt && m_cmdDecryptMessage->isEnabled())
        m_cmdDecryptMessage->setFocus();
    else if (m_cmdEncryptMessage->isEnabled())
        m_cmdEncryptMessage->setFocus();
    UpdateTextboxStatus();
    UpdateClipboardStatus();
}

void frmMain::SetButtonFontSizes() {
    // English gets the larger size; every other language gets the smaller one.
    const qreal general = CurrentLanguage() == kLanguageEnglish ? kButtonPointSize : kSmallButtonPointSize;
    const auto setSize = [](QPushButton *button, qreal points) {
        QFont font = button->font();
        font.setPointSizeF(points);
        button->setFont(font);
    };
    // Every button is given the language's size first, and the five main buttons are then set back
    // to the full size, so the order of the two loops matters.
    for (QPushButton *button : findChildren<QPushButton *>())
        setSize(button, general);
    for (QPushButton *button : {m_cmdEncryptMessage, m_cmdDecryptMessage, m_quickKey->keyButton(), m_cmdHelp, m_cmdQuit})
        setSize(button, kButtonPointSize);
}

void frmMain::SetLanguageDependentText() {
    {
        // Blocked so that clearing and refilling the list emits no selection signals.
        const QSignalBlocker block(m_cboLanguage);
        m_cboLanguage->clear();
        for (const LanguageListItem &item : LanguageListItems())
            m_cboLanguage->addItem(ToQString(item.text), item.data);
        // findData gives -1 for a language that is not listed, which leaves nothing selected.
        m_cboLanguage->setCurrentIndex(m_cboLanguage->findData(CurrentLanguage()));
    }
    SetButtonFontSizes();
    m_lblLanguage->setText(GetText(entries::kLanguageLabel));
    m_optEncrypt->setText(GetText(entries::kEncryptOption));
    m_optDecrypt->setText(GetText(entries::kDecryptOption));
    m_cmdClearTextbox->setText(GetText(entries::kClearTextbox));
    m_cmdCopyFromClipboard->setText(GetText(entries::kCopyFromClipboard));
    m_cmdLoadTextbox->setText(GetText(entries::kLoadTextbox));
    m_cmdSaveTextbox->setText(GetText(entries::kSaveTextbox));
    m_cmdEnlargeTextbox->setText(GetText(entries::kEnlargeTextbox));
    m_txbText->setAccessibleName(GetPlainText(entries::kTextBoxName));
    UpdateTextboxStatus();
    UpdateClipboardStatus();
    m_cmdEncryptMessage->setText(GetText(entries::kEncryptButton));
    m_cmdDecryptMessage->setText(GetText(entries::kDecryptButton));
    m_cmdHelp->setText(GetText(entries::kHelpButton));
    m_cmdQuit->setText(GetText(entries::kQuitButton));
    m_lblCopyright->setText(GetText(entries::kCopyrightNotice));
    m_lblPublisher->setText(GetText(entries::kPublisherName));
    m_quickKey->SetLanguageDependentText();
    m_keyDialog->SetLanguageDependentText();
    m_attachFiles->SetLanguageDependentText();
    m_receivedFiles->SetLanguageDependentText();
    // The help window and the enlarged-text window update their captions through this signal once
    // they exist.
    emit languageApplied();
}

void frmMain::cboLanguage_Click() {
    const int chosen = m_cboLanguage->currentData().toInt();
    // The language is set every time, but captions and the saved setting are redone only when it
    // differs from m_lastAppliedLanguage.
    SetCurrentLanguage(chosen);
    if (chosen != m_lastAppliedLanguage) {
        SetLanguageDependentText();
        m_lastAppliedLanguage = chosen;
        SaveLanguageSetting();
    }
    SetTheFocus();
}

void frmMain::lblLanguage_DblClick() {
    // The toggled language is selected in the list and handled like a choice. Any repeated call
    // for the same language finds it already applied and only sets the focus.
    const int language = ToggleLanguage();
    m_cboLanguage->setCurrentIndex(m_cboLanguage->findData(language));
    cboLanguage_Click();
}

// A language change made anywhere reaches every window as an event; the
// captions here were already applied when this window made the change.
void frmMain::changeEvent(QEvent *event) {
    // m_lastAppliedLanguage keeps a change this window already applied from being applied twice.
    if (event->type() == QEvent::LanguageChange && CurrentLanguage() != m_lastAppliedLanguage) {
        SetLanguageDependentText();
        m_lastAppliedLanguage = CurrentLanguage();
    }
    QWidget::changeEvent(event);
}

// Load (0) and Save (1).
void frmMain::cmdLoadSaveTextbox_Click(int index) {
    // Index 0 loads; any other index saves.
    const bool refocus = index == 0 ? LoadFileIntoTextbox(this, m_dialogs, m_txbText, PlainCaption(m_cmdLoadTextbox->text()),
                                                          [this](const QString &text) { TooLargeErrMsg(text); })
                                    : SaveTextboxToFile(this, m_dialogs, m_txbText);
    if (refocus)
        SetTheFocus();
}

// A file dropped on the text box is loaded as if Load had chosen it.
void frmMain::txbText_FileDropped(const QString &fileName) {
    // Uses the same path as Load after its dialog, with the same title and over-size message; the
    // focus is set again when it returns true.
    if (LoadNamedFileIntoTextbox(this, m_dialogs, m_txbText, fileName, PlainCaption(m_cmdLoadTextbox->text()),
                                 [this](const QString &text) { TooLargeErrMsg(text); }))
        SetTheFocus();
}

// The enlarged window hands its text back through the text box's own change
// handler, which cuts back an over-long text with its message.
void frmMain::cmdEnlargeTextbox_Click() {
    // An empty box gets a message with an empty title and opens nothing.
    if (m_txbText->document()->isEmpty()) {
        m_dialogs.messageBox(this, GetText(entries::kTextboxEmpty), QString(), DialogIcon::Exclamation);
        return;
    }
    // Created on first use as a child of this window and connected to languageApplied only once.
    if (m_largeTextbox == nullptr) {
        m_largeTextbox = new frmLargeTextbox(this);
        connect(this, &frmMain::languageApplied, m_largeTextbox, &frmLargeTextbox::SetLanguageDependentText);
    }
    // The text is read-only there in decrypt mode.
    const QString text = m_largeTextbox->Edit(this, m_txbText->toPlainText(), !blnEncrypt);
    // Setting the text only when it changed avoids a needless change in the box.
    if (text != m_txbText->toPlainText())
        m_txbText->setPlainText(text);
    m_txbText->moveCursor(QTextCursor::Start);
}

void frmMain::cmdHelp_Click() {
    // Created on first use and connected to languageApplied once, like the enlarged text box.
    if (m_help == nullptr) {
        m_help = new frmHelp(this);
        connect(this, &frmMain::languageApplied, m_help, &frmHelp::SetLanguageDependentText);
    }
    m_help->Open();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event) {
    // A double-click on the language label toggles the language and consumes the event.
    if (watched == m_lblLanguage && event->type() == QEvent::MouseButtonDblClick) {
        lblLanguage_DblClick();
        return true;
    }
    // F1 acts on key release and ignores auto-repeat, so holding the key down opens help once.
    if (watched == m_cmdHelp && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && !key->isAutoRepeat()) {
            cmdHelp_Click();
            return true;
        }
    }
    // Clicking the clipboard status line marks the clipboard changed, so it is read again at once.
    if (watched == m_lblClipboard && event->type() == QEvent::MouseButtonRelease) {
        m_clipboardMonitor.markChanged();
        UpdateClipboardStatus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent *event) {
    // The engine is in use until the decryption ends, moments later.
    if (m_busy) {
        // Closing is refused while a decryption runs.
        event->ignore();
        return;
    }
    // The clock stops before the engine is released and the application quits.
    m_clock->stop();
    releaseEngine();
    event->accept();
    QCoreApplication::quit();
}

void frmMain::releaseEngine() {
    // m_engineHeld makes the release happen once; the destructor after closeEvent finds it already
    // cleared.
    if (!m_engineHeld)
        return;
    m_engineHeld = false;
    m_pipeline.ReleaseEngineStorage();
}

}  // namespace tessaline
