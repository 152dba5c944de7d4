// The command line and the windows share one core: what either encrypts, the
// other decrypts, and the recorded messages come out of the command line byte
// for byte. Received files are saved only under safe names.
#include <gtest/gtest.h>

#include "tests/support/CoreStringComparisons.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/keys/KeyRules.h"
#include "core/message/MessageRoutines.h"
#include "core/message/OutgoingFiles.h"
#include "core/text/Unicode.h"
#include "desktop/qt/support/CoreStrings.h"
#include "tests/core/message/MessageVectorFile.h"
#include "tests/core/platform/OrdinaryUser.h"

using namespace tessaline;

namespace {

struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

class CliInterop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(m_pipeline.AllocateEngineStorage(), 1);
    }
    void TearDown() override {
        m_pipeline.ReleaseEngineStorage();
        // By its bytes: the folder's own removal skips names that are not
        // UTF-8, and would leave the folder behind in the system's temporary
        // folder after every run.
        std::error_code ignored;
        std::filesystem::remove_all(QFile::encodeName(m_dir.path()).toStdString(), ignored);
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    void write(const QString &name, const QByteArray &bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Its owner's alone, as a key file should be: the command warns about a
    // key file that others may read.
    void writeKey(const QString &name, const QByteArray &key) {
        write(name, key);
        ASSERT_TRUE(QFile::setPermissions(path(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    // asPerson: as an ordinary user (nobody, when the tests run as root).
    CliRun cli(const QStringList &args, const QByteArray &input = {}, const QString &display = {},
               bool asPerson = false) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral(".config")));
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
        if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir.path());
        const OrdinaryUser person = TheOrdinaryUser();
        p.setChildProcessModifier([asPerson, person] {
            ::setsid();
            if (asPerson && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(person.gid) != 0 || ::setuid(person.uid) != 0))
                ::_exit(126);
        });
        p.start(QStringLiteral(TSN_CLI_PATH), QStringList{QStringLiteral("--language"), QStringLiteral("en")} + args);
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

    // A message whose record carries attached files, which only other
    // programs write.
    QByteArray messageWithFiles(const QByteArray &key, const QList<QPair<QByteArray, QByteArray>> &files) {
        QByteArray record = "5\tfiles";
        for (const auto &[name, contents] : files) {
            record += name + '\t' + QByteArray::number(contents.size()) + '\t' + contents;
        }
        record += '\t';
        std::string cipher;
        const std::string engineKey = EngineKey(FromUtf8(key.toStdString()));
        EXPECT_GT(m_pipeline.RunEngine(record.toStdString(), cipher, engineKey, true), 0);
        const auto cob = m_pipeline.engineLibrary().exports().cob;
        std::vector<unsigned char> source(cipher.begin(), cipher.end());
        source.resize(source.size() + 5);
        std::vector<unsigned char> lines(cipher.size() * 2 + 64);
        const int32_t n = cob(source.data(), static_cast<uint32_t>(cipher.size()), lines.data(),
                              static_cast<uint32_t>(lines.size()));
        EXPECT_GT(n, 0);
        return QByteArray(reinterpret_cast<const char *>(lines.data()), n);
    }

    QTemporaryDir m_dir;
    MessageRoutines m_pipeline;
};

const QByteArray kKey = "correct horse battery staple";

TEST_F(CliInterop, WhatEitherSideEncryptsTheOtherDecrypts) {
    const QString text = QStringLiteral("Grüße aus Köln,\r\n\tzweite Zeile mit TAB.\r\nEnde");
    write(QStringLiteral("key.txt"), kKey + '\n');

    const CliRun encrypted = cli({QStringLiteral("encrypt"), QStringLiteral("--key-file"), QStringLiteral("key.txt")},
                              text.toUtf8());
    ASSERT_EQ(encrypted.status, 0) << encrypted.err.toStdString();
    const std::u16string key = FromUtf8(kKey.toStdString());
    const DecryptOutcome viaCore = m_pipeline.DecryptMessage(FromUtf8(encrypted.out.toStdString()), key);
    ASSERT_TRUE(viaCore.succeeded);
    EXPECT_EQ(viaCore.text, text);

    const EncryptOutcome fromCore = m_pipeline.EncryptMessage(CoreView(text), key);
    ASSERT_TRUE(fromCore.succeeded);
    EXPECT_EQ(fromCore.messageText, encrypted.out);
    const CliRun decrypted = cli({QStringLiteral("decrypt"), QStringLiteral("--key-file"), QStringLiteral("key.txt")},
                              QByteArray::fromStdString("Mail text above.\r\n\r\n" + fromCore.messageText + "\r\nBye\r\n"));
    ASSERT_EQ(decrypted.status, 0) << decrypted.err.toStdString();
    // The record's CR LF as the text file of this system, its last line ended.
    EXPECT_EQ(QString::fromUtf8(decrypted.out), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + u'\n');
}

TEST_F(CliInterop, RecordedMessagesDecryptAndReEncryptByteForByte) {
    const auto vectors = vectors::ReadAllVectors();
    ASSERT_FALSE(vectors.empty());
    for (const vectors::MessageVector &v : vectors) {
        SCOPED_TRACE(v.name);
        writeKey(QStringLiteral("key.txt"), QByteArray::fromStdString(ToUtf8(v.key)) + '\n');
        const CliRun decrypted = cli({QStringLiteral("decrypt"), QStringLiteral("--keep-line-ends"),
                                      QStringLiteral("--key-file"), QStringLiteral("key.txt")},
                                     QByteArray::fromStdString(v.message));
        ASSERT_EQ(decrypted.status, 0) << decrypted.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(decrypted.out), v.decrypted);

        const CliRun encrypted =
            cli({QStringLiteral("encrypt"), QStringLiteral("--key-file"), QStringLiteral("key.txt")},
                QByteArray::fromStdString(ToUtf8(v.text)));
        ASSERT_EQ(encrypted.status, 0) << encrypted.err.toStdString();
        EXPECT_EQ(encrypted.out, v.message);
        EXPECT_EQ(encrypted.err.contains("warning"), v.unmappable > 0);
    }
}

// -o onto something that is not a regular file writes through it: a named
// pipe with a reader, and (as root) a private copy of the null device. Both
// stay what they were; nothing is renamed over them.
TEST_F(CliInterop, OutputOntoPipesAndDevicesLeavesThemInPlace) {
    write(QStringLiteral("key.txt"), kKey + '\n');
    const CliRun encrypted =
        cli({QStringLiteral("encrypt"), QStringLiteral("--key-file"), QStringLiteral("key.txt")}, "to the pipe");
    ASSERT_EQ(encrypted.status, 0);
    write(QStringLiteral("message.txt"), encrypted.out);
    const QStringList decrypt{QStringLiteral("decrypt"), QStringLiteral("--key-file"), QStringLiteral("key.txt"),
                              QStringLiteral("message.txt"), QStringLiteral("-o")};
    const auto typeOf = [](const QString &p) {
        struct stat st {};
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    };

    const QString fifo = path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly)) received = f.readAll();
    });
    const CliRun toPipe = cli(decrypt + QStringList{fifo});
    reader.join();
    EXPECT_EQ(toPipe.status, 0) << toPipe.err.toStdString();
    EXPECT_EQ(received, "to the pipe\n");
    EXPECT_EQ(typeOf(fifo), S_IFIFO);

    if (::geteuid() == 0) {
        const QString null = path(QStringLiteral("null"));
        ASSERT_EQ(::mknod(QFile::encodeName(null).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        const CliRun toDevice = cli(decrypt + QStringList{null});
        EXPECT_EQ(toDevice.status, 0) << toDevice.err.toStdString();
        EXPECT_EQ(typeOf(null), S_IFCHR);
    }
}

TEST_F(CliInterop, AttachedFilesAreListedAndSavedUnderSafeNames) {
    write(QStringLiteral("key.txt"), kKey + '\n');
    const QByteArray message = messageWithFiles(kKey, {
        {"../../escape.txt", "one"},
        {"dir/sub\\..\\\x01name.bin", QByteArray("\x00\x01\x02", 3)},
        {"..", "dots"},
    });
    write(QStringLiteral("mail.txt"), message);
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("out")));
    write(QStringLiteral("out/escape.txt"), "already here");

    const CliRun listed = cli({QStringLiteral("decrypt"), QStringLiteral("--key-file"), QStringLiteral("key.txt"),
                            QStringLiteral("mail.txt")});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out, "files\n");
    EXPECT_TRUE(listed.err.contains("Attached file: ../../escape.txt (3 bytes)")) << listed.err.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("escape.txt"))));

    const CliRun saved = cli({QStringLiteral("decrypt"), QStringLiteral("--key-file"), QStringLiteral("key.txt"),
                           QStringLiteral("--save-attachments"), QStringLiteral("out"), QStringLiteral("mail.txt")});
    ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
    const QStringList names = QDir(path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("attachment-3"), QStringLiteral("escape-1.txt"),
                                  QStringLiteral("escape.txt"), QStringLiteral("name.bin")}));
    QFile existing(path(QStringLiteral("out/escape.txt")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "already here");
    QFile binary(path(QStringLiteral("out/name.bin")));
    ASSERT_TRUE(binary.open(QIODevice::ReadOnly));
    EXPECT_EQ(binary.readAll(), QByteArray("\x00\x01\x02", 3));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("escape.txt"))));
}

// A received name is the sender's choice: its control characters reach the
// terminal as escapes, in the list and where the saved file is named, so that
// a name can neither set the terminal's title nor forge a line of its own;
// the file itself is saved under the safe name as ever.
TEST_F(CliInterop, ReceivedNamesCannotDriveTheTerminal) {
    write(QStringLiteral("key.txt"), kKey + '\n');
    write(QStringLiteral("mail.txt"),
          messageWithFiles(kKey, {{"\x1b]0;owned\x07title.txt", "t"},
                                  {QByteArray("a\rtessaline-cli: error: forged\nb") + '\0' + "\x9d.txt", "f"}}));
    const CliRun run = cli({QStringLiteral("decrypt"), QStringLiteral("--key-file"), QStringLiteral("key.txt"),
                            QStringLiteral("--save-attachments"), QStringLiteral("out"), QStringLiteral("mail.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Attached file: \\x1b]0;owned\\x07title.txt (1 byte")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Attached file: a\\x0dtessaline-cli: error: forged\\x0ab\\x00\\x9d.txt (1 byte"))
        << run.err.toStdString();
    for (const QByteArray &line : run.err.split('\n')) {
        if (line.isEmpty()) continue;
        EXPECT_TRUE(line.startsWith("tessaline-cli: ")) << line.toStdString();
        EXPECT_FALSE(std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            << line.toStdString();
    }
    EXPECT_EQ(QDir(path(QStringLiteral("out"))).count(), 2u + 2u);  // with "." and ".."
}

// Names longer than the file system takes are cut to fit, with room for the
// number that a second file of the same name gets; the search for a free name
// ends. Windows-1252 in the record: E9 "é", 80 "€", E4 "ä".
TEST_F(CliInterop, AttachedFilesWithLongNamesAreSavedUnderCutNames) {
    write(QStringLiteral("key.txt"), kKey + '\n');
    write(QStringLiteral("three.txt"), messageWithFiles(kKey, {{QByteArray(128, '\xe9'), "e"},
                                                              {QByteArray(200, '\x80'), "euro"},
                                                              {QByteArray(250, '\xe4'), "a"}}));
    write(QStringLiteral("one.txt"), messageWithFiles(kKey, {{QByteArray(127, '\xe9'), "e127"}}));
    const QStringList save{QStringLiteral("decrypt"), QStringLiteral("--key-file"), QStringLiteral("key.txt"),
                           QStringLiteral("--save-attachments"), QStringLiteral("out")};
    const CliRun three = cli(save + QStringList{QStringLiteral("three.txt")});
    ASSERT_EQ(three.status, 0) << three.err.toStdString();
    const CliRun one = cli(save + QStringList{QStringLiteral("one.txt")});
    ASSERT_EQ(one.status, 0) << one.err.toStdString();

    const QString e(125, QChar(0xE9));
    const QStringList expected{QString(125, QChar(0xE4)), e, e + QStringLiteral("-1"), QString(83, QChar(0x20AC))};
    EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::Files, QDir::Name), expected);
    QFile last(path(QStringLiteral("out/") + e + QStringLiteral("-1")));
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    EXPECT_EQ(last.readAll(), "e127");
}

// What the person may not write stays as it was, and the system's reason is
// given: a read-only file named by -o (which the folder would let a new file
// replace), a folder for the attached files that may not be searched, and
// (as root, with a second user) a link planted in a shared folder.
// Run as an ordinary user (nobody, when the tests run as root).
TEST_F(CliInterop, WhatThePersonMayNotWriteIsRefusedWithTheSystemsReason) {
    const OrdinaryUser person = TheOrdinaryUser();
    write(QStringLiteral("key.txt"), kKey + '\n');
    write(QStringLiteral("mail.txt"), messageWithFiles(kKey, {{"report.txt", "one"}}));
    write(QStringLiteral("out.txt"), "kept");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("locked")));
    for (const QString &name : {QString(), QStringLiteral("out.txt"), QStringLiteral("locked")}) {
        ASSERT_EQ(::chown(QFile::encodeName(path(name)).constData(), person.uid, person.gid), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("out.txt"))).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("locked"))).constData(), 0600), 0);
    const QStringList decrypt{QStringLiteral("decrypt"), QStringLiteral("--key-file"), QStringLiteral("key.txt"),
                              QStringLiteral("mail.txt")};

    const CliRun output = cli(decrypt + QStringList{QStringLiteral("-o"), QStringLiteral("out.txt")}, {}, {}, true);
    EXPECT_EQ(output.status, 1);
    EXPECT_TRUE(output.err.contains("error: Cannot write out.txt: Permission denied")) << output.err.toStdString();
    QFile kept(path(QStringLiteral("out.txt")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");

    const CliRun files = cli(decrypt + QStringList{QStringLiteral("--save-attachments"), QStringLiteral("locked")},
                             {}, {}, true);
    EXPECT_EQ(files.status, 1);
    EXPECT_TRUE(files.err.contains("error: Cannot write locked/report.txt: Permission denied"))
        << files.err.toStdString();
    EXPECT_TRUE(files.out.isEmpty());
    EXPECT_EQ(QDir(path(QStringLiteral("locked"))).entryList(QDir::Files | QDir::Hidden).size(), 0);

    // A link that another user planted in a folder all may write to, with the
    // sticky bit, leads to a file the person may write; it is not followed.
    if (::geteuid() != 0) return;
    constexpr uid_t kPlanter = 4321;
    write(QStringLiteral("mine.txt"), "mine");
    ASSERT_EQ(::chown(QFile::encodeName(path(QStringLiteral("mine.txt"))).constData(), person.uid, person.gid), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("shared")));
    const QByteArray shared = QFile::encodeName(path(QStringLiteral("shared")));
    ASSERT_EQ(::chmod(shared.constData(), 01777), 0);
    const QByteArray link = shared + "/x";
    ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("mine.txt"))).constData(), link.constData()), 0);
    ASSERT_EQ(::lchown(link.constData(), kPlanter, kPlanter), 0);
    const CliRun planted = cli(decrypt + QStringList{QStringLiteral("-o"), QStringLiteral("shared/x")}, {}, {}, true);
    EXPECT_EQ(planted.status, 1);
    EXPECT_TRUE(planted.err.contains("error: Cannot write shared/x: Permission denied")) << planted.err.toStdString();
    QFile mine(path(QStringLiteral("mine.txt")));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
}

// Names that are not UTF-8 (here Latin-1, "ä" as the byte E4) reach the
// system as the bytes they were given: the key file, the input, -o and the
// folder for attached files. Only their display changes, with "\xe4" for the
// byte. The shell makes the names, as a person's would.
TEST_F(CliInterop, NamesThatAreNotUtf8AreKeptAsTheirBytes) {
    const std::filesystem::path dir(QFile::encodeName(m_dir.path()).toStdString());
    std::ofstream(dir / "k\xe4y", std::ios::binary) << kKey.toStdString() << '\n';
    const QByteArray mail = messageWithFiles(kKey, {{"report.txt", "one"}});
    std::ofstream(dir / "m\xe4il.txt", std::ios::binary) << mail.toStdString();

    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral(".config")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("exec \"$0\" --language en decrypt -k \"$(printf 'k\\344y')\" -o \"$(printf 'out\\344.txt')\" "
                            "--save-attachments \"$(printf 'd\\344')\" \"$(printf 'm\\344il.txt')\""),
             QStringLiteral(TSN_CLI_PATH)});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    std::ifstream out(dir / "out\xe4.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>()), "files\n");
    std::ifstream saved(dir / "d\xe4" / "report.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()), "one");
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"d\xe4", "k\xe4y", "m\xe4il.txt", "out\xe4.txt"}));
    EXPECT_TRUE(err.contains("Saved as d\\xe4/report.txt\n")) << err.toStdString();

    // A name that does not exist is named as typed.
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --language en decrypt -k \"$(printf 'n\\344')\" \"$(printf 'm\\344il.txt')\""),
             QStringLiteral(TSN_CLI_PATH)});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    const QByteArray missing = p.readAllStandardError();
    EXPECT_TRUE(missing.contains("n\\xe4")) << missing.toStdString();
}

// --help and the man page document the same options, in both directions, so
// that neither falls behind when an option is added.
TEST_F(CliInterop, HelpAndManPageNameTheSameOptions) {
    const auto optionsIn = [](const QString &text) {
        static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[A-Za-z][\\w-]*"));
        QSet<QString> found;
        for (const QRegularExpressionMatch &m : option.globalMatch(text)) found.insert(m.captured());
        return found;
    };
    const CliRun help = cli({QStringLiteral("--help")});
    ASSERT_EQ(help.status, 0);
    QFile man(QStringLiteral(TSN_MAN_PAGE));
    ASSERT_TRUE(man.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(man.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    const QSet<QString> inHelp = optionsIn(QString::fromUtf8(help.out));
    EXPECT_TRUE(inHelp.contains(QStringLiteral("--key-file")));
    EXPECT_EQ(inHelp, optionsIn(page));

    // Both state the limit on attached files that is enforced, whatever the
    // digit grouping.
    const auto ungrouped = [](QString text) { return text.remove(u',').remove(u'.'); };
    const QString limit = QString::number(tessaline::kMaxAttachedTotal / 1024) + QStringLiteral(" KB");
    EXPECT_TRUE(ungrouped(QString::fromUtf8(help.out)).contains(limit)) << limit.toStdString();
    EXPECT_TRUE(ungrouped(page).contains(limit)) << limit.toStdString();
}

// With a real X server: encrypt puts the message on the clipboard and keeps
// serving it after it has returned; decrypt reads it from there.
TEST_F(CliInterop, ClipboardCarriesTheMessageOnARealDisplay) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    QProcess server;
    server.setChildProcessModifier([] { ::setsid(); });
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("640x480x24")});
    ASSERT_TRUE(server.waitForStarted());
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(10000)) number += server.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n')) << "Xvfb did not report its display";
    const QString display = u':' + QString::fromLatin1(number.trimmed());

    write(QStringLiteral("key.txt"), kKey + '\n');
    write(QStringLiteral("letter.txt"), "Across the clipboard.");
    const CliRun put = cli({QStringLiteral("encrypt"), QStringLiteral("--clipboard"), QStringLiteral("--key-file"),
                            QStringLiteral("key.txt"), QStringLiteral("letter.txt")},
                           {}, display);
    EXPECT_EQ(put.status, 0) << put.err.toStdString();
    EXPECT_TRUE(put.out.isEmpty());
    EXPECT_TRUE(put.err.contains("has been copied to the clipboard.")) << put.err.toStdString();

    const CliRun got = cli({QStringLiteral("decrypt"), QStringLiteral("--clipboard"), QStringLiteral("--key-file"),
                            QStringLiteral("key.txt")},
                           {}, display);
    EXPECT_EQ(got.status, 0) << got.err.toStdString();
    EXPECT_EQ(got.out, "Across the clipboard.\n");

    // Ending the server also ends the copy that serves the clipboard.
    server.terminate();
    server.waitForFinished(10000);
}

}  // namespace
