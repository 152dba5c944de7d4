#include "MessageRecord.h"

#include "Windows1252.h"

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
        if (value >= limit) return limit;
    }
    return value;
}

}  // namespace

QByteArray BuildMessageRecord(const QByteArray &textBytes) {
    QByteArray record = QByteArray::number(textBytes.size());
    record.reserve(record.size() + textBytes.size() + 2);
    record.append(kRecordSeparator);
    record.append(textBytes);
    record.append(kRecordSeparator);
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
        if (tab == pos) return received;  // empty name: end of the list

        AttachedFile file;
        file.name = FromWindows1252(record.sliced(pos, tab - pos));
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
        pos = contentsStart + size;
    }
    return received;
}

}  // namespace tessaline
