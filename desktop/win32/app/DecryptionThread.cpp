/*
 * Runs one decryption job on a worker thread and posts `ended` to the window once its outcome is
 * stored. finish waits for the thread, then hands the outcome back and clears it. start calls
 * finish first, so jobs never overlap. If no thread can be made, the work runs on the caller's
 * thread inside start.
 */
#include "desktop/win32/app/DecryptionThread.h"

#include <process.h>

#include <utility>

namespace tessaline::win32 {

void DecryptionThread::start(HWND window, UINT ended, std::function<DecryptOutcome()> work) {
    finish();
    m_window = window;
    m_ended = ended;
    m_work = std::move(work);
    m_thread.reset(reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &DecryptionThread::Run, this, 0, nullptr)));
    if (!m_thread)
        Run(this);
}

unsigned __stdcall DecryptionThread::Run(void *self) {
    auto *thread = static_cast<DecryptionThread *>(self);
    // finish reads m_outcome only after waiting on this thread, so the two never touch it at once.
    thread->m_outcome = thread->m_work();
    ::PostMessageW(thread->m_window, thread->m_ended, 0, 0);
    return 0;
}

DecryptOutcome DecryptionThread::finish() {
    if (m_thread) {
        ::WaitForSingleObject(m_thread.get(), INFINITE);
        m_thread.reset();
    }
    m_work = nullptr;
    return std::exchange(m_outcome, {});
}

}  // namespace tessaline::win32
