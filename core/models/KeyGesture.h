// Return and Escape, decided by a window's model once for every front-end:
// the front-end says what kind of control has the focus and does what the
// model answers in its toolkit's way.
#pragma once

namespace tessaline {

// The kind of control that has the focus when the key comes.
enum class FocusedKind { Button, TextBox, Other };

// What the key comes to.
enum class KeyGesture {
    PressFocusedButton,  // as a click on it
    ToControl,           // the focused control has it (a text box's new line)
    Accept,              // the window's answer: the key dialog's Yes
    Close,               // the window closes as its Close, Cancel or close box does
    Nothing,
};

// A focused button is pressed by Return in every window; elsewhere the
// window decides (otherwise).
constexpr KeyGesture ReturnOnButtonOr(FocusedKind focused, KeyGesture otherwise) {
    return focused == FocusedKind::Button ? KeyGesture::PressFocusedButton : otherwise;
}

}  // namespace tessaline
