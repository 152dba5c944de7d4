/*
 * Qt-typed overloads of the core's message record functions. The QList overload hands its list on
 * as a span, and the built record is copied into a QByteArray.
 */
#include "MessageRecord.h"

namespace tessaline {

QString AttachmentName(const QString &baseName) { return ToQString(AttachmentName(CoreView(baseName))); }

QByteArray BuildMessageRecord(const QByteArray &textBytes, const QList<AttachedFile> &files) {
    return BuildMessageRecord(textBytes, std::span<const AttachedFile>(files));
}

QByteArray BuildMessageRecord(const QByteArray &textBytes, std::span<const AttachedFile> files) {
    return ToQByteArray(BuildMessageRecord(CoreView(textBytes), files));
}

ReceivedRecord ReadMessageRecord(QByteArrayView record) { return ReadMessageRecord(CoreView(record)); }

}  // namespace tessaline
