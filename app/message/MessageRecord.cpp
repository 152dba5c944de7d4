/*
 * Builds and parses the message record laid out in MessageRecord.h. BuildMessageRecord writes the
 * text's byte count, a TAB and the text, then up to three attachment records, each with its name
 * cleaned by AttachmentName and encoded as Windows-1252. ReadMessageRecord walks the same layout
 * with one position, finding each TAB in turn. It clamps every length or size by leadingNumber to
 * the bytes still left, so each slice stays inside the record.
 */
#include "MessageRecord.h"

#include "Windows1252.h"

#include <algorithm>

namespace tessaline {

namespace {

// The leading decimal number of field (0 when it does not start with a digit),
// no larger than limit. Records made by other programs may hold anything
// here; clamping while reading keeps huge numbers from overflowing and sizes
// within the record.
qsizetype leadingNumber(QByteArrayView field, qsizetype limit) {
    qsizetype value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Stopping at the limit turns, for limit 5, the field "123" into 5 as soon as "12" has
        // been read.
        if (value >= limit) return limit;
    }
    return value;
}

}  // namespace

QString AttachmentName(const QString &baseName) {
    QString name;
    name.reserve(baseName.size());
    for (const char32_t c : CodePoints(baseName)) {
        // C0 controls, TAB among them, plus DEL and the C1 range 127 to 159.
        const bool control = c < 32 || (c >= 127 && c < 160);
        if (control || Windows1252Code(c) < 0)
            name.append(u'_');
        else
            name.append(QChar(static_cast<char16_t>(c)));
    }
    return name;
}

QByteArray BuildMessageRecord(const QByteArray &textBytes, const QList<AttachedFile> &files) {
    const qsizetype count = std::min<qsizetype>(files.size(), kMaxAttachedFiles);
    // Only a reservation estimate: 16 bytes covers the text count's digits and its TAB, 24 per
    // file covers the size digits and two TABs.
    qsizetype size = textBytes.size() + 16;
    for (qsizetype k = 0; k < count; ++k) size += files[k].name.size() + files[k].contents.size() + 24;
    QByteArray record = QByteArray::number(textBytes.size());
    record.reserve(size);
    record.append(kRecordSeparator);
    record.append(textBytes);
    for (qsizetype k = 0; k < count; ++k) {
        const AttachedFile &file = files[k];
        record.append(ToWindows1252(AttachmentName(file.name)));
        record.append(kRecordSeparator);
        record.append(QByteArray::number(file.contents.size()));
        record.append(kRecordSeparator);
        record.append(file.contents);
    }
    // The reader stops after the third record, so no list end follows it.
    if (count < kMaxAttachedFiles) record.append(kRecordSeparator);
    return record;
}

ReceivedRecord ReadMessageRecord(QByteArrayView record) {
    ReceivedRecord received;
    qsizetype tab = record.indexOf(kRecordSeparator);
    if (tab < 0) {
        received.error = kErrorNoTab;
        return received;
    }
    qsizetype pos = tab + 1;
    // The limit is the byte count after the TAB, so for "99\tabc" the text is "abc" rather than a
    // read past the end.
    const qsizetype textLength = leadingNumber(record.first(tab), record.size() - pos);
    received.text = record.sliced(pos, textLength).toByteArray();
    received.textRead = true;
    pos += textLength;

    for (int k = 0; k < kMaxAttachedFiles; ++k) {
        const int errorBase = k * kAttachmentErrorStep;
        tab = record.indexOf(kRecordSeparator, pos);
        if (tab < 0) {
            received.error = errorBase + kErrorNoNameTab;
            return received;
        }
        // A TAB right at pos means an empty name, which ends the list without error.
        if (tab == pos) return received;  // empty name: end of the list

        AttachedFile file;
        file.name = FromWindows1252(record.sliced(pos, tab - pos));
        // Appended before the size is parsed, so a record that breaks at its size field still
        // hands its name to the caller.
        received.files.append(file);
        pos = tab + 1;

        tab = record.indexOf(kRecordSeparator, pos);
        if (tab < 0) {
            received.error = errorBase + kErrorNoSizeTab;
            return received;
        }
        const qsizetype contentsStart = tab + 1;
        const qsizetype size = leadingNumber(record.sliced(pos, tab - pos), record.size() - contentsStart);
        AttachedFile &row = received.files.back();
        row.contents = record.sliced(contentsStart, size).toByteArray();
        row.size = size;
        row.contentsRead = true;
        // Contents carry no trailing separator; the next name starts directly behind them.
        pos = contentsStart + size;
    }
    return received;
}

}  // namespace tessaline
