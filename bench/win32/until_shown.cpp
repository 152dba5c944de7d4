// until_shown PROGRAM [ARGUMENT...]: starts PROGRAM, waits until its window
// is up and its message loop idle (WaitForInputIdle), ends it and waits for
// its end. Timed from outside, that is the start-up a person sees. It writes
// "idle after N ms, M window(s) shown" to standard error, so that a run can
// check that the wait covered the window; it fails when the program never
// became idle, showed no window, or did not end.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kIdleTimeoutMs = 60000;
constexpr DWORD kEndTimeoutMs = 20000;

// One argument as the C runtime reads it back: quoted, inner quotes and the
// backslashes in front of them escaped.
std::wstring Quoted(const wchar_t *argument) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t *p = argument; *p; ++p) {
        if (*p == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(*p == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += *p;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

struct Search {
    DWORD processId;
    int shown;
};

BOOL CALLBACK VisitWindow(HWND window, LPARAM data) {
    Search &search = *reinterpret_cast<Search *>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId && IsWindowVisible(window)) ++search.shown;
    return TRUE;
}

int ShownWindows(DWORD processId) {
    Search search{processId, 0};
    EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&search));
    return search.shown;
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc < 2) {
        std::fputs("usage: until_shown PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    std::wstring commandLine = Quoted(argv[1]);
    for (int i = 2; i < argc; ++i) commandLine += L' ' + Quoted(argv[i]);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const ULONGLONG started = GetTickCount64();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "until_shown: cannot start the program (error %lu)\n", GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    const DWORD idle = WaitForInputIdle(process.hProcess, kIdleTimeoutMs);
    const ULONGLONG elapsed = GetTickCount64() - started;
    const int shown = ShownWindows(process.dwProcessId);
    // Ended, not closed: an orderly end is no part of the start-up, and
    // under Wine it takes a program two seconds, which would bury the
    // difference being measured.
    TerminateProcess(process.hProcess, 0);
    std::fprintf(stderr, "idle after %llu ms, %d window(s) shown\n", elapsed, shown);

    int status = 0;
    if (idle != 0) {
        std::fputs("until_shown: the program never became idle\n", stderr);
        status = 1;
    } else if (shown == 0) {
        std::fputs("until_shown: the program was idle with no window shown\n", stderr);
        status = 1;
    }
    if (WaitForSingleObject(process.hProcess, kEndTimeoutMs) != WAIT_OBJECT_0) {
        std::fputs("until_shown: the program did not end\n", stderr);
        status = 1;
    }
    CloseHandle(process.hProcess);
    return status;
}
