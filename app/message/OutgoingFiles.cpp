#include "OutgoingFiles.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace tessaline {

namespace {

AttachOutcome Refused(AttachRefusal refusal, const QString &path) {
    AttachOutcome outcome;
    outcome.refusal = refusal;
    outcome.path = path;
    return outcome;
}

}  // namespace

qint64 OutgoingFiles::totalSize() const {
    qint64 total = 0;
    for (const AttachedFile &file : m_files) total += file.size;
    return total;
}

AttachOutcome OutgoingFiles::roomForMore() const {
    if (m_files.size() >= kMaxAttachedFiles) return Refused(AttachRefusal::TooManyFiles, {});
    return {};
}

AttachOutcome OutgoingFiles::add(const QString &path) {
    if (m_files.size() >= kMaxAttachedFiles) return Refused(AttachRefusal::TooManyFiles, path);

    const QFileInfo info(path);
    if (!info.exists()) {
        // The system's own words, so that a missing file reads as it does
        // everywhere else.
        QFile missing(path);
        AttachOutcome outcome = Refused(AttachRefusal::Unreadable, path);
        outcome.reason = missing.open(QIODevice::ReadOnly) ? QString() : missing.errorString();
        return outcome;
    }
    if (!info.isFile()) return Refused(AttachRefusal::NotAFile, path);

    const QString name = AttachmentName(info.fileName());
    for (const AttachedFile &file : m_files) {
        // The receiver could not tell two files of one name apart.
        if (file.name.compare(name, Qt::CaseInsensitive) == 0) {
            AttachOutcome outcome = Refused(AttachRefusal::NameTaken, path);
            outcome.name = file.name;
            return outcome;
        }
    }

    // Refused by its size before a byte is read: a file of gigabytes costs
    // nothing to turn away.
    const qint64 room = kMaxAttachedTotal - totalSize();
    if (info.size() > room) {
        AttachOutcome outcome = Refused(AttachRefusal::OverLimit, path);
        outcome.total = totalSize() + info.size();
        return outcome;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AttachOutcome outcome = Refused(AttachRefusal::Unreadable, path);
        outcome.reason = file.errorString();
        return outcome;
    }
    // One byte more than the room tells a file that grew since it was looked at.
    QByteArray contents = file.read(room + 1);
    if (file.error() != QFileDevice::NoError) {
        AttachOutcome outcome = Refused(AttachRefusal::Unreadable, path);
        outcome.reason = file.errorString();
        return outcome;
    }
    if (contents.size() > room) {
        AttachOutcome outcome = Refused(AttachRefusal::OverLimit, path);
        outcome.total = totalSize() + qMax<qint64>(info.size(), contents.size());
        return outcome;
    }

    AttachedFile attached;
    attached.name = name;
    attached.size = contents.size();
    attached.contents = std::move(contents);
    attached.contentsRead = true;
    m_files.append(std::move(attached));

    AttachOutcome outcome;
    outcome.path = path;
    outcome.name = name;
    return outcome;
}

void OutgoingFiles::remove(qsizetype k) {
    if (k >= 0 && k < m_files.size()) m_files.removeAt(k);
}

}  // namespace tessaline
