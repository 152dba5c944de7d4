/*
 * Drives the main window for every front-end. startup() prepares the language, the engine's
 * storage and the quick key before the window shows. Each button, tick, drop or language choice
 * then updates m_view, and changes the front-end must act on once (text, caret, focus, language)
 * come as serials bumped each time. Each mode keeps its own text, a whole replacement can be
 * undone, and every box goes through DialogHost. Decryption runs in steps:
 * cmdDecryptMessageClicked readies it, runDecryption does it, and endDecryption applies the
 * outcome.
 */
#include "core/models/MainWindowModel.h"

#include "core/models/FileLoadBox.h"
#include "core/models/MainWindowShell.h"
#include "core/keys/KeyRules.h"
#include "core/files/TextFile.h"
#include "core/platform/ProgramTextSetup.h"
#include "core/text/Caption.h"
#include "core/message/NoticeText.h"
#include "core/platform/FilePath.h"
#include "core/text/Entries.h"
#include "core/text/LineEnds.h"
#include "core/text/Unicode.h"

#include <filesystem>
#include <utility>

namespace tessaline {

namespace {

// Two in a row leave an empty line between a notice and its addition, and between a too-large
// message and the size limit.
constexpr std::u16string_view kLineEnd = u"\r\n";
// Where the mode options sit, one set for English and one for any other language;
// SetLanguageDependentText picks between them.
constexpr ModeOptionPlaces kEnglishOptionPlaces{3375, 3500, 4500};
constexpr ModeOptionPlaces kOtherOptionPlaces{2750, 2800, 5500};

// Any icon outside the listed cases, None included, comes out as no icon.
DialogIcon ToDialogIcon(NoticeIcon icon) {
    switch (icon) {
    case NoticeIcon::Information: return DialogIcon::Information;
    case NoticeIcon::Exclamation: return DialogIcon::Exclamation;
    case NoticeIcon::Critical: return DialogIcon::Critical;
    case NoticeIcon::None: break;
    }
    return DialogIcon::None;
}

}  // namespace

// The enlarged text box keeps references to dialogs and clipboard, so both must outlive this
// model.
MainWindowModel::MainWindowModel(MessageRoutines &routines, ClipboardAccess &clipboard, DialogHost &dialogs,
                                 NumberFormat format)
    : m_routines(routines), m_dialogs(dialogs), m_clipboard(clipboard), m_clipboardWatch(clipboard),
      m_format(std::move(format)), m_attachFiles(dialogs, DocumentsFolder(), m_format), m_receivedFiles(dialogs, m_format),
      m_largeTextbox(dialogs, clipboard) {}

// Built on the first call and shared by every later one: 22 controls, the main window's own first
// and the file controls last.
const std::vector<MainControl> &MainWindowModel::tabOrder() {
    using enum MainControl;
    static const std::vector<MainControl> order{
        EncryptOption, DecryptOption, LanguageList, TextBox,      ClearButton,  CopyButton,        LoadButton,
        SaveButton,    EnlargeButton, QuickKey,     HideShowKey,  ClearKey,     EncryptButton,     DecryptButton,
        HelpButton,    QuitButton,    AttachButton, RemoveButton, AttachedFiles, SaveReceivedFile1, SaveReceivedFile2,
        SaveReceivedFile3};
    return order;
}

// Load and save start in the same folder, but each then remembers its own last choice through
// chosen().
void MainWindowModel::setFileFolder(std::u16string folder) {
    m_attachFiles.setFileFolder(folder);
    m_receivedFiles.setFileFolder(folder);
    m_loadFolder = FileFolder(folder);
    m_saveFolder = FileFolder(std::move(folder));
}

MainWindowModel::~MainWindowModel() { releaseEngine(); }

NumberFormat MainWindowModel::numbers() const { return ProgramNumberFormat(m_format); }

bool MainWindowModel::startup(MainWindowShell &shell) {
    // A test forms an identity with settings of its own before the window.
    if (CurrentProgramIdentity().productCode.empty())
        SetProgramIdentity(FormProgramIdentity());
    const ProgramIdentity &identity = CurrentProgramIdentity();
    // A failed prepare has already shown its notice, and the window is never shown.
    if (!prepare(shell.settingsPlace(identity)))
        return false;
    shell.showCaption(identity.windowCaption());
    shell.showView();
    shell.showWindow();
    shell.startClock();
    // windowShown sets the focus, so the view is shown again to carry it.
    windowShown();
    shell.showView();
    // Runs once the window has been drawn; shell is captured by reference and must outlive that
    // call.
    shell.afterDrawn([this, &shell] {
        windowDrawn();
        shell.showView();
    });
    return true;
}

bool MainWindowModel::prepare(const LanguageSettingPlace &settings) {
    // Cleared first, so that no clipboard read happens before the window is shown; windowShown
    // sets both again.
    m_startupCompleted = false;
    m_quickKey.setStartupCompleted(false);
    m_settings = settings;
    setMode(true);
    // The saved language is chosen before the engine is asked for anything,
    // so that a person who chose German is told in German that it failed.
    SetCurrentLanguage(ReadLanguageSetting(m_settings.keyPath, m_settings.folder));
    const int storage = m_routines.AllocateEngineStorage();
    const MessageNotice storageNotice = EngineStorageNotice(storage, m_routines.engineLibrary().failure());
    // On failure m_engineHeld stays false, so releaseEngine later releases nothing.
    if (!storageNotice.isEmpty()) {
        showNotice(storageNotice);
        return false;
    }
    m_engineHeld = true;
    SetLanguageDependentText();
    m_lastAppliedLanguage = CurrentLanguage();
    saveLanguage();
    // The quick key starts empty; when clear() returns true, its follow-up is answered Yes at
    // once.
    if (m_quickKey.clear())
        m_quickKey.clearAnswered(DialogAnswer::Yes);
    return true;
}

void MainWindowModel::windowShown() {
    m_shown = true;
    m_view.encryptEnabled = m_view.encrypt;
    // SetTheFocus runs while m_startupCompleted is still false, so its clipboard update does
    // nothing; the clipboard is first read in windowDrawn, after the window is on screen.
    SetTheFocus();
    m_startupCompleted = true;
    m_quickKey.setStartupCompleted(true);
}

void MainWindowModel::windowDrawn() { UpdateClipboardStatus(); }

void MainWindowModel::quickKeyChanged() { SetTheFocus(); }

bool MainWindowModel::closeRequested() {
    // A close during decryption only asks it to cancel and refuses for now; decryptionFinished
    // then sees m_closeAfterDecryption, releases the engine and returns true so that the window
    // closes.
    if (m_decrypting) {
        m_closeAfterDecryption = true;
        cancelDecryption();
        return false;
    }
    releaseEngine();
    return true;
}

void MainWindowModel::releaseEngine() {
    // Both closeRequested and the destructor call this; the flag makes the second call do nothing.
    if (!m_engineHeld)
        return;
    m_engineHeld = false;
    m_routines.ReleaseEngineStorage();
}

// Each mode keeps its own text. Choosing the mode already shown swaps nothing,
// so that its kept text is never overwritten by the shown one.
void MainWindowModel::setMode(bool encrypt) {
    const bool changed = encrypt != m_view.encrypt;
    m_view.encrypt = encrypt;
    m_view.textReadOnly = !encrypt;
    m_view.copyFromClipboardEnabled = encrypt;
    m_view.loadEnabled = encrypt;
    if (changed) {
        // From encrypt to decrypt: shown is 1, so the encrypt text is kept in m_modeText[0], and
        // m_modeText[1] goes into the box and is left empty. Each text thus lives in one place
        // only.
        const int shown = encrypt ? 0 : 1;
        m_modeText[1 - shown] = std::move(m_text);
        replaceText(std::exchange(m_modeText[shown], std::u16string()));
    }
    // Before the window is shown there is no focus to set.
    if (encrypt && m_shown) {
        focus(MainFocus::TextBox);
        moveCaret(TextCaret::End);
    }
    // Only the current mode's action button is enabled.
    m_view.encryptEnabled = encrypt;
    m_view.decryptEnabled = !encrypt;
    m_attachFiles.setEncryptMode(encrypt);
    m_receivedFiles.setDecryptMode(!encrypt);
    UpdateClipboardStatus();
    SetTheFocus();
}

TextLimitCut MainWindowModel::textChanged(std::u16string_view text, std::ptrdiff_t caret) {
    m_text.assign(text);
    // The cut is returned so that the front-end removes the same units from its box as m_text
    // loses here.
    const TextLimitCut cut = CutToLimit(m_text, caret, kMaxMessageSize);
    if (!cut.needed)
        return cut;
    showBox(TextBoxLimitText(kMaxMessageSize, GetProgramText, numbers()), TextBoxLimitTitle(GetProgramText),
                DialogIcon::Information);
    m_text.erase(static_cast<std::size_t>(cut.position), static_cast<std::size_t>(cut.count));
    return cut;
}

// A text that arrives whole (loaded, copied, handed back) keeps its
// beginning; only typing removes the character in front of the caret.
void MainWindowModel::replaceText(std::u16string text, bool undoable) {
    if (undoable) {
        // The snapshot is taken before the new text arrives, for undoPressed to give back.
        m_undoText = m_text;
        m_undoHeld = true;
    }
    const TextLimitCut cut = CutToLimit(text, static_cast<std::ptrdiff_t>(text.size()), kMaxMessageSize);
    if (cut.needed) {
        showBox(TextBoxLimitText(kMaxMessageSize, GetProgramText, numbers()), TextBoxLimitTitle(GetProgramText),
                DialogIcon::Information);
        text.erase(static_cast<std::size_t>(cut.position), static_cast<std::size_t>(cut.count));
    }
    m_text = std::move(text);
    // Recorded after the cut, so undoPressed compares against what the box actually holds.
    if (undoable)
        m_replacedBy = m_text;
    // The front-end reloads the box whenever textSerial changes, even for the same text.
    ++m_view.textSerial;
}

// The text box holds what the replacement put there (typing since has been
// undone, or there was none): its own undo knows nothing older, so the model
// gives back what was replaced, and the replacement again on a second press.
bool MainWindowModel::undoPressed() {
    if (!m_undoHeld || m_text != m_replacedBy || m_view.textReadOnly)
        return false;
    // Say "A" was replaced by "B": undo restores "A" and keeps "B" in m_undoText. m_replacedBy
    // becomes "A", so a second press brings "B" back.
    std::u16string restored = std::exchange(m_undoText, m_text);
    // Not undoable, so the swapped undo text is left as it is.
    replaceText(std::move(restored));
    m_replacedBy = m_text;
    moveCaret(TextCaret::End);
    UpdateTextboxStatus();
    return true;
}

void MainWindowModel::moveCaret(TextCaret caret) {
    m_view.caret = caret;
    // The serial changes even for the same caret as before, so a repeated request is still acted
    // on.
    ++m_view.caretSerial;
}

void MainWindowModel::focus(MainFocus target) {
    m_view.focus = target;
    // As with the caret, the serial makes a repeated focus request count.
    ++m_view.focusSerial;
}

void MainWindowModel::clockTicked() {
    UpdateTextboxStatus();
    UpdateClipboardStatus();
    const bool hasText = !m_text.empty();
    // The enable flags follow the text only on a tick, so they can lag one tick behind it.
    m_view.clearEnabled = hasText;
    m_view.saveEnabled = hasText;
    m_view.enlargeEnabled = hasText;
}

// The count is the record's, in which every line break is CR LF, so that it
// agrees with the limit and with what a Windows peer's text box shows.
void MainWindowModel::UpdateTextboxStatus() {
    m_view.textboxStatus = TextboxStatusText(static_cast<std::int64_t>(RecordLength(m_text)), numbers());
}

void MainWindowModel::UpdateClipboardStatus() {
    // A large clipboard held by another program takes a while to read; the
    // window is shown first and the status follows.
    if (!m_startupCompleted)
        return;
    const ClipboardWatch::Status status = m_clipboardWatch.status();
    // An unreadable clipboard empties the status, and a box is shown only when the watch asks for
    // it.
    if (status.readable) {
        m_view.clipboardStatus = ClipboardStatusText(status.length, numbers());
        return;
    }
    m_view.clipboardStatus.clear();
    if (status.reportFailure)
        showBox(ClipboardErrorText(status.failure.outOfMemory, status.failure.description),
                GetProgramText(entries::kErrorTitle), DialogIcon::Exclamation);
}

void MainWindowModel::lblClipboardClicked() {
    // Clicking the label makes the watch read the clipboard afresh.
    m_clipboardWatch.markChanged();
    UpdateClipboardStatus();
}

// The Clear button is disabled with the text it cleared: the focus goes where
// typing continues, or where it would go after any other action.
void MainWindowModel::cmdClearTextboxClicked() {
    // Undoable, so Undo can bring the cleared text back.
    replaceText({}, true);
    UpdateTextboxStatus();
    if (m_view.encrypt && m_shown) {
        focus(MainFocus::TextBox);
        UpdateClipboardStatus();
    } else {
        SetTheFocus();
    }
}

void MainWindowModel::cmdCopyFromClipboardClicked() {
    const std::u16string title = GetPlainProgramText(entries::kCopyFromClipboard);
    std::u16string text;
    ClipboardFailure failure;
    if (!m_clipboardWatch.read(text, failure)) {
        showBox(ClipboardErrorText(failure.outOfMemory, failure.description), GetProgramText(entries::kErrorTitle),
                DialogIcon::Exclamation);
        return;
    }
    if (text.empty()) {
        showBox(GetProgramText(entries::kClipboardEmpty), title, DialogIcon::None);
        return;
    }
    // Measured as the record counts it, CR LF for each break; a clipboard text over the limit is
    // refused whole, never cut.
    const auto length = static_cast<std::int64_t>(RecordLength(text));
    if (length > kMaxMessageSize) {
        showBox(ClipboardTooLongText(length, kMaxMessageSize, numbers()), title, DialogIcon::Information);
        return;
    }
    replaceText(std::move(text), true);
    // Kept for textShown, which warns when the box took less than this.
    m_copiedLength = length;
    UpdateTextboxStatus();
    SetTheFocus();
}

void MainWindowModel::textShown(std::u16string_view shown) {
    m_text.assign(shown);
    // Exchanged with 0, so the check runs once per copy.
    const std::int64_t copied = std::exchange(m_copiedLength, 0);
    if (copied > 0 && static_cast<std::int64_t>(RecordLength(m_text)) < copied)
        showBox(GetProgramText(entries::kTextboxTookLess), GetPlainProgramText(entries::kCopyFromClipboard),
                DialogIcon::Exclamation);
}

void MainWindowModel::cmdLoadTextboxClicked() {
    const std::u16string path =
        m_dialogs.chooseFile({FileDialogKind::Open, GetProgramText(entries::kOpenFileTitle), m_loadFolder.start(), {}});
    // An empty path means the dialog was cancelled.
    if (path.empty()) {
        SetTheFocus();
        return;
    }
    // Remembers the chosen file's folder for the next Open dialog.
    m_loadFolder.chosen(path);
    loadFile(path);
}

bool MainWindowModel::dropAccepted(std::span<const std::u16string> paths) const {
    std::error_code error;
    // The error_code form never throws; a path whose kind cannot be checked counts as no folder,
    // and loadFile then reports the failure.
    return m_view.loadEnabled && paths.size() == 1 && !paths.front().empty() &&
           !std::filesystem::is_directory(FilePath(paths.front()), error);
}

void MainWindowModel::filesDropped(std::span<const std::u16string> paths) {
    if (dropAccepted(paths))
        loadFile(paths.front());
}

void MainWindowModel::loadFile(std::u16string_view path) {
    TextFileLoad load = LoadTextFile(FilePath(path), kMaxMessageSize);
    if (load.result == TextFileLoadResult::Loaded) {
        // A loaded file replaces the text undoably.
        replaceText(std::move(load.text), true);
        SetTheFocus();
        return;
    }
    if (load.result == TextFileLoadResult::TooLarge) {
        TooLargeErrMsg(std::u16string(path) + u' ' + GetProgramText(entries::kFileTooLarge) + u": " +
                       FormatSizeText(load.size, numbers()));
        return;
    }
    // What was read before a read error is not the file's text.
    if (load.result == TextFileLoadResult::ReadError)
        replaceText({}, true);
    FileLoadBox box = FileLoadRefusal(load, path);
    showBox(std::move(box.text), std::move(box.title), DialogIcon::Exclamation);
    // Only a read error changed the text, so only then does the focus move on.
    if (load.result == TextFileLoadResult::ReadError)
        SetTheFocus();
}

void MainWindowModel::cmdSaveTextboxClicked() {
    if (m_text.empty()) {
        // With an empty text no file dialog is shown.
        showBox(GetProgramText(entries::kTextboxEmpty), {}, DialogIcon::Exclamation);
        return;
    }
    const std::u16string path =
        m_dialogs.chooseFile({FileDialogKind::Save, GetProgramText(entries::kSaveFileTitle), m_saveFolder.start(), {}});
    if (!path.empty()) {
        m_saveFolder.chosen(path);
        FileWriteError error;
        if (!WriteTextFile(m_text, path, &error))
            showBox(FileNotSavedText(NativeSeparators(path), error.reason, error.leftIncomplete),
                    GetProgramText(entries::kErrorTitle), DialogIcon::Exclamation);
    }
    // A cancelled save still puts the focus back.
    SetTheFocus();
}

// The button may still be enabled for a text emptied since the last tick.
bool MainWindowModel::cmdEnlargeTextboxClicked() {
    if (!m_text.empty()) {
        // In decrypt mode the enlarged box opens read-only; true tells the front-end to show it.
        m_largeTextbox.opened(!m_view.encrypt, m_text);
        return true;
    }
    showBox(GetProgramText(entries::kTextboxEmpty), {}, DialogIcon::Exclamation);
    return false;
}

// Back from the enlarged box, the person goes on with the text where it
// begins, as the box showed it.
void MainWindowModel::largeTextboxClosed(std::u16string_view text) {
    // Replaced only when changed, so an unchanged text does not bump textSerial.
    if (text != m_text)
        replaceText(std::u16string(text));
    moveCaret(TextCaret::Start);
    focus(MainFocus::TextBox);
}

void MainWindowModel::cmdEncryptMessageClicked() {
    const std::u16string_view key = m_quickKey.strQuickKey();
    const std::vector<AttachedFile> &files = m_attachFiles.files();
    // The engine may ask through confirm whether to go on; only a Yes answer to the box lets it.
    const auto confirm = [this](std::size_t count, std::u16string_view characters) {
        const MessageBoxRequest question{
            ConfirmUnmappableText(static_cast<std::int64_t>(count), characters, numbers()),
            GetProgramText(entries::kEncryptTitle), DialogIcon::Exclamation, DialogButtons::YesNo};
        return m_dialogs.show(question) == DialogAnswer::Yes;
    };
    EncryptOutcome outcome = m_routines.EncryptMessage(m_text, key, confirm, files);
    // The outcome's text replaces the box's only when it differs.
    if (outcome.text != m_text)
        replaceText(std::move(outcome.text));
    // A cancelled encryption shows no notice.
    if (outcome.reason == OutcomeReason::Cancelled) {
        SetTheFocus();
        return;
    }
    showNotice(outcome.notice);
    if (outcome.reason != OutcomeReason::Succeeded) {
        SetTheFocus();
        return;
    }
    // The characters cob wrote, CR LF line ends included, are ASCII.
    const std::u16string message(outcome.messageText.begin(), outcome.messageText.end());
    const auto size = static_cast<std::int64_t>(message.size());
    ClipboardFailure failure;
    const bool written = m_clipboard.writeText(message, failure);
    // The watch is told of the write, so the status shows the new clipboard.
    m_clipboardWatch.markChanged();
    UpdateClipboardStatus();
    if (written)
        showNotice(MessageSizeNotice(size));
    else
        showNotice(ClipboardWriteFailedNotice(size, ClipboardErrorText(failure.outOfMemory, failure.description)));
    SetTheFocus();
}

bool MainWindowModel::cmdDecryptMessageClicked() {
    ClipboardFailure failure;
    // Read into a member, which runDecryption then uses.
    if (!m_clipboardWatch.read(m_clipboardText, failure)) {
        showBox(ClipboardErrorText(failure.outOfMemory, failure.description), GetProgramText(entries::kErrorTitle),
                DialogIcon::Exclamation);
        SetTheFocus();
        return false;
    }
    UpdateClipboardStatus();
    // The key is copied here, so it stays fixed for the whole run.
    m_decryptionKey = m_quickKey.strQuickKey();
    // The cancel state of the last run is cleared.
    m_cancel.reset();
    m_decrypting = true;
    // Every control, Quit included, is disabled until busyDelayPassed or the end.
    setControlsEnabled(false);
    // True tells the caller to call runDecryption and then endDecryption with its outcome.
    return true;
}

DecryptOutcome MainWindowModel::runDecryption() {
    return m_routines.DecryptMessage(m_clipboardText, m_decryptionKey, &m_cancel);
}

void MainWindowModel::busyDelayPassed() {
    // Acts once per decryption, and never after it has ended.
    if (!m_decrypting || m_view.busy)
        return;
    m_view.busy = true;
    // Quit only now: the Decrypt button gave the focus up, and a Return
    // meant for it must not land on Quit.
    m_view.quitEnabled = true;
    focus(MainFocus::CancelDecryption);
}

void MainWindowModel::cancelDecryption() {
    // Nothing happens when no decryption is running.
    if (m_decrypting)
        m_cancel.cancel();
}

void MainWindowModel::setControlsEnabled(bool enabled) {
    m_view.controlsEnabled = enabled;
    m_view.quitEnabled = enabled;
    // Busy is cleared whichever way the controls go.
    m_view.busy = false;
}

bool MainWindowModel::decryptionFinished(const DecryptOutcome &outcome) {
    m_decrypting = false;
    setControlsEnabled(true);
    // A mail archive may be large; it is not kept beyond its decryption, nor
    // the key's copy.
    std::u16string().swap(m_clipboardText);
    EraseKeyCopy(m_decryptionKey);
    // A cancel that came as the decryption ended still means that the person
    // wants nothing of it.
    if (!m_cancel.cancelled() && !outcome.cancelled) {
        if (outcome.textRead)
            replaceText(outcome.text);
        // The files of the last message are not this one's, whatever it holds.
        m_receivedFiles.receive(outcome.files);
        m_decryptionNotice = outcome.notice;
        m_decryptionAddition = outcome.recoveryNotice;
    }
    // The flag is cleared as it is read, so one close request closes once.
    if (std::exchange(m_closeAfterDecryption, false)) {
        releaseEngine();
        return true;
    }
    // Reached only when the window stays open.
    UpdateTextboxStatus();
    return false;
}

void MainWindowModel::endDecryption(const DecryptOutcome &outcome, const std::function<void()> &showView,
                                    const std::function<void()> &close) {
    const bool closeNow = decryptionFinished(outcome);
    // The restored controls are shown before the window closes or before the notice box.
    showView();
    if (closeNow) {
        close();
        return;
    }
    decryptionShown();
    showView();
}

void MainWindowModel::decryptionShown() {
    // Both are emptied as they are shown, so each notice appears once.
    showNotice(std::exchange(m_decryptionNotice, {}), std::exchange(m_decryptionAddition, {}));
    SetTheFocus();
}

// addition, when there is one, follows the notice's text in the same box.
void MainWindowModel::showNotice(const MessageNotice &notice, const MessageNotice &addition) {
    // With no notice, an addition alone is not shown either.
    if (notice.isEmpty())
        return;
    std::u16string text = NoticeText(notice, GetProgramText, numbers());
    if (!addition.isEmpty())
        text += std::u16string(kLineEnd) + std::u16string(kLineEnd) + NoticeText(addition, GetProgramText, numbers());
    showBox(std::move(text), NoticeTitle(notice, GetProgramText), ToDialogIcon(notice.icon));
}

void MainWindowModel::showBox(std::u16string text, std::u16string title, DialogIcon icon) {
    m_dialogs.show({std::move(text), std::move(title), icon, DialogButtons::Ok});
}

void MainWindowModel::TooLargeErrMsg(std::u16string_view strMsg) {
    // The message, an empty line, then the size limit, as in "<path> is too large: <size>", blank
    // line, "<limit text> <size>."
    std::u16string text(strMsg);
    text += kLineEnd;
    text += kLineEnd;
    text += GetProgramText(entries::kSizeLimit) + u' ' + FormatSizeText(kMaxMessageSize, numbers()) + u'.';
    showBox(std::move(text), GetProgramText(entries::kTooLargeTitle), DialogIcon::Exclamation);
}

void MainWindowModel::SetTheFocus() {
    if (!m_shown)
        return;
    // An empty key takes the focus first, then Decrypt in decrypt mode, then Encrypt; when none
    // applies, the focus is left where it is.
    if (m_quickKey.strQuickKey().empty())
        focus(MainFocus::QuickKey);
    else if (!m_view.encrypt && m_view.decryptEnabled)
        focus(MainFocus::DecryptButton);
    else if (m_view.encryptEnabled)
        focus(MainFocus::EncryptButton);
    // The statuses are refreshed whichever branch ran.
    UpdateTextboxStatus();
    UpdateClipboardStatus();
}

void MainWindowModel::SetLanguageDependentText() {
    const int language = CurrentLanguage();
    MainWindowCaptions &c = m_view.captions;
    c.languages = LanguageListItems();
    // English keeps the action buttons' points; any other language takes the smaller ones.
    c.buttonPoints = language == kLanguageEnglish ? kActionButtonPoints : kSmallButtonPoints;
    c.lblLanguage = GetProgramText(entries::kLanguageLabel);
    c.optEncrypt = GetProgramText(entries::kEncryptOption);
    c.optDecrypt = GetProgramText(entries::kDecryptOption);
    c.optionPlaces = language == kLanguageEnglish ? kEnglishOptionPlaces : kOtherOptionPlaces;
    c.cmdClearTextbox = GetProgramText(entries::kClearTextbox);
    c.cmdCopyFromClipboard = GetProgramText(entries::kCopyFromClipboard);
    c.cmdLoadTextbox = GetProgramText(entries::kLoadTextbox);
    c.cmdSaveTextbox = GetProgramText(entries::kSaveTextbox);
    c.cmdEnlargeTextbox = GetProgramText(entries::kEnlargeTextbox);
    c.textBoxName = GetPlainProgramText(entries::kTextBoxName);
    c.lblDecrypting = GetPlainProgramText(entries::kDecrypting);
    c.cmdCancelDecryption = GetProgramText(entries::kCancelDecryption);
    UpdateTextboxStatus();
    UpdateClipboardStatus();
    c.cmdEncryptMessage = GetProgramText(entries::kEncryptButton);
    c.cmdDecryptMessage = GetProgramText(entries::kDecryptButton);
    c.cmdHelp = GetProgramText(entries::kHelpButton);
    c.cmdQuit = GetProgramText(entries::kQuitButton);
    c.lblCopyright = GetProgramText(entries::kCopyrightNotice);
    c.lblPublisher = GetProgramText(entries::kPublisherName);
    m_view.language = language;
    // The front-end reapplies every caption when languageSerial changes.
    ++m_view.languageSerial;
    // Each child model takes the new language too.
    m_quickKey.languageChanged();
    m_attachFiles.languageChanged();
    m_receivedFiles.languageChanged();
    m_largeTextbox.languageChanged();
    m_help.languageChanged();
}

void MainWindowModel::saveLanguage() { SaveLanguageSetting(m_settings.keyPath, m_settings.folder); }

void MainWindowModel::languageChosen(int language) {
    // The language is always set, but texts are rebuilt and the setting saved only when it differs
    // from the last applied one.
    SetCurrentLanguage(language);
    if (language != m_lastAppliedLanguage) {
        SetLanguageDependentText();
        m_lastAppliedLanguage = language;
        saveLanguage();
    }
    SetTheFocus();
}

// The toggled language goes through the same path as a choice from the list.
void MainWindowModel::lblLanguageDoubleClicked() { languageChosen(ToggleLanguage()); }

// The captions were applied already when this window made the change.
void MainWindowModel::languageChangedElsewhere() {
    if (CurrentLanguage() == m_lastAppliedLanguage)
        return;
    SetLanguageDependentText();
    m_lastAppliedLanguage = CurrentLanguage();
}

}  // namespace tessaline
