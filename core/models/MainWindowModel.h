// The main window's states, decisions and texts, without a toolkit: the two
// modes with what each shows and enables, the text box's limit, the two
// status lines, Copy from clipboard, Clear, Load, Save, Enlarge, Encrypt and
// Decrypt with the notices they end in, the language, undo of a replaced
// text, the Tab order and where the focus goes after each action. It owns
// the models of the window's parts and windows (the files to attach, the
// files received, the quick key, the enlarged text box, the help window) and
// tells them of the mode, the language and a decryption, so that the
// start-up, the decrypt and close sequences and the captions are decided
// here once. A front-end reports what the person did and what its toolkit
// saw (text changed, clipboard changed, clock tick), shows view() and its
// parts' views, does the steps of start-up it is asked for (MainWindowShell)
// and answers the requests that reach its DialogHost.
#pragma once

#include "core/models/AttachFilesPanelModel.h"
#include "core/models/ClipboardWatch.h"
#include "core/models/DialogHost.h"
#include "core/models/FileFolder.h"
#include "core/models/HelpWindowModel.h"
#include "core/models/KeyGesture.h"
#include "core/models/LargeTextboxModel.h"
#include "core/models/MainWindowView.h"
#include "core/models/QuickKeyPanelModel.h"
#include "core/models/ReceivedFilesPanelModel.h"
#include "core/message/AttachedFile.h"
#include "core/message/MessageRoutines.h"
#include "core/message/StatusText.h"
#include "core/text/SizeText.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// Where the language setting is kept: the settings key's path and the
// settings folder (empty for the person's own); see ReadLanguageSetting.
struct LanguageSettingPlace {
    std::u16string keyPath;
    std::u16string folder;
};

class MainWindowShell;

class MainWindowModel {
public:
    // format: how the front-end's locale writes numbers. The model keeps
    // references to routines, clipboard and dialogs.
    MainWindowModel(MessageRoutines &routines, ClipboardAccess &clipboard, DialogHost &dialogs,
                    NumberFormat format = {});
    ~MainWindowModel();
    MainWindowModel(const MainWindowModel &) = delete;
    MainWindowModel &operator=(const MainWindowModel &) = delete;

    const MainWindowView &view() const { return m_view; }
    // The text box's content, as the model knows it.
    const std::u16string &text() const { return m_text; }
    bool startupCompleted() const { return m_startupCompleted; }

    // The window's parts, which their panels show and report to.
    AttachFilesPanelModel &attachFiles() { return m_attachFiles; }
    ReceivedFilesPanelModel &receivedFiles() { return m_receivedFiles; }
    QuickKeyPanelModel &quickKey() { return m_quickKey; }
    LargeTextboxModel &largeTextbox() { return m_largeTextbox; }
    HelpWindowModel &helpWindow() { return m_help; }

    // The controls in the order Tab visits them (Shift+Tab: backwards); a
    // control that is hidden or disabled is passed over. The key field is
    // none: it only shows the key, and a click into it asks for one.
    static const std::vector<MainControl> &tabOrder();

    // Where the file dialogs start, the window's and its parts', instead of
    // the person's documents folder; each then moves on to the folder of the
    // file last chosen through it.
    void setFileFolder(std::u16string folder);

    // The whole start-up, in its order: the program's identity (formed
    // here unless one was formed already), the engine's storage, the saved
    // language, which is saved again, the quick key cleared, the caption,
    // the window shown, the clock, the focus; the clipboard's status once the
    // window has been drawn, since reading it may take a while. False when
    // the engine cannot be used: its message has been shown, the window
    // never was, and the program ends.
    bool startup(MainWindowShell &shell);
    // The close box, Alt+F4 or Quit. True: the engine's storage has been
    // given back and the window closes now. False while a decryption runs:
    // it is cancelled, and the window closes once it has stopped, when
    // decryptionFinished says so; the engine is the decryption's until then.
    bool closeRequested();

    // The mode options (also chosen by program).
    void optEncryptClicked() { setMode(true); }
    void optDecryptClicked() { setMode(false); }

    // Every change of the text box, with the caret's position in UTF-16
    // units. When the text has grown over the limit, the limit's message has
    // been shown and the result says what the text box is to remove.
    TextLimitCut textChanged(std::u16string_view text, std::ptrdiff_t caret);

    // The text box has taken the model's text (after view().textSerial
    // changed) and holds shown. A control that took less of a text copied
    // from the clipboard than it was given is said.
    void textShown(std::u16string_view shown);

    void clockTicked();
    // The platform announced a change of the clipboard.
    void clipboardChanged() { m_clipboardWatch.markChanged(); }
    // A click on the clipboard's status line reads the clipboard again.
    void lblClipboardClicked();

    // Clear, Copy from clipboard, Load and a dropped file replace the text;
    // Ctrl+Z (undoPressed) brings the replaced text back.
    void cmdClearTextboxClicked();
    void cmdCopyFromClipboardClicked();
    void cmdLoadTextboxClicked();
    void cmdSaveTextboxClicked();
    // Files dropped on the text box: one file (not a folder) is loaded as
    // Load loads a chosen one, while Load is enabled; a drop of several, or
    // of a folder, is no text to load. dropAccepted answers a drag that has
    // not been dropped yet.
    bool dropAccepted(std::span<const std::u16string> paths) const;
    void filesDropped(std::span<const std::u16string> paths);
    // Ctrl+Z in the text box: true when the model has put back the text that
    // Clear, Copy, Load or a drop replaced (pressed again, it undoes that);
    // false leaves the text box to undo its own typing.
    bool undoPressed();
    // True when the enlarged text box is to open over the text; it hands its
    // text back through largeTextboxClosed.
    bool cmdEnlargeTextboxClicked();
    void largeTextboxClosed(std::u16string_view text);

    // The Encrypt button, with the quick key and the files to attach.
    void cmdEncryptMessageClicked();

    // The Decrypt button in steps, so that the long one may run off the
    // window's thread, which goes on answering the person:
    //  - cmdDecryptMessageClicked reads the clipboard (false when the read
    //    failed, with its message shown) and takes the controls' input away;
    //  - runDecryption, on the other thread, deciphers what was read with the
    //    quick key as it was then, touching nothing but the routines, that
    //    text and the cancel flag;
    //  - busyDelayPassed, once the decryption has run for
    //    kBusyCursorDelayMs: the busy panel with its Cancel and the busy
    //    pointer show (shorter work would only make them flicker);
    //  - Esc, the panel's Cancel and a close request cancel it meanwhile;
    //  - decryptionFinished, on the window's thread once runDecryption has
    //    returned, gives the controls back with the new text and the new
    //    message's files; after a cancel it leaves the text, the received
    //    files and the status as they were before Decrypt. True when a close
    //    request came meanwhile: the engine's storage has been given back and
    //    the window closes now;
    //  - decryptionShown, once the window shows that, brings the outcome's
    //    notice (none after a cancel), so that its box stands over the window
    //    as it now is, and then moves the focus.
    bool cmdDecryptMessageClicked();
    DecryptOutcome runDecryption();
    void busyDelayPassed();
    void cmdCancelDecryptionClicked() { cancelDecryption(); }
    bool decryptionFinished(const DecryptOutcome &outcome);
    void decryptionShown();
    // The last two steps as every window takes them: showView shows the
    // model's view, close closes the window as its close box does.
    void endDecryption(const DecryptOutcome &outcome, const std::function<void()> &showView,
                       const std::function<void()> &close);
    bool decrypting() const { return m_decrypting; }

    // The language list's choice, the double click on its label, and a
    // change of the current language made elsewhere.
    void languageChosen(int language);
    void lblLanguageDoubleClicked();
    void languageChangedElsewhere();

    // Return starts a new line in the text box and does nothing on a control
    // that is no button; Escape cancels a running decryption and otherwise
    // does nothing, since the window is no dialog to be left.
    static KeyGesture returnPressed(FocusedKind focused) {
        return ReturnOnButtonOr(focused, focused == FocusedKind::TextBox ? KeyGesture::ToControl : KeyGesture::Nothing);
    }
    KeyGesture escapePressed() {
        cancelDecryption();
        return KeyGesture::Nothing;
    }
    // F1, released on the Help button, presses it; anywhere else it is the
    // focused control's.
    static KeyGesture f1Released(std::optional<MainControl> focused) {
        return focused == MainControl::HelpButton ? KeyGesture::PressFocusedButton : KeyGesture::ToControl;
    }

    // The quick key panel set or cleared the key: the focus follows.
    void quickKeyChanged();

private:
    // The steps of start-up before the window is shown, once it is, and once
    // it has been drawn.
    bool prepare(const LanguageSettingPlace &settings);
    void windowShown();
    void windowDrawn();
    void SetTheFocus();
    void UpdateTextboxStatus();
    void UpdateClipboardStatus();
    void TooLargeErrMsg(std::u16string_view strMsg);
    void setMode(bool encrypt);
    void SetLanguageDependentText();
    void saveLanguage();
    // Puts text into the text box, cut back with the limit's message when it
    // is too long. undoable: the text it replaces is kept for undoPressed.
    void replaceText(std::u16string text, bool undoable = false);
    void moveCaret(TextCaret caret);
    void focus(MainFocus target);
    void loadFile(std::u16string_view path);
    void showBox(std::u16string text, std::u16string title, DialogIcon icon);
    void showNotice(const MessageNotice &notice, const MessageNotice &addition = {});
    void releaseEngine();
    void cancelDecryption();
    void setControlsEnabled(bool enabled);
    // How the current language writes numbers, from the locale's m_format.
    NumberFormat numbers() const;

    MessageRoutines &m_routines;
    DialogHost &m_dialogs;
    ClipboardAccess &m_clipboard;
    ClipboardWatch m_clipboardWatch;
    NumberFormat m_format;
    FileFolder m_loadFolder;
    FileFolder m_saveFolder;
    AttachFilesPanelModel m_attachFiles;
    ReceivedFilesPanelModel m_receivedFiles;
    QuickKeyPanelModel m_quickKey;
    LargeTextboxModel m_largeTextbox;
    HelpWindowModel m_help;
    LanguageSettingPlace m_settings;

    MainWindowView m_view;
    std::u16string m_text;
    // The text of the mode not shown: [0] encrypt, [1] decrypt.
    std::u16string m_modeText[2];
    // What the running decryption reads, and with which key.
    std::u16string m_clipboardText;
    std::u16string m_decryptionKey;
    // The text that the last whole replacement took away, and the text it
    // put there: undo applies while the text box still holds the latter.
    std::u16string m_undoText;
    std::u16string m_replacedBy;
    bool m_undoHeld = false;
    int m_lastAppliedLanguage = kLanguageNotChosen;
    bool m_startupCompleted = false;
    bool m_shown = false;
    bool m_engineHeld = false;
    bool m_decrypting = false;
    // Set by a cancel, read by the running decryption between its steps.
    CancelFlag m_cancel;
    bool m_closeAfterDecryption = false;
    // What the decryption ended in, for decryptionShown to show.
    MessageNotice m_decryptionNotice;
    MessageNotice m_decryptionAddition;
    // The record length of a text just copied from the clipboard, until the
    // text box has shown it; 0 otherwise.
    std::int64_t m_copiedLength = 0;
};

}  // namespace tessaline
