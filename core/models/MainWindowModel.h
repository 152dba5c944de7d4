// The main window's states, decisions and texts, without a toolkit: the two
// modes with what each shows and enables, the text box's limit, the two
// status lines, Copy from clipboard, Clear, Load, Save, Enlarge, Encrypt and
// Decrypt with the notices they end in, the language, and where the focus
// goes after each. A front-end reports what the person did and what its
// toolkit saw (text changed, clipboard changed, clock tick), shows view(),
// and answers the requests that reach its DialogHost.
#pragma once

#include "core/models/ClipboardWatch.h"
#include "core/models/DialogHost.h"
#include "core/models/MainWindowView.h"
#include "core/message/AttachedFile.h"
#include "core/message/MessageRoutines.h"
#include "core/message/StatusText.h"
#include "core/text/SizeText.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tessaline {

// Where the language setting is kept: the settings key's path and the
// settings folder (empty for the person's own); see ReadLanguageSetting.
struct LanguageSettingPlace {
    std::u16string keyPath;
    std::u16string folder;
};

// The quick key as the focus rule needs it.
struct QuickKeyState {
    bool hasKey = false;
    bool keyButtonEnabled = true;
};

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

    // Asked whenever the focus is decided.
    void setQuickKeyState(std::function<QuickKeyState()> state) { m_quickKeyState = std::move(state); }
    // Where the file dialogs start.
    void setFileFolder(std::u16string folder) { m_fileFolder = std::move(folder); }

    // Start-up before the window is shown: obtains the engine's storage and
    // applies the saved language, which is saved again. False when the
    // engine cannot be used; its message has been shown and the program
    // ends.
    bool startup(const LanguageSettingPlace &settings);
    // The window is on the screen: the focus is set and start-up is over.
    void windowShown();
    // Gives the engine's storage back, once (Quit, closing the window).
    void quit();
    // The window may close: no decryption is running.
    bool mayClose() const { return !m_decrypting; }

    // The mode options (also chosen by program).
    void optEncrypt_Click() { setMode(true); }
    void optDecrypt_Click() { setMode(false); }

    // Every change of the text box, with the caret's position in UTF-16
    // units. When the text has grown over the limit, the limit's message has
    // been shown and the result says what the text box is to remove.
    TextLimitCut textChanged(std::u16string_view text, std::ptrdiff_t caret);

    // The text box has taken the model's text (after view().textSerial
    // changed) and holds shown. A control that took less of a text copied
    // from the clipboard than it was given is said.
    void textShown(std::u16string_view shown);

    void clockTick();
    // The platform announced a change of the clipboard.
    void clipboardChanged() { m_clipboardWatch.markChanged(); }
    // A click on the clipboard's status line reads the clipboard again.
    void clipboardStatusClicked();

    void cmdClearTextbox_Click();
    void cmdCopyFromClipboard_Click();
    void cmdLoadTextbox_Click();
    void cmdSaveTextbox_Click();
    // A file dropped on the text box: loaded as Load loads a chosen file,
    // while Load is enabled.
    void fileDropped(std::u16string_view path);
    // True when the enlarged text box is to open over the text; it hands its
    // text back through enlargedTextClosed.
    bool cmdEnlargeTextbox_Click();
    void enlargedTextClosed(std::u16string_view text);

    // The Encrypt button with the current key and the files to send.
    void cmdEncryptMessage_Click(std::u16string_view key, std::span<const AttachedFile> files = {});

    // The Decrypt button in three steps, so that the long middle one may run
    // off the window's thread: decryptStarts reads the clipboard (false when
    // that failed, with its message shown); runDecryption deciphers what was
    // read, touching nothing but the routines and that text; then
    // decryptFinished shows the outcome. Until then mayClose() is false.
    bool decryptStarts();
    DecryptOutcome runDecryption(std::u16string_view key);
    void decryptFinished(const DecryptOutcome &outcome);

    // The language list's choice, the double click on its label, and a
    // change of the current language made elsewhere.
    void languageChosen(int language);
    void lblLanguage_DblClick();
    void languageChangedElsewhere();

    // The routines of the window that others call.
    void SetTheFocus();
    void UpdateTextboxStatus();
    void UpdateClipboardStatus();
    void TooLargeErrMsg(std::u16string_view strMsg);
    void ShowNoKeyMessage();

private:
    void setMode(bool encrypt);
    void SetLanguageDependentText();
    void saveLanguage();
    // Puts text into the text box, cut back with the limit's message when it
    // is too long.
    void replaceText(std::u16string text);
    void moveCaret(TextCaret caret);
    void focus(MainFocus target);
    void loadFile(std::u16string_view path);
    void showBox(std::u16string text, std::u16string title, DialogIcon icon);
    void showNotice(const MessageNotice &notice, const MessageNotice &addition = {});
    void releaseEngine();
    // How the current language writes numbers, from the locale's m_format.
    NumberFormat numbers() const;

    MessageRoutines &m_routines;
    DialogHost &m_dialogs;
    ClipboardAccess &m_clipboard;
    ClipboardWatch m_clipboardWatch;
    NumberFormat m_format;
    std::function<QuickKeyState()> m_quickKeyState;
    std::u16string m_fileFolder;
    LanguageSettingPlace m_settings;

    MainWindowView m_view;
    std::u16string m_text;
    // The text of the mode not shown: [0] encrypt, [1] decrypt.
    std::u16string m_modeText[2];
    // What the running decryption reads.
    std::u16string m_clipboardText;
    int m_lastAppliedLanguage = kLanguageNotChosen;
    bool m_startupCompleted = false;
    bool m_shown = false;
    bool m_engineHeld = false;
    bool m_decrypting = false;
    // The record length of a text just copied from the clipboard, until the
    // text box has shown it; 0 otherwise.
    std::int64_t m_copiedLength = 0;
};

}  // namespace tessaline
