// Runs every scenario under scenarios/ against the built tessaline-cli.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "tests/cli/Scenario.h"
#include "core/text/Windows1252.h"
#include "desktop/qt/support/CoreStrings.h"

namespace {

// Outcome of one run. status is the exit code, -1 for an abnormal end and -2 when the run was
// killed for taking too long; terminal holds what a pseudo-terminal run printed on the terminal,
// and stays empty for plain runs.
struct RunResult {
    int status = -1;
    QByteArray out;
    QByteArray err;
    QByteArray terminal;
};

// The program under test: the tessaline-cli of this build, or the one that
// TSN_CLI_EXE names (the Windows build's), started through TSN_CLI_RUNNER
// when that is set (Wine).
struct Program {
    // Resolved path of the wrapper named by TSN_CLI_RUNNER, or its name as given; empty when no
    // runner is used.
    QString runner;
    QString exe;
    // True when exe ends in ".exe" in any case; it picks the line end the scenarios expect and
    // drives the skip-on step.
    bool windows = false;

    // With a runner set, the runner is started and exe becomes its first argument, which
    // arguments() prepends.
    QString command() const { return runner.isEmpty() ? exe : runner; }
    QStringList arguments(const QStringList &args) const { return runner.isEmpty() ? args : QStringList{exe} + args; }
};

// Built once, on first call, from the environment, so every test in the process sees the same
// program.
const Program &program() {
    static const Program p = [] {
        Program found;
        // TSN_CLI_PATH is the build's default, used when TSN_CLI_EXE is unset.
        found.exe = qEnvironmentVariable("TSN_CLI_EXE", QStringLiteral(TSN_CLI_PATH));
        const QString runner = qEnvironmentVariable("TSN_CLI_RUNNER");
        if (!runner.isEmpty()) {
            // Resolved through PATH because runOnTerminal starts the command with execve, which
            // does no PATH search.
            const QString path = QStandardPaths::findExecutable(runner);
            found.runner = path.isEmpty() ? runner : path;
        }
        found.windows = found.exe.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive);
        return found;
    }();
    return p;
}

// What the program under test ends a line of a text file with.
QString lineEnd() { return program().windows ? QStringLiteral("\r\n") : QStringLiteral("\n"); }

// An unreadable or missing file yields an empty array, so callers cannot tell it from an empty
// file.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A run without a terminal: a session of its own, so that the program cannot
// reach the terminal the tests were started from.
RunResult runPlain(const QString &dir, const QStringList &args, const QByteArray &input,
                   const QProcessEnvironment &env) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessEnvironment(env);
    // setsid runs in the child before exec, leaving it with no controlling terminal.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(program().command(), program().arguments(args));
    // The whole input is queued and the write channel closed at once, so the program sees end of
    // input after it.
    p.write(input);
    p.closeWriteChannel();
    RunResult r;
    // Twenty seconds at most; a run that takes longer is killed and reported with status -2.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        r.status = -2;
    } else {
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A run whose controlling terminal is a pseudo-terminal on which typed is
// entered; standard input is empty, output and errors go to files.
RunResult runOnTerminal(const QString &dir, const QStringList &args, const QByteArray &typed,
                        const QProcessEnvironment &env) {
    // Output goes to files in the working directory instead of pipes; both are read back and
    // removed after the run.
    const QString outPath = dir + QStringLiteral("/.tty-stdout");
    const QString errPath = dir + QStringLiteral("/.tty-stderr");
    // The argument and environment bytes are all built before the fork, so the child only takes
    // pointers into them.
    QList<QByteArray> argBytes{QFile::encodeName(program().command())};
    for (const QString &a : program().arguments(args)) argBytes << a.toUtf8();
    QList<QByteArray> envBytes;
    for (const QString &e : env.toStringList()) envBytes << e.toUtf8();

    int master = -1;
    // forkpty gives the child the pseudo-terminal's slave side as its standard streams and
    // controlling terminal, and the parent the master side.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        // Exit codes 126 and 127 come back as the run's status when the chdir or the exec fails.
        if (::chdir(QFile::encodeName(dir).constData()) != 0) ::_exit(126);
        // Keep the terminal open on another descriptor: with no descriptor
        // left on it, the terminal would hang up before the program opens it.
        [[maybe_unused]] const int keep = ::dup(0);
        // Standard input becomes /dev/null and output and errors the two files, so text typed on
        // the terminal reaches the program only when it opens the terminal itself.
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(QFile::encodeName(outPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(QFile::encodeName(errPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // argv[0] is the command itself, which execve also uses as the path to run.
        std::vector<char *> argv, envp;
        for (QByteArray &a : argBytes) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (QByteArray &e : envBytes) envp.push_back(e.data());
        envp.push_back(nullptr);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    RunResult r;
    if (pid < 0) {
        // The run is reported with status -1 and the reason in err, with no process started.
        r.err = QByteArray("forkpty failed: ") + std::strerror(errno);
        return r;
    }
    // Type each line once the program is waiting for it.
    const QList<QByteArray> lines = typed.split('\n');
    qsizetype next = 0;
    int status = 0;
    // Each round waits up to 100 ms for terminal output, so 200 rounds give the run about twenty
    // seconds.
    for (int waited = 0; waited < 200; ++waited) {
        pollfd pfd{master, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, 100);
        // Ready without readable data, as after a hang-up: a short sleep keeps the loop from
        // spinning.
        if (ready > 0 && !(pfd.revents & POLLIN)) ::usleep(10000);
        if (ready > 0 && (pfd.revents & POLLIN)) {
            char buf[4096];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) {
                r.terminal.append(buf, n);
                // A line is typed only when the text so far ends with ": ", taken as a prompt;
                // each read types at most one line, in order.
                if (r.terminal.endsWith(": ") && next < lines.size()) {
                    const QByteArray line = lines[next++] + '\n';
                    if (::write(master, line.constData(), static_cast<size_t>(line.size())) < 0) break;
                }
            }
        }
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
    }
    if (r.status == -1 && !WIFEXITED(status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        r.status = -2;
    }
    ::close(master);
    // Reading before removing keeps the two capture files out of later exists, missing or cmp
    // checks on the work directory.
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    QFile::remove(outPath);
    QFile::remove(errPath);
    return r;
}

// A named pipe that gives text over and over to whoever opens it for
// reading, until that reader closes it; or, when nobody opened it, until it
// is stopped.
class EndlessPipe {
public:
    // The path is kept in the file system's encoding for the raw calls.
    EndlessPipe(const QString &path, const QByteArray &text) : m_path(QFile::encodeName(path)), m_text(text) {}
    // The writer thread is joined before the pipe is unlinked.
    ~EndlessPipe() {
        finish();
        ::unlink(m_path.constData());
    }
    EndlessPipe(const EndlessPipe &) = delete;
    EndlessPipe &operator=(const EndlessPipe &) = delete;

    // Fails when anything already exists at the path.
    bool make() const { return ::mkfifo(m_path.constData(), 0600) == 0; }

    void start() {
        // The thread reads m_path, m_text and m_stop through this, so the object must outlive it;
        // finish joins it.
        m_writer = std::thread([this] {
            // The reader's close must end the writes with EPIPE, not the
            // test with a signal; blocked in this thread alone, so that the
            // programs under test start with the signal as usual.
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            ::pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            int fd = -1;
            // Opened without blocking, so that a run that never opens the
            // pipe does not keep the writer waiting for ever.
            while (fd < 0 && !m_stop) {
                // A FIFO opened for writing without blocking fails while no reader has it open, so
                // the open is retried every millisecond until a reader appears or m_stop is set.
                fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) ::usleep(1000);
            }
            if (fd < 0) return;
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            // About 64 KiB per write: a 10-byte text is repeated 6553 times, giving 65530 bytes.
            // An empty text gives an empty chunk, whose first write returns 0 and ends the loop.
            const QByteArray chunk = m_text.repeated(qMax<qsizetype>(1, 65536 / qMax<qsizetype>(1, m_text.size())));
            // Writes stop once the reader closes and write fails with EPIPE.
            while (::write(fd, chunk.constData(), static_cast<size_t>(chunk.size())) > 0) {
            }
            ::close(fd);
        });
    }

    // Stops a writer still waiting to open the pipe; one already writing ends only when its reader
    // closes.
    void finish() {
        m_stop = true;
        if (m_writer.joinable()) m_writer.join();
    }

private:
    QByteArray m_path;
    QByteArray m_text;
    // Atomic because finish sets it on the test's thread while the writer reads it.
    std::atomic<bool> m_stop = false;
    std::thread m_writer;
};

// A scenario's files are private, as a key file should be: the command warns
// about a key file that others may read.
bool writePrivate(const QString &path, const QByteArray &bytes) {
    // True only when the file opened, every byte was written and the mode became owner read and
    // write.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() &&
           f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Carriage returns are shown as the two characters \r, so failure messages make line-end
// differences visible: "a\r\n" shows as a\r followed by a newline.
std::string show(const QByteArray &b) {
    QString s = QString::fromUtf8(b);
    s.replace(u'\r', QStringLiteral("\\r"));
    return s.toStdString();
}

}  // namespace

// Lets Google Test print QString parameters in its messages.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

class ScenarioTest : public ::testing::TestWithParam<QString> {};

TEST_P(ScenarioTest, Runs) {
    const QString path = QStringLiteral(TSN_SCENARIO_DIR) + u'/' + GetParam();
    Scenario scenario;
    QString error;
    // The parse receives the program's line end; on failure the test stops with the parser's error
    // text.
    ASSERT_TRUE(ParseScenario(GetParam(), readFile(path), lineEnd(), &scenario, &error)) << error.toStdString();

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString dir = work.path();
    // Each file the scenario lists is written, private, under the temporary directory, with its
    // parent directories created first.
    for (auto it = scenario.files.cbegin(); it != scenario.files.cend(); ++it) {
        const QString file = dir + u'/' + it.key();
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_TRUE(writePrivate(file, it.value()));
    }

    // No display, no saved settings of the user, no terminal unless asked for.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Dropping the locale variables and forcing LC_ALL keeps the program's messages and encoding
    // the same whatever the user's settings.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE"}) {
        env.remove(QString::fromLatin1(name));
    }
    // HOME and XDG_CONFIG_HOME point inside the work directory, so settings are neither read from
    // nor written to the user's.
    env.insert(QStringLiteral("HOME"), dir + QStringLiteral("/.home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/.config"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));

    // Steps run in order and share this state: last is what later checks test, and a tty step,
    // like any pipes made by endless, applies to the next run only.
    RunResult last;
    QByteArray typed;
    bool onTerminal = false;
    std::vector<std::unique_ptr<EndlessPipe>> pipes;
    for (const ScenarioStep &step : scenario.steps) {
        const std::string where = GetParam().toStdString() + ":" + std::to_string(step.line);
        const QString arg = step.args.value(0);
        const QByteArray argBytes = arg.toUtf8();
        if (step.command == u"run") {
            QStringList args;
            QByteArray input;
            QString saveTo;
            for (const QString &a : step.args) {
                if (a.startsWith(u'<')) input = readFile(dir + u'/' + a.mid(1));
                else if (a.startsWith(u'>')) saveTo = a.mid(1);
                else args << a;
            }
            // Writers start just before the run and the pipes are destroyed right after it, which
            // joins their threads and unlinks the FIFOs.
            for (const auto &pipe : pipes) pipe->start();
            last = onTerminal ? runOnTerminal(dir, args, typed, env) : runPlain(dir, args, input, env);
            onTerminal = false;
            pipes.clear();
            if (!saveTo.isEmpty()) {
                QFile f(dir + u'/' + saveTo);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << where;
                f.write(last.out);
            }
        } else if (step.command == u"skip-on") {
            // Skips when the program's platform matches: "skip-on windows" skips for an .exe
            // program, and any other first argument skips for a native one; the second argument is
            // the reason.
            if ((arg == u"windows") == program().windows) GTEST_SKIP() << step.args.value(1).toStdString();
        } else if (step.command == u"tty") {
            typed = argBytes;
            onTerminal = true;
        } else if (step.command == u"status") {
            // Compared as an integer, so a status of -2 in a scenario expects a timed-out run.
            EXPECT_EQ(last.status, arg.toInt()) << where << "\nstderr: " << show(last.err);
        } else if (step.command == u"stdout") {
            EXPECT_EQ(show(last.out), show(argBytes)) << where;
        } else if (step.command == u"stderr") {
            EXPECT_EQ(show(last.err), show(argBytes)) << where;
        } else if (step.command == u"stdout-file") {
            EXPECT_EQ(show(last.out), show(readFile(dir + u'/' + arg))) << where;
        } else if (step.command == u"stdout-has") {
            EXPECT_TRUE(last.out.contains(argBytes)) << where << "\nstdout: " << show(last.out);
        } else if (step.command == u"stderr-has") {
            EXPECT_TRUE(last.err.contains(argBytes)) << where << "\nstderr: " << show(last.err);
        } else if (step.command == u"stderr-lacks") {
            EXPECT_FALSE(last.err.contains(argBytes)) << where << "\nstderr: " << show(last.err);
        } else if (step.command == u"stdout-empty") {
            EXPECT_TRUE(last.out.isEmpty()) << where << "\nstdout: " << show(last.out);
        } else if (step.command == u"stderr-empty") {
            EXPECT_TRUE(last.err.isEmpty()) << where << "\nstderr: " << show(last.err);
        } else if (step.command == u"tty-has") {
            EXPECT_TRUE(last.terminal.contains(argBytes)) << where << "\ntty: " << show(last.terminal);
        } else if (step.command == u"tty-lacks") {
            EXPECT_FALSE(last.terminal.contains(argBytes)) << where << "\ntty: " << show(last.terminal);
        } else if (step.command == u"cmp") {
            EXPECT_EQ(show(readFile(dir + u'/' + arg)), show(readFile(dir + u'/' + step.args.value(1)))) << where;
        } else if (step.command == u"exists") {
            EXPECT_TRUE(QFileInfo::exists(dir + u'/' + arg)) << where << " " << arg.toStdString();
        } else if (step.command == u"missing") {
            EXPECT_FALSE(QFileInfo::exists(dir + u'/' + arg)) << where << " " << arg.toStdString();
        } else if (step.command == u"env") {
            const qsizetype eq = arg.indexOf(u'=');
            env.insert(arg.left(eq), arg.mid(eq + 1));
        } else if (step.command == u"unset") {
            env.remove(arg);
        } else if (step.command == u"mkdir") {
            ASSERT_TRUE(QDir().mkpath(dir + u'/' + arg)) << where;
        } else if (step.command == u"chomp") {
            // Removes one trailing newline byte only: "a\r\n" becomes "a\r".
            QFile f(dir + u'/' + arg);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << where;
            QByteArray content = f.readAll();
            if (content.endsWith('\n')) content.chop(1);
            f.resize(0);
            f.write(content);
        } else if (step.command == u"native") {
            const QString file = dir + u'/' + arg;
            QString text = QString::fromUtf8(readFile(file));
            // CRLF pairs are replaced before lone CRs, or each pair would turn into two line ends;
            // the text is then written with the program's line end.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            ASSERT_TRUE(writePrivate(file, text.replace(u'\n', lineEnd()).toUtf8())) << where;
        } else if (step.command == u"write") {
            ASSERT_TRUE(writePrivate(dir + u'/' + arg, step.args.value(1).toUtf8())) << where;
        } else if (step.command == u"join") {
            QByteArray joined;
            // The target is the concatenation of the files named by the remaining arguments, in
            // order.
            for (qsizetype k = 1; k < step.args.size(); ++k) joined += readFile(dir + u'/' + step.args[k]);
            ASSERT_TRUE(writePrivate(dir + u'/' + arg, joined)) << where;
        } else if (step.command == u"repeat") {
            // The text is repeated count times: "repeat f 3 ab" writes "ababab".
            ASSERT_TRUE(writePrivate(dir + u'/' + arg, step.args.value(2).toUtf8().repeated(step.args.value(1).toInt())))
                << where;
        } else if (step.command == u"chmod") {
            // The mode is read as octal, so "644" gives 0644.
            ASSERT_EQ(::chmod(QFile::encodeName(dir + u'/' + arg).constData(),
                              static_cast<mode_t>(step.args.value(1).toUInt(nullptr, 8))),
                      0)
                << where;
        } else if (step.command == u"endless") {
            pipes.push_back(std::make_unique<EndlessPipe>(dir + u'/' + arg, step.args.value(1).toUtf8()));
            // Only the FIFO is made here; its writer starts with the next run.
            ASSERT_TRUE(pipes.back()->make()) << where << ": " << std::strerror(errno);
        } else if (step.command == u"sized") {
            QFile f(dir + u'/' + arg);
            // Enlarging through resize fills the file with zero bytes up to the given size.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(step.args.value(1).toLongLong())) << where;
        } else if (step.command == u"encode") {
            const QString text = QString::fromUtf8(readFile(dir + u'/' + arg));
            const QString encoding = step.args.value(1);
            QByteArray bytes;
            // The file is re-encoded in place from its UTF-8 text; the UTF-16 forms begin with a
            // byte order mark.
            if (encoding == u"windows-1252") {
                bytes = tessaline::ToQByteArray(tessaline::ToWindows1252(tessaline::CoreView(text)));
            } else if (encoding == u"utf-16le" || encoding == u"utf-16be") {
                QStringEncoder encoder(encoding == u"utf-16le" ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                                       QStringEncoder::Flag::WriteBom);
                bytes = encoder.encode(text);
            } else {
                FAIL() << where << ": unknown encoding " << encoding.toStdString();
            }
            QFile f(dir + u'/' + arg);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << where;
            f.write(bytes);
        } else if (step.command == u"lines") {
            const QByteArray content = readFile(dir + u'/' + arg);
            // Counts newline bytes, so a last line without one is not counted.
            EXPECT_EQ(content.count('\n'), step.args.value(1).toInt()) << where;
        } else {
            FAIL() << where << ": unknown command " << step.command.toStdString();
        }
    }
}

// Every *.txt file in the scenario directory, sorted by name, becomes one test case.
std::vector<QString> scenarioFiles() {
    std::vector<QString> names;
    const QDir dir(QStringLiteral(TSN_SCENARIO_DIR));
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        names.push_back(name);
    }
    return names;
}

// Test names drop the four-character ".txt" suffix and turn dashes into underscores:
// "key-file.txt" runs as key_file.
INSTANTIATE_TEST_SUITE_P(Cli, ScenarioTest, ::testing::ValuesIn(scenarioFiles()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             QString n = info.param;
                             n.chop(4);
                             n.replace(u'-', u'_');
                             return n.toStdString();
                         });

}  // namespace
