// The enlarged text box's states and texts: the main window's text in a
// window of its own, read-only in decrypt mode, with a Copy button whose
// caption and width follow the selection and the language, and Close, which
// hands the text back (MainWindowModel::enlargedTextClosed).
#pragma once

#include "core/models/ClipboardAccess.h"
#include "core/models/DialogHost.h"
#include "core/models/KeyGesture.h"
#include "core/models/WindowPlacement.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaline {

// Each opening places the window over the main window, as wide, below its
// options, reaching as far down.
inline constexpr PlacementOverMain kLargeTextboxPlacement{0, 1400, 0, 400};
inline constexpr int kLargeTextboxMinWidth = 9000;
inline constexpr int kLargeTextboxMinHeight = 2000;

struct LargeTextboxView {
    // The text it opened with, the main window's.
    std::u16string text;
    std::u16string title;
    bool readOnly = false;
    std::u16string copyCaption;  // with its access-key marker
    int copyWidthTwips = 0;      // the least width the caption needs
    std::u16string closeCaption;
    std::u16string textBoxName;  // what a screen reader calls the text box
    // Changes when the selection is to be dropped and Close focused.
    std::uint64_t deselectSerial = 0;
};

class LargeTextboxModel {
public:
    // The model keeps references to dialogs and clipboard.
    LargeTextboxModel(DialogHost &dialogs, ClipboardAccess &clipboard);

    const LargeTextboxView &view() const { return m_view; }

    // Opened over the main window's text; nothing is selected.
    void opened(bool decryptMode, std::u16string_view text);
    void selectionChanged(bool anySelected);

    // Copy puts the selection on the clipboard when there is one, else the
    // whole text; a decrypted text is marked secret, so that clipboard
    // histories leave it out. A failed write is said. Afterwards nothing is
    // selected.
    void cmdCopyToClipboardClicked(std::u16string_view wholeText, std::u16string_view selectedText);

    void languageChanged();

    // Return starts a new line in the text box while the text can be edited
    // and closes the window everywhere else; Escape closes it. Either way the
    // text goes back as Close hands it back.
    KeyGesture returnPressed(FocusedKind focused) const {
        return ReturnOnButtonOr(focused, focused == FocusedKind::TextBox && !m_view.readOnly ? KeyGesture::ToControl
                                                                                             : KeyGesture::Close);
    }
    static KeyGesture escapePressed() { return KeyGesture::Close; }

private:
    void SetCopyButtonCaption();

    DialogHost &m_dialogs;
    ClipboardAccess &m_clipboard;
    LargeTextboxView m_view;
    bool m_decryptMode = false;
    bool m_anySelected = false;
};

}  // namespace tessaline
