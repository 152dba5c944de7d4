// The least a Windows program with a window does: a registered class, one
// top-level window with a caption, a message loop. The start-up of
// tessaline.exe is measured against it. An optional delay in milliseconds
// holds the window back, to see that a launcher really waits for it.
#include "bench/win32/BenchWindow.h"

#include <cwchar>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
    // The argument may come quoted, as a launcher quotes every argument.
    while (*commandLine == L' ' || *commandLine == L'"') ++commandLine;
    const long delay = std::wcstol(commandLine, nullptr, 10);
    if (delay > 0) Sleep(static_cast<DWORD>(delay));

    HWND window =
        tessaline::bench::MakeBenchWindow(instance, L"TessalineBenchMinimalWindow", L"Minimal window", 400, 300);
    if (!window) return 1;
    return tessaline::bench::ShowAndRun(window, show);
}
