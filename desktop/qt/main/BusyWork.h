// Long work off the window's thread, so that the window keeps drawing itself
// and answering the person while a decryption reads through many megabytes
// of mail.
#pragma once

#include "core/models/BusyCursor.h"

#include <functional>

namespace tessaline {

// Runs work on a thread of its own and returns when it has finished. Until
// then every event is handled as usual, the person's input too: the window
// must have taken its controls' input away, and whatever work touches must
// not be touched by those events. afterDelay runs once the work has lasted
// kBusyCursorDelayMs.
void RunWhileBusy(const std::function<void()> &work, const std::function<void()> &afterDelay);

}  // namespace tessaline
