#include "Attachments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

#include "CliTexts.h"
#include "Console.h"
#include "SafeFileName.h"

namespace tessaline::cli {

AttachmentSaver::AttachmentSaver(const QString &dir) : m_dir(dir) {}

AttachmentSaver::~AttachmentSaver() {
    if (!m_kept) removeAll();
}

bool AttachmentSaver::Save(std::span<const AttachedFile> files) {
    if (files.empty()) return true;
#ifdef Q_OS_UNIX
    // From here on a reader that goes away must give a write error, which
    // removes the files, not a signal that ends the program and leaves them.
    ::signal(SIGPIPE, SIG_IGN);
#endif
    // Every missing folder on the way is created one by one, so that exactly
    // those can be removed again.
    QStringList missing;
    for (QString p = QDir::cleanPath(QDir(m_dir).absolutePath()); !QFileInfo::exists(p);
         p = QFileInfo(p).path()) {
        missing.prepend(p);
    }
    for (const QString &folder : missing) {
        if (!QDir().mkdir(folder)) {
            PrintError(Text(entries::kCannotWrite, QDir::toNativeSeparators(folder), qt_error_string()));
            removeAll();
            return false;
        }
        m_createdFolders << folder;
    }
    if (!QFileInfo(m_dir).isDir()) {
        PrintError(Text(entries::kCannotWrite, QDir::toNativeSeparators(m_dir), qt_error_string(ENOTDIR)));
        return false;
    }

    for (std::size_t k = 0; k < files.size(); ++k) {
        QString base = SafeBaseName(ToQString(files[k].name));
        if (base.isEmpty()) base = QStringLiteral("attachment-%1").arg(k + 1);
        const QString path = UnusedPath(m_dir, base);
        QFile file(path);
        // NewOnly: never replace a file that appeared since the name was chosen.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            PrintError(Text(entries::kCannotWrite, QDir::toNativeSeparators(path), file.errorString()));
            removeAll();
            return false;
        }
        m_savedFiles << path;
        const std::string &contents = files[k].contents;
        const auto size = static_cast<qint64>(contents.size());
        if (file.write(contents.data(), size) != size || !file.flush()) {
            PrintError(Text(entries::kCannotWrite, QDir::toNativeSeparators(path), file.errorString()));
            file.close();
            removeAll();
            return false;
        }
    }
    return true;
}

void AttachmentSaver::Keep() {
    m_kept = true;
    if (!m_createdFolders.isEmpty()) PrintNote(Text(entries::kFolderCreated, QDir::toNativeSeparators(m_dir)));
    for (const QString &path : m_savedFiles) PrintNote(Text(entries::kSavedAs, QDir::toNativeSeparators(path)));
}

void AttachmentSaver::removeAll() {
    for (const QString &path : m_savedFiles) QFile::remove(path);
    m_savedFiles.clear();
    // Innermost first; a folder that something else has put a file into
    // meanwhile is not empty and stays.
    for (auto it = m_createdFolders.crbegin(); it != m_createdFolders.crend(); ++it) QDir().rmdir(*it);
    m_createdFolders.clear();
}

}  // namespace tessaline::cli
