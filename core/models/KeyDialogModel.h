// The key entry dialog without its windows: everything it shows, offers and
// decides, for every front-end alike. The view passes on what the person did
// (the key field's text after each change, a keystroke before it reaches the
// field, the conceal box, Yes, No, Cancel, a change of language) and shows
// view() after each; a refused keystroke comes back as the message box to
// show. The dialog never keeps or uses the key: its caller reads key() after
// the dialog has closed with a key, and then empties the field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/keys/KeyRules.h"
#include "core/models/DialogRequest.h"
#include "core/models/KeyGesture.h"
#include "core/models/WindowPlacement.h"

namespace tessaline {

// Where the dialog sits over the main window: as wide, below its text box;
// its height is its own. Then the margins it keeps, and the height of the
// key field.
inline constexpr PlacementOverMain kKeyDialogPlacement{0, 4340, 0, 0};
inline constexpr int kKeyDialogMarginTwips = 250;
inline constexpr int kKeyDialogTopMarginTwips = 90;
inline constexpr int kKeyFieldHeightTwips = 360;

// Stands for each character of a concealed key.
inline constexpr char16_t kKeyMaskCharacter = u'*';

enum class KeyEcho { Plain, Masked };

// Where the focus goes after the person's last action.
enum class KeyDialogFocus { Unchanged, KeyField };

struct KeyDialogView {
    std::u16string title;
    // The prompt above the key field, and the field's name for a screen
    // reader (the prompt's first words, without an access key).
    std::u16string prompt;
    std::u16string keyFieldName;
    // At the prompt's right end: how many characters count, or, once the key
    // can be used, its checksum.
    std::u16string countOrChecksum;
    std::u16string concealCaption;
    std::u16string question;
    std::u16string yesCaption;
    std::u16string noCaption;
    std::u16string cancelCaption;
    // Why the key cannot be used, beside the conceal box; empty while it can
    // or is only too short, which the count shows well enough.
    std::u16string refusalText;

    // None once the key can be used; TooShort while it has too few
    // significant characters, the empty field included.
    KeyRefusalReason refusal = KeyRefusalReason::TooShort;
    // The question with Yes and No (and the frame around them); Cancel is
    // shown exactly when they are not.
    bool offered = false;
    bool cancelVisible = true;
    bool concealVisible = true;
    bool concealed = false;
    KeyEcho echo = KeyEcho::Plain;
    // The most characters (UTF-16 units, as the fields count them) the key
    // field takes.
    int maxLength = intMaxKeyLength;
    // The checksum shown, 0 while none is.
    int checksum = 0;
    KeyDialogFocus focus = KeyDialogFocus::Unchanged;
};

// What Yes, No or Cancel come to.
struct KeyDialogDecision {
    bool close = false;
    // Closed with a key: the caller reads key().
    bool accepted = false;
    // Why Yes did not take the key (the dialog stays open).
    KeyRefusalReason refusal = KeyRefusalReason::None;
};

class KeyDialogModel {
public:
    KeyDialogModel();
    ~KeyDialogModel();
    KeyDialogModel(const KeyDialogModel &) = delete;
    KeyDialogModel &operator=(const KeyDialogModel &) = delete;

    // Each time the dialog is shown: the conceal box is kept from the last
    // use, the result is cleared, the field gets the focus.
    void activate(KeyLengthLimits limits = {});

    // Every change of the key field's text, typed or pasted.
    void typed(std::u16string_view text);

    // A keystroke's characters before they reach the field: nothing when they
    // may, else the message box to show while the keystroke is dropped.
    // Pasted text does not come this way and is not refused.
    std::optional<MessageBoxRequest> keystroke(std::u16string_view characters) const;

    void concealToggled(bool on);

    // Takes the key when it can be used: spaces removed at both ends and
    // every inner run of them made one, which key() then holds (the view puts
    // it into the field).
    KeyDialogDecision yes();
    // No, Cancel, Escape or the window closed: the dialog closes without a key.
    KeyDialogDecision leave();

    // Return answers Yes once the question is asked and does nothing before,
    // so that a half-typed key is neither taken nor lost; Escape leaves.
    KeyGesture returnPressed(FocusedKind focused) const {
        return ReturnOnButtonOr(focused, m_view.offered ? KeyGesture::Accept : KeyGesture::Nothing);
    }
    static KeyGesture escapePressed() { return KeyGesture::Close; }

    void languageChanged();

    const KeyDialogView &view() const { return m_view; }
    // The key as the field holds it; after Yes, as the caller keeps it.
    std::u16string_view key() const { return m_key; }
    // The dialog was last left with Yes; cleared at every activation.
    bool useThisKey() const { return m_useThisKey; }
    bool concealed() const { return m_concealed; }
    // The digest the shown checksum was folded from; empty while none is.
    const std::string &keyDigest() const { return m_keyDigest; }

private:
    void keyChanged();
    void applyTexts();

    KeyLengthLimits m_limits;
    std::u16string m_key;
    std::string m_keyDigest;
    KeyRefusalResult m_refusal;
    std::size_t m_significant = 0;
    bool m_concealed = false;
    bool m_useThisKey = false;
    KeyDialogView m_view;
};

}  // namespace tessaline
