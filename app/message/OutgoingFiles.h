// The files that a message being written is to carry, with the decisions
// about what may be attached: the window's attachment panel and the command
// line's --attach share them, so that both refuse the same files with the
// same words.
//
// A message travels as printable lines, which take about 4/3 of the bytes
// they carry plus a line end every 50 symbols or so; mail programs may send
// the body twice (plain and formatted) and transfer-encode it once more. Two
// megabytes of files therefore make a mail of at most about 8 MB, which the
// strictest common providers (10 MB) still accept, and which a mail program
// still pastes and shows without a struggle.
#pragma once

#include "MessageRecord.h"

#include <QList>
#include <QString>

namespace tessaline {

// The most bytes that the attached files of one message may hold together.
inline constexpr qint64 kMaxAttachedTotal = 2 * 1024 * 1024;

// Text-table entries of the attachment panel and of the refusals.
namespace entries {
inline constexpr int kAttachFileCaption = 14;    // the Attach button; also the refusals' title
inline constexpr int kRemoveFileCaption = 900;
inline constexpr int kAttachedTotal = 901;       // %1 total, %2 limit, %3 most files
inline constexpr int kTooManyFiles = 902;        // %1 most files
inline constexpr int kAttachOverLimit = 903;     // %1 file, %2 the new total, %3 limit
inline constexpr int kAttachNotAFile = 904;      // %1 file
inline constexpr int kAttachUnreadable = 905;    // %1 file, %2 the system's reason
inline constexpr int kAttachNameTaken = 906;     // %1 the name
inline constexpr int kAttachedFilesName = 907;   // the list's accessible name
}  // namespace entries

enum class AttachRefusal {
    None,
    TooManyFiles,  // kMaxAttachedFiles are attached already
    NotAFile,      // a folder, a device, a pipe: nothing whose size is known
    Unreadable,    // missing, or not readable; reason says why
    NameTaken,     // a file of the same name is attached already
    OverLimit,     // the files would hold more than kMaxAttachedTotal bytes
};

struct AttachOutcome {
    AttachRefusal refusal = AttachRefusal::None;
    QString path;    // the file as it was named to add
    QString name;    // the name it travels under (NameTaken: the name in use)
    QString reason;  // Unreadable: the system's description
    qint64 total = 0;  // OverLimit: what the attached files would hold with it

    bool added() const { return refusal == AttachRefusal::None; }
};

class OutgoingFiles {
public:
    // Reads path whole and attaches it under AttachmentName of its base name,
    // or tells why not; a refused file changes nothing. Regular files only:
    // a pipe or a device could block or never end.
    AttachOutcome add(const QString &path);

    // TooManyFiles when no further file can be added, so that a caller can
    // say so before anyone chooses a file; otherwise an outcome that added().
    AttachOutcome roomForMore() const;

    // Removes file k (0 for the first); other indexes are ignored.
    void remove(qsizetype k);
    void clear() { m_files.clear(); }

    // In the order they were added, as the message carries them.
    const QList<AttachedFile> &files() const { return m_files; }
    qint64 totalSize() const;

private:
    QList<AttachedFile> m_files;
};

}  // namespace tessaline
