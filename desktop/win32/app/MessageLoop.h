// The program's message loops: the main one and a modal window's. Both give
// the keyboard the behaviour of a dialog (Tab and Shift+Tab through the
// controls, access keys), Return presses the focused button, and Escape is
// the window's own to handle: a multi-line text box would otherwise close
// the window it is in.
#pragma once

#include <windows.h>

#include <functional>

namespace tessaline::win32 {

// Runs until WM_QUIT; returns its exit code.
int RunMainLoop();

// What the main loop does with a message before it is dispatched: true when
// the dialog keyboard took it, and it is not to be dispatched.
bool TakeDialogKeys(MSG &message);

// Runs while window is open and *open stays true, with every other window of
// the thread disabled the way a modal dialog disables its owner. escape is
// called for Escape pressed anywhere in window, enter for Return pressed
// where no button has the focus (false leaves Return to the control).
void RunModalLoop(HWND window, HWND owner, const bool *open, const std::function<void()> &escape,
                  const std::function<bool()> &enter);

}  // namespace tessaline::win32
