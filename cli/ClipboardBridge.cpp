/*
 * Reaches the system clipboard through the helper program in the program's own folder, checking
 * first that it exists and can run, so that a missing helper is reported with the system's reason.
 * Reading runs the helper with the read switch and takes its standard output as UTF-8. On Unix,
 * writing forks and execs the helper in a session of its own, pipes the text to it and waits only
 * for the short held answer, leaving the helper running. Elsewhere writing goes through QProcess
 * and waits for the helper to exit. The helper's exit statuses from ClipboardProtocol.h map onto
 * ClipboardFailure.
 */
#include "ClipboardBridge.h"

#include <cstdio>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "ClipboardProtocol.h"
#include "ProgramFolder.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tessaline::cli {

using namespace clipboard;

namespace {

// 15 s, as kHelperTimeoutSeconds; used for reading and for the non-Unix write.
constexpr int kReadTimeoutMs = 15000;

QString helperPath() { return ProgramFolder() + u'/' + QLatin1String(kHelperName); }

// A helper that is missing or cannot run is told as such, rather than as a
// clipboard that failed for an unknown reason.
bool helperRunnable(ClipboardFailure *failure, QString *detail) {
    // A file that exists but cannot run is reported with EACCES's text, a missing one with
    // ENOENT's.
    const QFileInfo helper(helperPath());
    if (helper.isFile() && helper.isExecutable()) return true;
    *failure = ClipboardFailure::Failed;
    *detail = QDir::toNativeSeparators(helper.filePath()) + QStringLiteral(": ") +
              qt_error_string(helper.exists() ? EACCES : ENOENT);
    return false;
}

}  // namespace

std::optional<QString> ReadClipboard(ClipboardFailure *failure, QString *detail) {
    if (!helperRunnable(failure, detail)) return std::nullopt;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(helperPath(), {QString::fromLatin1(kReadSwitch)});
    // A helper that times out or crashes is killed, and QProcess's own error text becomes the
    // detail.
    if (!process.waitForFinished(kReadTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        *failure = ClipboardFailure::Failed;
        *detail = process.errorString();
        return std::nullopt;
    }
    // Exit status 3: no display to reach; no detail is set.
    if (process.exitCode() == kHelperNoDisplay) {
        *failure = ClipboardFailure::NoDisplay;
        return std::nullopt;
    }
    // Any other non-zero status: the helper's standard error, trimmed, is the detail.
    if (process.exitCode() != kHelperOk) {
        *failure = ClipboardFailure::Failed;
        *detail = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return std::nullopt;
    }
    *failure = ClipboardFailure::None;
    // An empty standard output gives an empty text, not a failure.
    return QString::fromUtf8(process.readAllStandardOutput());
}

#ifdef Q_OS_UNIX

bool WriteClipboard(const QString &text, ClipboardFailure *failure, QString *detail) {
    // fork and exec by hand: the serving copy must outlive this process, in a
    // session of its own, which QProcess does not allow together with a pipe.
    if (!helperRunnable(failure, detail)) return false;
    // O_CLOEXEC keeps these descriptors out of the helper, except the two dup2 copies, which do
    // not carry the flag.
    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) {
        *failure = ClipboardFailure::Failed;
        *detail = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        *failure = ClipboardFailure::Failed;
        *detail = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Built before fork, so the child only uses ready data between fork and exec.
    const QByteArray program = QFile::encodeName(helperPath());
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
        *failure = ClipboardFailure::Failed;
        *detail = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // setsid lets the helper outlive this process. Standard error goes to /dev/null, so no detail
    // is read from the child; an exec that fails exits with 127, which is reported as Failed.
    if (pid == 0) {
        ::setsid();
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) ::dup2(devNull, STDERR_FILENO);
        char *const args[] = {const_cast<char *>(program.constData()), const_cast<char *>(kHoldSwitch),
                              nullptr};
        ::execv(program.constData(), args);
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    const QByteArray bytes = text.toUtf8();
    ::signal(SIGPIPE, SIG_IGN);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(toChild[1], bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // Stops at the first failed write; the answer below still decides the result.
        if (n <= 0) break;
        done += n;
    }
    ::close(toChild[1]);
    constexpr size_t kAnswerSize = sizeof kHeldAnswer - 1;
    char answer[kAnswerSize] = {};
    // One read of the answer's three bytes without its terminator. Once the helper has closed its
    // end, read returns 0, so a helper that ends without answering does not block this read.
    const ssize_t got = ::read(fromChild[0], answer, kAnswerSize);
    ::close(fromChild[0]);
    if (got == static_cast<ssize_t>(kAnswerSize) && std::memcmp(answer, kHeldAnswer, kAnswerSize) == 0) {
        *failure = ClipboardFailure::None;
        // The helper is not waited for.
        return true;  // the serving copy goes on alone
    }
    // Otherwise the helper is reaped: exit status 3 means NoDisplay, and anything else, a killed
    // helper included, means Failed.
    int status = 0;
    ::waitpid(pid, &status, 0);
    *failure = (WIFEXITED(status) && WEXITSTATUS(status) == kHelperNoDisplay) ? ClipboardFailure::NoDisplay
                                                                                : ClipboardFailure::Failed;
    return false;
}

#else

bool WriteClipboard(const QString &text, ClipboardFailure *failure, QString *detail) {
    // Elsewhere the system keeps the clipboard's data after its owner ends.
    if (!helperRunnable(failure, detail)) return false;
    QProcess process;
    process.start(helperPath(), {QString::fromLatin1(kHoldSwitch)});
    process.write(text.toUtf8());
    process.closeWriteChannel();
    // Fails when the helper does not finish within 15 s or exits with a non-zero status; status 3
    // means NoDisplay.
    if (!process.waitForFinished(kReadTimeoutMs) || process.exitCode() != kHelperOk) {
        *failure = process.exitCode() == kHelperNoDisplay ? ClipboardFailure::NoDisplay : ClipboardFailure::Failed;
        *detail = process.errorString();
        return false;
    }
    *failure = ClipboardFailure::None;
    return true;
}

#endif

}  // namespace tessaline::cli
