// Line ends of a message's text for the Qt side: core/text/LineEnds.h with
// the toolkit's string types.
#pragma once

#include "core/text/LineEnds.h"

#include <QString>
#include <QStringView>

namespace tessaline {

// text with every line break (CR LF, LF alone, CR alone) written as CR LF;
// as given (the same shared string) with LineEnds::AsGiven.
QString RecordLineEnds(const QString &text, LineEnds ends = LineEnds::CrLf);

// The record length of text (see core/text/LineEnds.h).
qsizetype RecordLength(QStringView text, LineEnds ends = LineEnds::CrLf);

RecordCharacter RecordCharacterAt(QStringView text, qsizetype i, LineEnds ends = LineEnds::CrLf);

}  // namespace tessaline
