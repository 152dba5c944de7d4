// What the main window shows, as its model decides it: a plain struct that a
// front-end reads after every action and event it reports.
#pragma once

#include "core/text/ProgramText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaline {

// The main window's controls that take the focus, its parts' included.
enum class MainControl {
    EncryptOption,
    DecryptOption,
    LanguageList,
    TextBox,
    ClearButton,
    CopyButton,
    LoadButton,
    SaveButton,
    EnlargeButton,
    QuickKey,  // the Key button
    KeyField,
    HideShowKey,
    ClearKey,
    EncryptButton,
    DecryptButton,
    HelpButton,
    QuitButton,
    AttachButton,
    RemoveButton,
    AttachedFiles,
    SaveReceivedFile1,
    SaveReceivedFile2,
    SaveReceivedFile3,
    CancelDecryption,  // the busy panel's Cancel
};
// Where the focus goes next.
using MainFocus = MainControl;

// The control for which is(control) holds, if any does: a front-end's own
// control back in the model's words.
template <typename Predicate>
std::optional<MainControl> FindMainControl(Predicate is) {
    for (int c = 0; c <= static_cast<int>(MainControl::SaveReceivedFile3); ++c)
        if (is(static_cast<MainControl>(c)))
            return static_cast<MainControl>(c);
    return std::nullopt;
}

// Where the text box's caret goes next.
enum class TextCaret { Start, End };

// Where the mode options sit in the window's design, in twips: the encrypt
// option's width, the decrypt option's left edge and width. A language other
// than English gives the decrypt option more room for its longer caption.
struct ModeOptionPlaces {
    int encryptWidth = 3375;
    int decryptLeft = 3500;
    int decryptWidth = 4500;
};

inline constexpr double kActionButtonPoints = 10;
// Any other language's buttons, and the quick key's Hide/Show and Clear in
// every language: small beside the key field, which they must leave room for.
inline constexpr double kSmallButtonPoints = 8;

// The captions that follow the language, with their access-key markers.
struct MainWindowCaptions {
    std::u16string lblLanguage;
    std::u16string optEncrypt;
    std::u16string optDecrypt;
    std::u16string cmdClearTextbox;
    std::u16string cmdCopyFromClipboard;
    std::u16string cmdLoadTextbox;
    std::u16string cmdSaveTextbox;
    std::u16string cmdEnlargeTextbox;
    std::u16string cmdEncryptMessage;
    std::u16string cmdDecryptMessage;
    std::u16string cmdHelp;
    std::u16string cmdQuit;
    std::u16string lblCopyright;
    std::u16string lblPublisher;
    std::u16string textBoxName;  // what a screen reader calls the text box
    // The busy panel's text and its Cancel.
    std::u16string lblDecrypting;
    std::u16string cmdCancelDecryption;
    std::vector<LanguageListItem> languages;
    ModeOptionPlaces optionPlaces;
    // The point size of the window's buttons; the action buttons, the Key
    // button, Help and Quit keep kActionButtonPoints in every language, the
    // quick key's Hide/Show and Clear kSmallButtonPoints.
    double buttonPoints = 10;

    double pointsOf(MainControl button) const {
        using enum MainControl;
        if (button == HideShowKey || button == ClearKey) return kSmallButtonPoints;
        const bool action = button == EncryptButton || button == DecryptButton || button == QuickKey ||
                            button == HelpButton || button == QuitButton;
        return action ? kActionButtonPoints : buttonPoints;
    }
};

struct MainWindowView {
    // Encrypt mode (its option selected and bold) or decrypt mode.
    bool encrypt = true;
    bool textReadOnly = false;
    bool copyFromClipboardEnabled = true;
    bool loadEnabled = true;
    // These three follow the text box's content on the clock's tick.
    bool clearEnabled = true;
    bool saveEnabled = false;
    bool enlargeEnabled = false;
    bool encryptEnabled = true;
    bool decryptEnabled = false;

    // While a decryption runs no control takes the person's input but, once
    // the busy panel shows, its Cancel and Quit; Esc and a close request
    // still reach the model. busy: the panel and the busy pointer show.
    bool controlsEnabled = true;
    bool quitEnabled = true;
    bool busy = false;

    std::u16string textboxStatus;
    std::u16string clipboardStatus;

    // Each serial changes when its part is to be applied again: the text box
    // takes the model's text, the caret moves, the focus moves, the captions
    // and the language list are set anew.
    std::uint64_t textSerial = 0;
    std::uint64_t caretSerial = 0;
    TextCaret caret = TextCaret::End;
    std::uint64_t focusSerial = 0;
    MainFocus focus = MainFocus::QuickKey;
    std::uint64_t languageSerial = 0;
    int language = kLanguageEnglish;
    MainWindowCaptions captions;
};

}  // namespace tessaline
