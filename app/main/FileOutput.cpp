#include "FileOutput.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include "PosixFileWriter.h"
#else
#include <QSaveFile>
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

#ifdef Q_OS_UNIX

// The file a path finally names: a link is replaced by what it points to, so
// that the link stays a link, also when its target does not exist yet.
QString linkTarget(const QFileInfo &info) {
    if (!info.isSymLink()) return info.filePath();
    return info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
}

#else

bool fail(FileWriteFailure *failure, const QFileDevice &file) {
    failure->reason = file.errorString();
    failure->leftIncomplete = false;
    return false;
}

bool writeAll(QFileDevice &file, const QByteArray &bytes, FileWriteFailure *failure) {
    if (file.write(bytes) != bytes.size() || !file.flush()) return fail(failure, file);
    return true;
}

#endif

}  // namespace

bool WriteWholeFile(const QString &path, const QByteArray &bytes, FileWriteFailure *failure) {
    *failure = {};
    const std::optional<int> fd = ownDescriptor(path);
    // QFileInfo follows symbolic links, so a link to a device is a device.
    const QFileInfo target(path);
    const bool special = target.exists() && !target.isFile() && !target.isDir();
#ifdef Q_OS_UNIX
    if (fd) return posix::WriteToDescriptor(*fd, bytes, failure);
    if (special) return posix::WriteToSpecialFile(path, bytes, failure);
    return posix::WriteRegularFile(linkTarget(target), bytes, failure);
#else
    QFile direct;
    if (fd) {
        if (!direct.open(*fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) return fail(failure, direct);
        return writeAll(direct, bytes, failure);
    }
    if (special) {
        direct.setFileName(path);
        if (!direct.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) return fail(failure, direct);
        return writeAll(direct, bytes, failure);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(failure, file);
    // commit() flushes the write buffer but does not look at the outcome: a
    // write that fails there (disk full, file size limit) would replace the
    // old file with the part that was written. Flushing first finds it.
    if (!writeAll(file, bytes, failure)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return fail(failure, file);
    return true;
#endif
}

}  // namespace tessaline
