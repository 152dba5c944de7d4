#include "cli/ClipboardBridge.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "cli/CliTexts.h"
#include "cli/ClipboardProtocol.h"
#include "cli/Console.h"
#include "cli/System.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/SystemError.h"
#include "core/text/Unicode.h"

extern char **environ;

namespace tessaline::cli {

using namespace clipboard;

namespace {

std::string helperPath() { return ToUtf8(ExecutableFolder()) + '/' + kHelperName; }

bool fail(ClipboardFailure *failure, std::u16string *detail, std::u16string text) {
    *failure = ClipboardFailure::Failed;
    *detail = std::move(text);
    return false;
}

std::u16string reasonFor(const std::string &path, int error) {
    return FromUtf8(path) + u": " + SystemErrorText(error);
}

// A helper that is missing or cannot run is told as such, rather than as a
// clipboard that failed for an unknown reason.
bool helperRunnable(const std::string &path, ClipboardFailure *failure, std::u16string *detail) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0) return true;
    return fail(failure, detail, reasonFor(path, exists ? EACCES : ENOENT));
}

std::u16string endedText() { return GetText(entries::kClipboardHelperEnded); }

std::u16string timedOutText() { return Text(entries::kClipboardHelperTimedOut, {Decimal(kHelperTimeoutSeconds)}); }

// Both pipes of one direction, close-on-exec so that only the helper's own
// end reaches it, through the file actions.
struct Pipe {
    int read = -1;
    int write = -1;

    bool open() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void closeRead() {
        if (read >= 0) ::close(read);
        read = -1;
    }
    void closeWrite() {
        if (write >= 0) ::close(write);
        write = -1;
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
};

// Starts the helper with its standard streams on the given descriptors (-1:
// the null device). 0 or the error number.
int spawnHelper(const std::string &path, const char *mode, int in, int out, int err, bool ownSession,
                pid_t *pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int streams[] = {in, out, err};
    for (int target = 0; target < 3; ++target) {
        if (streams[target] >= 0)
            posix_spawn_file_actions_adddup2(&actions, streams[target], target);
        else
            posix_spawn_file_actions_addopen(&actions, target, "/dev/null", target == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The serving copy must outlive this process and the terminal's signals:
    // a session of its own.
    if (ownSession) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string program = path;
    std::string modeArgument = mode;
    char *const argv[] = {program.data(), modeArgument.data(), nullptr};
    const int result = ::posix_spawn(pid, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

void appendAvailable(int fd, std::string *bytes, bool *open) {
    char buffer[1 << 14];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0)
        bytes->append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR)
        *open = false;
}

// Standard output and error of the helper to their ends, unless the deadline
// passes first.
bool collect(int out, int err, std::string *outBytes, std::string *errBytes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHelperTimeoutSeconds);
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fds[2] = {{outOpen ? out : -1, POLLIN, 0}, {errOpen ? err : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        if (fds[0].revents != 0) appendAvailable(out, outBytes, &outOpen);
        if (fds[1].revents != 0) appendAvailable(err, errBytes, &errOpen);
    }
    return true;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::u16string trimmed(std::u16string text) {
    const auto isBlank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (!text.empty() && isBlank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    return text.substr(start);
}

}  // namespace

std::optional<std::u16string> ReadClipboard(ClipboardFailure *failure, std::u16string *detail) {
    const std::string path = helperPath();
    if (!helperRunnable(path, failure, detail)) return std::nullopt;
    Pipe out;
    Pipe err;
    if (!out.open() || !err.open()) {
        fail(failure, detail, SystemErrorText(errno));
        return std::nullopt;
    }
    pid_t pid = 0;
    if (const int error = spawnHelper(path, kReadSwitch, -1, out.write, err.write, false, &pid); error != 0) {
        fail(failure, detail, reasonFor(path, error));
        return std::nullopt;
    }
    out.closeWrite();
    err.closeWrite();
    std::string text;
    std::string messages;
    if (!collect(out.read, err.read, &text, &messages)) {
        ::kill(pid, SIGKILL);
        waitFor(pid);
        fail(failure, detail, timedOutText());
        return std::nullopt;
    }
    const int status = waitFor(pid);
    if (!WIFEXITED(status)) {
        fail(failure, detail, endedText());
        return std::nullopt;
    }
    if (WEXITSTATUS(status) == kHelperNoDisplay) {
        *failure = ClipboardFailure::NoDisplay;
        return std::nullopt;
    }
    if (WEXITSTATUS(status) != kHelperOk) {
        std::u16string said = trimmed(FromUtf8(messages));
        fail(failure, detail, said.empty() ? endedText() : said);
        return std::nullopt;
    }
    *failure = ClipboardFailure::None;
    return FromUtf8(text);
}

bool WriteClipboard(std::u16string_view text, ClipboardFailure *failure, std::u16string *detail) {
    const std::string path = helperPath();
    if (!helperRunnable(path, failure, detail)) return false;
    Pipe toHelper;
    Pipe fromHelper;
    if (!toHelper.open() || !fromHelper.open()) return fail(failure, detail, SystemErrorText(errno));
    pid_t pid = 0;
    if (const int error = spawnHelper(path, kHoldSwitch, toHelper.read, fromHelper.write, -1, true, &pid);
        error != 0) {
        return fail(failure, detail, reasonFor(path, error));
    }
    toHelper.closeRead();
    fromHelper.closeWrite();
    // A helper that ends early must give a write error here, not a signal.
    IgnoreBrokenPipe();
    const std::string bytes = ToUtf8(text);
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const ssize_t n = ::write(toHelper.write, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    toHelper.closeWrite();
    constexpr std::size_t kAnswerSize = sizeof kHeldAnswer - 1;
    std::string answer;
    while (answer.size() < kAnswerSize) {
        char buffer[kAnswerSize];
        const ssize_t n = ::read(fromHelper.read, buffer, kAnswerSize - answer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    fromHelper.closeRead();
    if (answer == kHeldAnswer) {
        *failure = ClipboardFailure::None;
        return true;  // the serving copy goes on alone
    }
    const int status = waitFor(pid);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kHelperNoDisplay) {
        *failure = ClipboardFailure::NoDisplay;
        return false;
    }
    return fail(failure, detail, endedText());
}

}  // namespace tessaline::cli
