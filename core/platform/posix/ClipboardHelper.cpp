#include "core/platform/posix/ClipboardHelper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "core/platform/FilePath.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/posix/ClipboardProtocol.h"

extern char **environ;

namespace tessaline::clipboard {

namespace {

std::string helperPath() { return (FilePath(ExecutableFolder()) / kHelperName).native(); }

// A helper that is missing or cannot run is told as such, rather than as a
// clipboard that failed for an unknown reason.
bool runnable(HelperRun &run) {
    struct stat st {};
    const bool exists = ::stat(run.path.c_str(), &st) == 0;
    if (exists && S_ISREG(st.st_mode) && ::access(run.path.c_str(), X_OK) == 0) return true;
    run.outcome = HelperOutcome::NotRunnable;
    run.error = exists ? EACCES : ENOENT;
    return false;
}

HelperRun &ended(HelperRun &run, HelperOutcome outcome, int error = 0) {
    run.outcome = outcome;
    run.error = error;
    return run;
}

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
    // The serving copy must outlive its parent and the terminal's signals:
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

// Reads out and err to their ends, or out up to limit bytes (0: no limit),
// unless the deadline passes first.
bool collect(int out, int err, std::string *outBytes, std::string *errBytes, std::size_t limit = 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHelperTimeoutSeconds);
    bool outOpen = true;
    bool errOpen = err >= 0;
    while ((outOpen && (limit == 0 || outBytes->size() < limit)) || errOpen) {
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

// The outcome of a helper that has ended with status.
HelperRun &endedWith(HelperRun &run, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == kHelperOk) return ended(run, HelperOutcome::Done);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kHelperNoDisplay) return ended(run, HelperOutcome::NoDisplay);
    return ended(run, HelperOutcome::Failed);
}

}  // namespace

HelperRun ReadWithHelper(std::string *utf8) {
    HelperRun run;
    run.path = helperPath();
    if (!runnable(run)) return run;
    Pipe out;
    Pipe err;
    if (!out.open() || !err.open()) return ended(run, HelperOutcome::SystemError, errno);
    pid_t pid = 0;
    if (const int error = spawnHelper(run.path, kReadSwitch, -1, out.write, err.write, false, &pid); error != 0)
        return ended(run, HelperOutcome::NotRunnable, error);
    out.closeWrite();
    err.closeWrite();
    if (!collect(out.read, err.read, utf8, &run.messages)) {
        ::kill(pid, SIGKILL);
        waitFor(pid);
        return ended(run, HelperOutcome::TimedOut);
    }
    return endedWith(run, waitFor(pid));
}

HelperRun HoldWithHelper(std::string_view utf8, bool secret) {
    HelperRun run;
    run.path = helperPath();
    if (!runnable(run)) return run;
    Pipe toHelper;
    Pipe fromHelper;
    if (!toHelper.open() || !fromHelper.open()) return ended(run, HelperOutcome::SystemError, errno);
    pid_t pid = 0;
    if (const int error = spawnHelper(run.path, secret ? kHoldSecretSwitch : kHoldSwitch, toHelper.read,
                                      fromHelper.write, -1, true, &pid);
        error != 0) {
        return ended(run, HelperOutcome::NotRunnable, error);
    }
    toHelper.closeRead();
    fromHelper.closeWrite();
    // A helper that ends early must give a write error here, not a signal
    // that ends the program.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    std::string_view rest = utf8;
    while (!rest.empty()) {
        const ssize_t n = ::write(toHelper.write, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    toHelper.closeWrite();
    constexpr std::size_t kAnswerSize = sizeof kHeldAnswer - 1;
    std::string answer;
    std::string none;
    if (!collect(fromHelper.read, -1, &answer, &none, kAnswerSize)) {
        ::kill(pid, SIGKILL);
        waitFor(pid);
        return ended(run, HelperOutcome::TimedOut);
    }
    // The serving copy goes on alone; its session ends it, not us.
    if (answer == kHeldAnswer) return ended(run, HelperOutcome::Done);
    const int status = waitFor(pid);
    return ended(run, WIFEXITED(status) && WEXITSTATUS(status) == kHelperNoDisplay ? HelperOutcome::NoDisplay
                                                                                  : HelperOutcome::Failed);
}

}  // namespace tessaline::clipboard
