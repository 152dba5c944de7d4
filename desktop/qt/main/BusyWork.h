// Long work off the window's thread, so that the window keeps drawing itself
// while a decryption reads through many megabytes of mail.
#pragma once

#include "core/models/BusyCursor.h"

#include <functional>

namespace tessaline {

// Runs work on a thread of its own and returns when it has finished. Until
// then the window's events are handled (painting, timers, the clipboard) but
// not the person's input, which waits; after kBusyCursorDelayMs the pointer
// is the busy one. Whatever work touches must not be touched by those events.
void RunWhileBusy(const std::function<void()> &work);

}  // namespace tessaline
