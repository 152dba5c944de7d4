#include "cli/Terminal.h"

#include <windows.h>

#include <string>

#include "cli/KeyBuffer.h"
#include "core/keys/KeyRules.h"

namespace tessaline::cli {

namespace {

// Far beyond any key: what is typed beyond it is read and dropped.
constexpr std::size_t kMaxTypedLine = 4096;

// Ctrl-Z at the start of a line ends the input, as Ctrl-D does on a POSIX
// terminal.
constexpr wchar_t kEndOfInput = 0x1A;

// The console itself, whatever standard input and output are redirected to.
HANDLE openConsole(const wchar_t *name) {
    return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
}

// An interrupt while echo is off must not leave the console silent.
HANDLE g_quietInput = INVALID_HANDLE_VALUE;
DWORD g_savedMode = 0;

BOOL WINAPI restoreEcho(DWORD) {
    if (g_quietInput != INVALID_HANDLE_VALUE) ::SetConsoleMode(g_quietInput, g_savedMode);
    return FALSE;  // the default handling ends the program
}

void writeConsole(std::u16string_view text) {
    const HANDLE out = openConsole(L"CONOUT$");
    if (out == INVALID_HANDLE_VALUE) return;
    const std::wstring wide(text.begin(), text.end());
    DWORD written = 0;
    ::WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    ::CloseHandle(out);
}

}  // namespace

bool TerminalAvailable() {
    const HANDLE in = openConsole(L"CONIN$");
    if (in == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    const bool console = ::GetConsoleMode(in, &mode) != 0;
    ::CloseHandle(in);
    return console;
}

std::optional<std::u16string> AskOnTerminal(std::u16string_view prompt) {
    const HANDLE in = openConsole(L"CONIN$");
    if (in == INVALID_HANDLE_VALUE) return std::nullopt;
    DWORD saved = 0;
    if (!::GetConsoleMode(in, &saved)) {
        ::CloseHandle(in);
        return std::nullopt;
    }
    // Echo goes off before the prompt appears, so that nothing typed in
    // answer to it can be shown; the line is still edited and ended by Enter.
    g_savedMode = saved;
    g_quietInput = in;
    ::SetConsoleCtrlHandler(restoreEcho, TRUE);
    ::SetConsoleMode(in, (saved | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    writeConsole(prompt);
    KeyBuffer<wchar_t> line(kMaxTypedLine);
    bool ended = false;
    wchar_t buffer[256];
    for (;;) {
        DWORD read = 0;
        if (!::ReadConsoleW(in, buffer, 256, &read, nullptr) || read == 0) {
            ended = line.view().empty();
            break;
        }
        const std::wstring_view got(buffer, read);
        line.append(buffer, read);
        // Beyond the room, the rest of the line is read and dropped.
        if (got.find(L'\n') != std::wstring_view::npos) break;
    }
    ::SecureZeroMemory(buffer, sizeof buffer);
    ::SetConsoleMode(in, saved);
    g_quietInput = INVALID_HANDLE_VALUE;
    ::SetConsoleCtrlHandler(restoreEcho, FALSE);
    ::CloseHandle(in);
    // The Enter that was not echoed.
    writeConsole(u"\r\n");
    const std::wstring_view typed = line.view();
    if (ended || (!typed.empty() && typed.front() == kEndOfInput)) return std::nullopt;
    std::u16string key(typed.begin(), typed.end());
    KeepFirstLine(key);
    return key;
}

void TellOnTerminal(std::u16string_view text) {
    // The console starts a line only at CR LF.
    std::u16string lines;
    for (char16_t c : text) {
        if (c == u'\n') lines += u'\r';
        lines += c;
    }
    writeConsole(lines);
}

}  // namespace tessaline::cli
