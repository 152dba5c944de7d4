// Windows-1252 for the Qt side: the conversions of core/text/Windows1252.h
// with the toolkit's string types, converting straight into them.
#pragma once

#include "core/text/Windows1252.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace tessaline {

// The characters of text as code points: a surrogate pair is one character,
// a lone surrogate one of its own.
QList<char32_t> CodePoints(QStringView text);

// One byte per character (per code point: a surrogate pair is one character);
// a character the code page cannot hold becomes "?" and is counted in
// *unmappable when given.
QByteArray ToWindows1252(QStringView text, int *unmappable = nullptr);

QString FromWindows1252(QByteArrayView bytes);

// The characters of text that Windows-1252 cannot hold, each once, in order.
QString UnmappableCharacters(QStringView text);

}  // namespace tessaline
