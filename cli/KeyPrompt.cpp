#include "KeyPrompt.h"

#include <QFile>

#include "Console.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace tessaline::cli {

namespace {

// Far beyond any key; a longer first line is not a key file.
constexpr qint64 kMaxKeyFileLine = 64 * 1024;

}  // namespace

std::optional<QString> ReadKeyFile(const QString &path, QString *error) {
    QFile file;
    const bool opened = path == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                     : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        *error = file.errorString();
        return std::nullopt;
    }
    // One line only: from standard input, whatever follows may be meant for
    // someone else. A UTF-16 line cannot be cut at a byte, so such a file is
    // read on to its end.
    QByteArray bytes = file.readLine(kMaxKeyFileLine);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) bytes += file.read(kMaxKeyFileLine);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return std::nullopt;
    }
    QString text = DecodeText(bytes);
    const qsizetype end = text.indexOf(u'\n');
    if (end >= 0) text.truncate(end);
    if (text.endsWith(u'\r')) text.chop(1);
    bytes.fill('\0');
    return text;
}

#ifdef Q_OS_UNIX

namespace {

int openTerminal() { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }

// An interrupt while echo is off must not leave the terminal silent.
int g_quietFd = -1;
termios g_savedAttrs{};

extern "C" void restoreTerminalAndRaise(int signal) {
    if (g_quietFd >= 0) ::tcsetattr(g_quietFd, TCSANOW, &g_savedAttrs);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void writeAll(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0) return;
        done += n;
    }
}

}  // namespace

bool TerminalAvailable() {
    const int fd = openTerminal();
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::optional<QString> AskOnTerminal(const QString &prompt) {
    const int fd = openTerminal();
    if (fd < 0) return std::nullopt;
    // Echo goes off before the prompt appears, so that nothing typed in
    // answer to it can be shown.
    termios saved{};
    const bool haveAttrs = ::tcgetattr(fd, &saved) == 0;
    if (haveAttrs) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        g_savedAttrs = saved;
        g_quietFd = fd;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(signal, restoreTerminalAndRaise);
        ::tcsetattr(fd, TCSANOW, &quiet);
    }
    writeAll(fd, prompt.toUtf8());
    QByteArray line;
    bool ended = false;
    char c;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0) {
            ended = line.isEmpty();
            break;
        }
        if (c == '\n') break;
        line.append(c);
    }
    if (haveAttrs) {
        ::tcsetattr(fd, TCSANOW, &saved);
        g_quietFd = -1;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(signal, SIG_DFL);
    }
    ::close(fd);
    if (line.endsWith('\r')) line.chop(1);
    const QString key = DecodeText(line);
    line.fill('\0');
    if (ended) return std::nullopt;
    return key;
}

void TellOnTerminal(const QString &text) {
    const int fd = openTerminal();
    if (fd < 0) return;
    writeAll(fd, text.toUtf8());
    ::close(fd);
}

#else

bool TerminalAvailable() { return false; }
std::optional<QString> AskOnTerminal(const QString &) { return std::nullopt; }
void TellOnTerminal(const QString &) {}

#endif

}  // namespace tessaline::cli
