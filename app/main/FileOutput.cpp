#include "FileOutput.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace tessaline {

namespace {

// The descriptor a path names when it is one of the program's own streams.
// These are links into /proc whose targets may well be regular files (a shell
// redirection), which must be written through the open descriptor, not
// replaced and not truncated behind the shell's back.
std::optional<int> ownDescriptor(const QString &path) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (clean == u"/dev/stdout") return 1;
    if (clean == u"/dev/stderr") return 2;
    static const QRegularExpression fdPath(QStringLiteral("^(?:/dev/fd|/proc/self/fd)/(\\d{1,9})$"));
    const QRegularExpressionMatch m = fdPath.match(clean);
    if (m.hasMatch()) return m.captured(1).toInt();
    return std::nullopt;
}

// Opens an existing device, pipe or socket for writing without truncating or
// seeking it, which Qt's own open would do.
bool openInPlace(QFile &file, const QString &path, QString *error) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return false;
    }
    if (file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
#else
    file.setFileName(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) return true;
#endif
    *error = file.errorString();
    return false;
}

bool writeAll(QFileDevice &file, const QByteArray &bytes, QString *error) {
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *error) {
    QFile direct;
    if (const std::optional<int> fd = ownDescriptor(path)) {
        if (!direct.open(*fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            *error = direct.errorString();
            return false;
        }
        return writeAll(direct, bytes, error);
    }

    // QFileInfo follows symbolic links, so a link to a device is a device.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        return openInPlace(direct, path, error) && writeAll(direct, bytes, error);
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // commit() flushes the write buffer but does not look at the outcome: a
    // write that fails there (disk full, file size limit) would replace the
    // old file with the part that was written. Flushing first finds it.
    if (!writeAll(file, bytes, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace tessaline
