// A second program for the journeys, as another process on the same desktop
// would see a window: waits until the window of a class becomes busy
// (disabled, while a long task runs on its own thread), then checks that it
// still answers messages and that a close request leaves it open.
//
//   busy_window_probe.exe CLASS
//
// Prints what it saw; exits 0 when the window answered every message within
// kAnswerMs and stayed open and busy after the close requests.
#include <windows.h>

#include <cstdio>

namespace {

constexpr DWORD kWaitForBusyMs = 120000;
constexpr UINT kAnswerMs = 1000;
constexpr int kPings = 3;
constexpr DWORD kPingIntervalMs = 100;

bool Answers(HWND window, UINT message, WPARAM wParam, DWORD &took) {
    const DWORD started = ::GetTickCount();
    DWORD_PTR result = 0;
    const bool answered = ::SendMessageTimeoutW(window, message, wParam, 0, SMTO_NORMAL, kAnswerMs, &result) != 0;
    took = ::GetTickCount() - started;
    return answered;
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc != 2) {
        std::fputs("usage: busy_window_probe.exe CLASS\n", stderr);
        return 2;
    }
    const DWORD started = ::GetTickCount();
    HWND window = nullptr;
    while (::GetTickCount() - started < kWaitForBusyMs) {
        window = ::FindWindowW(argv[1], nullptr);
        if (window != nullptr && !::IsWindowEnabled(window))
            break;
        window = nullptr;
        ::Sleep(10);
    }
    if (window == nullptr) {
        std::puts("the window never became busy");
        return 1;
    }
    DWORD slowest = 0;
    for (int i = 0; i < kPings; ++i) {
        DWORD took = 0;
        if (!Answers(window, WM_NULL, 0, took)) {
            std::printf("the busy window did not answer within %u ms\n", kAnswerMs);
            return 1;
        }
        if (took > slowest)
            slowest = took;
        ::Sleep(kPingIntervalMs);
    }
    std::printf("the busy window answered within %lu ms\n", static_cast<unsigned long>(slowest));
    // The close box's request, then the plain one a task manager sends.
    DWORD took = 0;
    const bool closeAnswered = Answers(window, WM_SYSCOMMAND, SC_CLOSE, took) && Answers(window, WM_CLOSE, 0, took);
    if (!closeAnswered || !::IsWindow(window)) {
        std::puts(::IsWindow(window) ? "the close requests were not answered" : "the busy window closed");
        return 1;
    }
    if (::IsWindowEnabled(window)) {
        std::puts("the task ended before the close requests: nothing was shown by them");
        return 1;
    }
    std::puts("the busy window refused to close");
    return 0;
}
