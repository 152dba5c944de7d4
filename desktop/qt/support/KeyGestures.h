// Return and Enter, Escape and F1, as a window's model decides them
// (core/models/KeyGesture.h), in every window and not only in dialogs, as on
// the desktop the program was made for. Space keeps working as the toolkit
// makes it work.
#pragma once

#include "core/models/KeyGesture.h"

#include <functional>

class QWidget;

namespace tessaline {

struct KeyGestureHandlers {
    // The model's answers.
    std::function<KeyGesture(FocusedKind)> returnPressed;
    std::function<KeyGesture()> escapePressed;
    // What the window does for Accept and Close; none where the model never
    // answers so.
    std::function<void()> accept;
    std::function<void()> close;
    // The model's answer to F1 released; none where F1 is the controls'.
    std::function<KeyGesture()> f1Released;
};

// From now on, a Return, Enter or Escape pressed, or an F1 released, that no
// control inside area has taken goes as the handlers say. The filter lives
// as long as area; wiring one area twice is harmless, the first handlers
// staying.
void WireKeyGestures(QWidget *area, KeyGestureHandlers handlers);

}  // namespace tessaline
