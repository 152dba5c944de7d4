#include "ClipboardBridge.h"

#include <cstdio>
#include <cstring>

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tessaline::cli {

namespace {

// Exit statuses of the service copy.
constexpr int kServiceOk = 0;
constexpr int kServiceFailed = 1;
constexpr int kServiceNoDisplay = 3;
constexpr int kReadTimeoutMs = 15000;

bool hasDisplayPlatform() {
    return QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

void writeStdout(const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

}  // namespace

int RunClipboardService(int argc, char **argv) {
    const bool hold = argc > 1 && std::strcmp(argv[1], kHoldSwitch) == 0;
    // Fall back to a display-less platform instead of aborting, so a missing
    // or unreachable display becomes a clear message.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "wayland;xcb;offscreen");
    QGuiApplication app(argc, argv);
    if (!hasDisplayPlatform()) return kServiceNoDisplay;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!hold) {
        writeStdout(clipboard->text(QClipboard::Clipboard).toUtf8());
        return kServiceOk;
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return kServiceFailed;
    const QString text = QString::fromUtf8(in.readAll());
    clipboard->setText(text, QClipboard::Clipboard);
    QCoreApplication::processEvents();
    if (clipboard->text(QClipboard::Clipboard) != text) return kServiceFailed;
    writeStdout("ok\n");
    std::fclose(stdout);
    // Serve until another program takes the clipboard over.
    QObject::connect(clipboard, &QClipboard::changed, &app, [&](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) app.quit();
    });
    if (!clipboard->ownsClipboard()) return kServiceOk;  // the platform copied it already
    return app.exec();
}

std::optional<QString> ReadClipboard(ClipboardFailure *failure, QString *detail) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kReadSwitch)});
    if (!process.waitForFinished(kReadTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        *failure = ClipboardFailure::Failed;
        *detail = process.errorString();
        return std::nullopt;
    }
    if (process.exitCode() == kServiceNoDisplay) {
        *failure = ClipboardFailure::NoDisplay;
        return std::nullopt;
    }
    if (process.exitCode() != kServiceOk) {
        *failure = ClipboardFailure::Failed;
        *detail = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return std::nullopt;
    }
    *failure = ClipboardFailure::None;
    return QString::fromUtf8(process.readAllStandardOutput());
}

#ifdef Q_OS_UNIX

bool WriteClipboard(const QString &text, ClipboardFailure *failure, QString *detail) {
    // fork and exec by hand: the serving copy must outlive this process, in a
    // session of its own, which QProcess does not allow together with a pipe.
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
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
        *failure = ClipboardFailure::Failed;
        *detail = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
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
        if (n <= 0) break;
        done += n;
    }
    ::close(toChild[1]);
    char answer[3] = {};
    const ssize_t got = ::read(fromChild[0], answer, 3);
    ::close(fromChild[0]);
    if (got == 3 && std::memcmp(answer, "ok\n", 3) == 0) {
        *failure = ClipboardFailure::None;
        return true;  // the serving copy goes on alone
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    *failure = (WIFEXITED(status) && WEXITSTATUS(status) == kServiceNoDisplay) ? ClipboardFailure::NoDisplay
                                                                                : ClipboardFailure::Failed;
    return false;
}

#else

bool WriteClipboard(const QString &text, ClipboardFailure *failure, QString *detail) {
    // Elsewhere the system keeps the clipboard's data after its owner ends.
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kHoldSwitch)});
    process.write(text.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(kReadTimeoutMs) || process.exitCode() != kServiceOk) {
        *failure = process.exitCode() == kServiceNoDisplay ? ClipboardFailure::NoDisplay : ClipboardFailure::Failed;
        *detail = process.errorString();
        return false;
    }
    *failure = ClipboardFailure::None;
    return true;
}

#endif

}  // namespace tessaline::cli
