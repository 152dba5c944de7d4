// The program's message loops: the main one and a modal window's. Both give
// the keyboard the behaviour of a dialog (Tab and Shift+Tab through the
// controls, access keys); Return and Escape go as the window's model says
// (core/models/KeyGesture.h), and without one Return presses the focused
// button and Escape is the window's IDCANCEL: a multi-line text box would
// otherwise close the window it is in.
#pragma once

#include "core/models/KeyGesture.h"

#include <windows.h>

#include <functional>

namespace tessaline::win32 {

// Runs until WM_QUIT; returns its exit code.
int RunMainLoop();

// What the main loop does with a message before it is dispatched: true when
// the dialog keyboard took it, and it is not to be dispatched.
bool TakeDialogKeys(MSG &message);

// What a window's model makes of Return and Escape, and what the window does
// for Accept and Close (none where the model never answers so).
struct KeyGestures {
    std::function<KeyGesture(FocusedKind)> returnPressed;
    std::function<KeyGesture()> escapePressed;
    std::function<void()> accept;
    std::function<void()> close;
    // The model's answer to F1 released; none where F1 is the controls'.
    std::function<KeyGesture()> f1Released;
};

// The main loop takes root's Return and Escape as gestures say, from now
// until root is destroyed; gestures must live as long.
void SetKeyGestures(HWND root, const KeyGestures *gestures);

// Runs while window is open and *open stays true, with every other window of
// the thread disabled the way a modal dialog disables its owner; Return and
// Escape in window go as gestures say.
void RunModalLoop(HWND window, HWND owner, const bool *open, const KeyGestures &gestures);

}  // namespace tessaline::win32
