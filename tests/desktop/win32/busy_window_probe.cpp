// A second program for the journeys, as another process on the same desktop
// would see a window: waits until the window of a class shows its busy panel
// (a visible button with the caption given, while a long task runs on its
// own thread), checks that it still answers messages, and then, as asked:
//
//   busy_window_probe.exe CLASS CAPTION look      only that
//   busy_window_probe.exe CLASS CAPTION settled   waits for no panel (alone)
//   busy_window_probe.exe CLASS CAPTION cancel    clicks the panel's button
//   busy_window_probe.exe CLASS CAPTION close     asks the window to close
//
// and, after cancel and close, waits until the panel, or the window, is gone.
// Prints what it saw and how long the wait after its request took; exits 0
// when the window answered every message within kAnswerMs and the panel or
// the window went.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

constexpr DWORD kWaitMs = 120000;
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

HWND VisibleButton(HWND window, const wchar_t *caption) {
    const HWND button = ::FindWindowExW(window, nullptr, L"Button", caption);
    return button != nullptr && ::IsWindowVisible(button) ? button : nullptr;
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc != 4) {
        std::fputs("usage: busy_window_probe.exe CLASS CAPTION look|settled|cancel|close\n", stderr);
        return 2;
    }
    const wchar_t *caption = argv[2];
    const wchar_t *mode = argv[3];
    DWORD started = ::GetTickCount();
    if (std::wcscmp(mode, L"settled") == 0) {
        const HWND window = ::FindWindowW(argv[1], nullptr);
        while (window != nullptr && ::GetTickCount() - started < kWaitMs) {
            if (VisibleButton(window, caption) == nullptr) {
                std::puts("the busy panel is gone");
                return 0;
            }
            ::Sleep(5);
        }
        std::puts(window == nullptr ? "there is no window" : "the busy panel stayed");
        return 1;
    }
    HWND window = nullptr;
    HWND cancel = nullptr;
    while (::GetTickCount() - started < kWaitMs) {
        window = ::FindWindowW(argv[1], nullptr);
        cancel = window != nullptr ? VisibleButton(window, caption) : nullptr;
        if (cancel != nullptr)
            break;
        ::Sleep(10);
    }
    if (cancel == nullptr) {
        std::puts("the window never showed its busy panel");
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
    if (std::wcscmp(mode, L"look") == 0)
        return 0;

    started = ::GetTickCount();
    if (std::wcscmp(mode, L"cancel") == 0) {
        ::PostMessageW(cancel, BM_CLICK, 0, 0);
    } else if (std::wcscmp(mode, L"close") == 0) {
        // The close box's request.
        ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    const bool closing = std::wcscmp(mode, L"close") == 0;
    bool panelWent = false;
    while (::GetTickCount() - started < kWaitMs) {
        if (!panelWent && (!::IsWindow(window) || VisibleButton(window, caption) == nullptr)) {
            panelWent = true;
            std::printf("the busy panel went %lu ms after the request\n",
                        static_cast<unsigned long>(::GetTickCount() - started));
            if (!closing)
                return 0;
        }
        if (closing && !::IsWindow(window)) {
            std::printf("the window closed %lu ms after the request\n",
                        static_cast<unsigned long>(::GetTickCount() - started));
            return 0;
        }
        ::Sleep(5);
    }
    std::puts(closing ? "the window stayed open" : "the busy panel stayed");
    return 1;
}
