// Windows-1252, the single-byte code page in which text crosses to the engine
// on every platform, so that messages interoperate with Western European
// senders whatever the local system encoding is.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace tessaline {

// The Windows-1252 code of a Unicode code point, or -1 when the code page
// cannot hold it. Codes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned and map
// to the C1 control characters of the same number, as the Windows converter does.
int Windows1252Code(char32_t codePoint);

// The code point of a Windows-1252 byte.
char32_t Windows1252CodePoint(unsigned char byte);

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
