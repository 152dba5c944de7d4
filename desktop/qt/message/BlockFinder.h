// The block search for the toolkit's strings. The search, and what a mail
// may hold around a message, is the portable core's: core/message/BlockFinder.h.
#pragma once

#include "core/message/BlockFinder.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace tessaline {

// Removes from both ends every character whose code is 32 or less.
void TrimControlChars(QString &s);


QString NormaliseLineEnds(const QString &s);
QString FindMessageBlock(const QString &strMessage);
QByteArray FindMessageBlockLatin1(QStringView text);
bool ContainsQuotedMessageBlock(QStringView text);

}  // namespace tessaline
