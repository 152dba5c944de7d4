// The decryption off the main window's thread: reading a mail archive takes
// seconds, and the window keeps drawing itself and its clock meanwhile. The
// work runs on a thread of its own; the window hears of its end through a
// message it names, and then takes the outcome.
#pragma once

#include "core/message/MessageRoutines.h"
#include "desktop/win32/ScopedWin.h"

#include <windows.h>

#include <functional>

namespace tessaline::win32 {

class DecryptionThread {
public:
    DecryptionThread() = default;
    // Waits for a running work: what it uses lives no longer than this.
    ~DecryptionThread() { finish(); }
    DecryptionThread(const DecryptionThread &) = delete;
    DecryptionThread &operator=(const DecryptionThread &) = delete;

    // Runs work and then posts ended to window. Without a thread of its own
    // the work is done here, the window only slower to answer meanwhile, and
    // the message is posted all the same.
    void start(HWND window, UINT ended, std::function<DecryptOutcome()> work);
    // Once ended has arrived: the work's outcome, its thread gone.
    DecryptOutcome finish();

private:
    static unsigned __stdcall Run(void *self);

    KernelHandle m_thread;
    std::function<DecryptOutcome()> m_work;
    DecryptOutcome m_outcome;
    HWND m_window = nullptr;
    UINT m_ended = 0;
};

}  // namespace tessaline::win32
