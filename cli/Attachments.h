// Files attached to a decrypted message, saved into a folder as one step that
// is undone when the command fails after it: a failed command leaves neither
// files nor the folders it created behind.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "MessageRecord.h"

#include <span>

namespace tessaline::cli {

class AttachmentSaver {
public:
    explicit AttachmentSaver(const QString &dir);
    // Removes what Save wrote unless Keep was called.
    ~AttachmentSaver();
    AttachmentSaver(const AttachmentSaver &) = delete;
    AttachmentSaver &operator=(const AttachmentSaver &) = delete;

    // Writes every file under a safe, unused name, creating the folder when
    // needed (not when there is nothing to save). On failure prints the
    // reason, removes what it wrote and returns false.
    bool Save(std::span<const AttachedFile> files);

    // The command succeeded: the files stay, and the user is told where they
    // are and which folders were created for them.
    void Keep();

private:
    void removeAll();

    QString m_dir;
    QStringList m_createdFolders;  // outermost first
    QStringList m_savedFiles;
    bool m_kept = false;
};

}  // namespace tessaline::cli
