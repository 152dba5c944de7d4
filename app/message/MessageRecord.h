// The message record: what is compressed and enciphered for one message.
//
//   <text length in decimal> TAB <text> [attachment records] TAB
//
// An attachment record is <file name> TAB <size in decimal> TAB <contents>,
// with no separator behind the contents; at most three of them, the list
// ending at an empty file name, which is left out behind a third record.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace tessaline {

inline constexpr char kRecordSeparator = '\t';
inline constexpr int kMaxAttachedFiles = 3;

// Record error numbers. A failing attachment record k (0, 1, 2) gives
// k * kAttachmentErrorStep + kErrorNoNameTab or + kErrorNoSizeTab.
inline constexpr int kErrorNoTab = -1;
inline constexpr int kErrorNoNameTab = 1;
inline constexpr int kErrorNoSizeTab = 2;
inline constexpr int kAttachmentErrorStep = 10;

struct AttachedFile {
    QString name;         // from Windows-1252
    QByteArray contents;  // the file's bytes, one per character of the record
    qint64 size = 0;      // the number of contents bytes actually present
    // False when the record ended before this file's size field: only the
    // name reached the row (the record then fails with 10 * k + 2).
    bool contentsRead = false;
};

// The name an attached file travels under: baseName with every character
// the name field cannot carry replaced by "_": TAB (the field's end), the
// other control characters, and what Windows-1252 cannot hold (it would
// arrive as "?", which no Windows file name may contain). Never empty for a
// non-empty baseName.
QString AttachmentName(const QString &baseName);

// "<byte count>\t<bytes>" followed by one attachment record per file (at most
// kMaxAttachedFiles; names through AttachmentName) and, unless there are
// three, the end-of-list TAB. The count is the number of bytes of the text's
// single-byte form, so writer and reader agree. Without files this is
// "<byte count>\t<bytes>\t", the record every message had before files
// could be sent.
QByteArray BuildMessageRecord(const QByteArray &textBytes, const QList<AttachedFile> &files = {});

struct ReceivedRecord {
    int error = 0;          // 0, kErrorNoTab, or 10 * k + 1 / 10 * k + 2
    bool textRead = false;  // the text field was reached (error is not -1)
    QByteArray text;        // the text's bytes (Windows-1252)
    // Attachment rows 0, 1, ... in order, as far as the record carried them,
    // the failing one included when only its name was read. Rows beyond the
    // list are not part of the record and stay as they were.
    QList<AttachedFile> files;
};

// Reads a deciphered record. Number fields give their leading decimal digits
// (0 when there are none, so "-5" reads as 0); a length or size larger than
// what the record still holds takes what is there. Never reads outside the
// record. Anything behind the third attachment record is ignored.
ReceivedRecord ReadMessageRecord(QByteArrayView record);

}  // namespace tessaline
