// The message record for the toolkit's strings. The record, its layout, its
// error numbers and the AttachedFile and ReceivedRecord types are the
// portable core's (core/message/MessageRecord.h); these convert at the edge.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <span>

#include "CoreStrings.h"
#include "core/message/MessageRecord.h"

namespace tessaline {

QString AttachmentName(const QString &baseName);

// The list overload keeps a call with a literal text unambiguous.
QByteArray BuildMessageRecord(const QByteArray &textBytes, const QList<AttachedFile> &files = {});
QByteArray BuildMessageRecord(const QByteArray &textBytes, std::span<const AttachedFile> files);

ReceivedRecord ReadMessageRecord(QByteArrayView record);

}  // namespace tessaline
