/*
 * Talks to the terminal through /dev/tty, opened anew for each call, so prompts and typed keys
 * bypass standard input and output. AskOnTerminal turns echo off but keeps ECHONL, so the final
 * newline still shows. It keeps the saved attributes and descriptor in globals for a handler that
 * restores echo on interrupt, terminate, hangup or quit. The answer is read a byte at a time into
 * a 4096-byte KeyBuffer, which drops the excess and overwrites what it held.
 */
#include "cli/Terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "cli/InputText.h"
#include "cli/KeyBuffer.h"
#include "core/keys/KeyRules.h"
#include "core/text/Unicode.h"

namespace tessaline::cli {

namespace {

// Far beyond any key: what is typed beyond it is read and dropped.
constexpr std::size_t kMaxTypedLine = 4096;

int openTerminal() { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }

// An interrupt while echo is off must not leave the terminal silent.
int g_quietFd = -1;
termios g_savedAttrs{};

constexpr int kRestoringSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The default action is put back before raising again, so the process ends as the signal alone
// would have ended it.
extern "C" void restoreTerminalAndRaise(int signal) {
    if (g_quietFd >= 0) ::tcsetattr(g_quietFd, TCSANOW, &g_savedAttrs);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// A write may take fewer bytes than offered, so it loops; an error or a zero count ends it
// quietly.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

bool TerminalAvailable() {
    const int fd = openTerminal();
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::optional<std::u16string> AskOnTerminal(std::u16string_view prompt) {
    const int fd = openTerminal();
    if (fd < 0) return std::nullopt;
    // Echo goes off before the prompt appears, so that nothing typed in
    // answer to it can be shown.
    termios saved{};
    // When the attributes cannot be read, echo is left as it is and no handlers are installed.
    const bool haveAttrs = ::tcgetattr(fd, &saved) == 0;
    if (haveAttrs) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        // The globals are filled before the handlers go in, so a signal that arrives right after
        // finds the attributes to restore.
        g_savedAttrs = saved;
        g_quietFd = fd;
        for (int signal : kRestoringSignals) ::signal(signal, restoreTerminalAndRaise);
        ::tcsetattr(fd, TCSANOW, &quiet);
    }
    writeAll(fd, ToUtf8(prompt));
    KeyBuffer<char> line(kMaxTypedLine);
    bool ended = false;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0) {
            // End of input or an error counts as no answer only when nothing was typed; "abc"
            // followed by Ctrl-D still returns "abc".
            ended = line.view().empty();
            break;
        }
        if (c == '\n') break;
        line.append(c);
    }
    // c still holds the last byte typed.
    EraseKeyCopy(&c, 1);
    if (haveAttrs) {
        ::tcsetattr(fd, TCSANOW, &saved);
        g_quietFd = -1;
        for (int signal : kRestoringSignals) ::signal(signal, SIG_DFL);
    }
    ::close(fd);
    if (ended) return std::nullopt;
    std::u16string key = DecodeText(line.view());
    // No LF is in the line, so this only drops a CR at its end.
    KeepFirstLine(key);
    return key;
}

void TellOnTerminal(std::u16string_view text) {
    const int fd = openTerminal();
    if (fd < 0) return;
    writeAll(fd, ToUtf8(text));
    ::close(fd);
}

}  // namespace tessaline::cli
