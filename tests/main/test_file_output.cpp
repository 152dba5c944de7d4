#include "FileOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <thread>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tessaline::WriteWholeFile;

namespace {

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

mode_t fileType(const QString &path) {
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void put(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class FileOutput : public ::testing::Test {
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); }
    QTemporaryDir m_dir;
};

TEST_F(FileOutput, RegularFilesAreReplacedWholeAndLinksFollowed) {
    QString error;
    ASSERT_TRUE(WriteWholeFile(path("new.txt"), "fresh", &error)) << error.toStdString();
    EXPECT_EQ(contents(path("new.txt")), "fresh");

    put(path("old.txt"), "a much longer old content");
    ASSERT_TRUE(WriteWholeFile(path("old.txt"), "short", &error));
    EXPECT_EQ(contents(path("old.txt")), "short");

    ASSERT_TRUE(QFile::link(path("old.txt"), path("link.txt")));
    ASSERT_TRUE(WriteWholeFile(path("link.txt"), "through the link", &error));
    EXPECT_EQ(fileType(path("link.txt")), S_IFLNK);
    EXPECT_EQ(contents(path("old.txt")), "through the link");

    // No temporary file is left behind.
    EXPECT_EQ(entries(), (QStringList{"link.txt", "new.txt", "old.txt"}));

    EXPECT_FALSE(WriteWholeFile(path("no-such-folder/out.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

// The reader is what a user's "-o pipe" feeds; the pipe must stay a pipe.
TEST_F(FileOutput, NamedPipeIsWrittenThroughAndStaysAPipe) {
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(encoded(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, path("pipe-link")));
    const QByteArray payload(100000, 'p');  // more than a pipe buffer holds

    for (const char *name : {"pipe", "pipe-link"}) {
        QByteArray received;
        std::thread reader([&] {
            const int fd = ::open(encoded(fifo).constData(), O_RDONLY);
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) received.append(buffer, n);
            ::close(fd);
        });
        QString error;
        const bool written = WriteWholeFile(path(name), payload, &error);
        reader.join();
        EXPECT_TRUE(written) << name << ": " << error.toStdString();
        EXPECT_EQ(received, payload) << name;
        EXPECT_EQ(fileType(fifo), S_IFIFO) << name;
    }
    EXPECT_EQ(fileType(path("pipe-link")), S_IFLNK);
}

// Private copies of the null and the full device; the system's own are never
// touched. Making device nodes needs root, so other users skip this.
TEST_F(FileOutput, DeviceNodesStayDevices) {
    if (::geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
    const QString null = path("null"), full = path("full");
    ASSERT_EQ(::mknod(encoded(null).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(::mknod(encoded(full).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);

    QString error;
    EXPECT_TRUE(WriteWholeFile(null, "plaintext that must vanish", &error)) << error.toStdString();
    EXPECT_EQ(fileType(null), S_IFCHR);

    // A device that refuses the data is a failure, not a success.
    EXPECT_FALSE(WriteWholeFile(full, "no room", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileType(full), S_IFCHR);
    EXPECT_EQ(entries(), (QStringList{"full", "null"}));
}

// /dev/fd/N is what a shell hands over for a redirection; the file behind it
// is appended to through the descriptor, neither replaced nor truncated.
TEST_F(FileOutput, OwnDescriptorIsWrittenInPlace) {
    const QString log = path("log.txt");
    put(log, "earlier lines\n");
    const int fd = ::open(encoded(log).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    struct stat before {};
    ::fstat(fd, &before);

    QString error;
    EXPECT_TRUE(WriteWholeFile(QStringLiteral("/dev/fd/%1").arg(fd), "appended\n", &error))
        << error.toStdString();
    ::close(fd);

    struct stat after {};
    ::stat(encoded(log).constData(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(contents(log), "earlier lines\nappended\n");
}

}  // namespace
