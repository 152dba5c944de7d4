// Return and Enter, and Escape, as a window's model decides them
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
};

// From now on, a Return, Enter or Escape that no control inside area has
// taken goes as the handlers say. The filter lives as long as area; wiring
// one area twice is harmless, the first handlers staying.
void WireKeyGestures(QWidget *area, KeyGestureHandlers handlers);

// A Return that no control inside area has taken presses the push button
// inside area that has the focus, and does nothing else: for a window
// without a model.
void ReturnPressesFocusedButton(QWidget *area);

}  // namespace tessaline
