// The text the application leaves on the clipboard outlives it. On X11 (and
// Wayland) the clipboard holds nothing by itself: its text is served by the
// program that put it there, and is gone when that program ends, unless a
// clipboard manager copies it. A person who encrypts, quits and then pastes
// into the mail would find the clipboard empty.
#pragma once

namespace tessaline {

// When this program still owns the clipboard, hands its text to the
// clipboard helper beside the program (the command line's), which serves it
// on after the program has ended, until another program takes the
// clipboard. Called as the program quits, with its display still open.
void HandClipboardOver();

}  // namespace tessaline
