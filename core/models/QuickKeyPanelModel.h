// The quick key without its windows: the main window's one current key, and
// the controls that set it through the key dialog, show or hide it and clear
// it. The key lives only here, in memory; every start of the program begins
// without one.
//
// The view passes on what the person did and shows view() after each: the
// key field shows strQuickKey() when keyInField is set and is empty
// otherwise. Clearing a key asks first, through the message box clear()
// returns; the view reports the answer to clearAnswered().
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/DialogRequest.h"

namespace tessaline {

class KeyDialogModel;

enum class QuickKeyStatus { NoKey, KeyShown, KeyHidden };

// Where the focus goes after the person's last action: where the main window
// puts it (on the Key button while no key is set), or on the Key button.
enum class QuickKeyFocus { Unchanged, MainWindow, KeyButton };

struct QuickKeyPanelView {
    std::u16string keyCaption;
    // Offers to hide the key while it is shown, else to show it.
    std::u16string hideShowCaption;
    std::u16string clearCaption;
    std::u16string noKeyText;
    // The key field's name for a screen reader.
    std::u16string keyFieldName;

    bool keyInField = false;
    bool hideShowVisible = false;
    bool clearVisible = false;
    bool noKeyVisible = true;
    QuickKeyFocus focus = QuickKeyFocus::Unchanged;
};

class QuickKeyPanelModel {
public:
    QuickKeyPanelModel();
    ~QuickKeyPanelModel();
    QuickKeyPanelModel(const QuickKeyPanelModel &) = delete;
    QuickKeyPanelModel &operator=(const QuickKeyPanelModel &) = delete;

    // Until start-up has completed, clearing the key does not ask first.
    void setStartupCompleted(bool completed) { m_startupCompleted = completed; }

    // A click into the key field: true when the field is empty (no key, or
    // the key hidden), and the click then opens the key dialog as the Key
    // button does; a shown key is left alone.
    bool fieldClicked() const;

    // The key dialog, opened by the Key button or the field, has closed: with
    // a key, that key is now the one in force, shown unless it was typed
    // concealed; otherwise nothing changes.
    void keyDialogClosed(const KeyDialogModel &dialog);

    void hideShow();

    // Clears the key; once start-up has completed, shows the key first
    // (unless it was typed concealed and has not been shown since) and
    // returns the question to ask. No question means it is cleared already.
    std::optional<MessageBoxRequest> clear();
    // The answer to clear's question: Yes clears; anything else keeps the
    // key and puts the focus on the Key button.
    void clearAnswered(DialogAnswer answer);

    void languageChanged();

    // The key in force, trimmed and with single spaces; empty while none is.
    std::u16string_view strQuickKey() const { return m_key; }
    QuickKeyStatus status() const;
    const QuickKeyPanelView &view() const { return m_view; }

private:
    void clearKey();
    void applyState();

    std::u16string m_key;
    bool m_inField = false;
    // The key was typed concealed and has not been shown since: nothing but
    // Show puts it on the screen.
    bool m_concealed = false;
    bool m_startupCompleted = false;
    bool m_asking = false;
    QuickKeyPanelView m_view;
};

}  // namespace tessaline
