// The one place where an outcome of the message pipelines becomes the text
// and title of a message box, for the windows and the command line alike:
// the core's (core/message/NoticeText.h), in the toolkit's strings, with the
// default locale's numbers.
#pragma once

#include "OutgoingFiles.h"
#include "Outcome.h"
#include "core/message/NoticeText.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tessaline {

// Fetches text-table entry n in the current language.
using TextLookup = std::function<QString(int n)>;

// The message text of a notice. german: sizes keep the capital B of "Bytes"
// in the over-size message, as German writes it.
QString NoticeText(const MessageNotice &notice, const TextLookup &entry, bool german);

QString NoticeTitle(const MessageNotice &notice, const TextLookup &entry);

// The notice as a terminal shows it, one line per element: its text without
// the words that the application closes (a command ends anyway), then its
// detail line when it has one.
QStringList NoticeLines(const MessageNotice &notice, const TextLookup &entry, bool german);

// Names the characters that Windows-1252 cannot hold, for the warning that
// they become "?": characters holds each of them once, in the order they
// first appear; the first few are named with their code, the rest counted.
QString UnmappableCharactersText(const QString &characters, const TextLookup &entry);

// The message when more than maxSize characters reach the text box; its
// title is the core's TextBoxLimitTitle.
QString TextBoxLimitText(qint64 maxSize = kMaxMessageSize);

// Why a file was not attached, naming it as it was given.
QString AttachRefusalText(const AttachOutcome &outcome, const TextLookup &entry);

// What the attached files hold together, beside the limit and the most files
// a message carries: the attachment panel's status line.
QString AttachedTotalText(qint64 total, const TextLookup &entry);

}  // namespace tessaline
