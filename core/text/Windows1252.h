// Windows-1252, the single-byte code page in which text crosses to the engine
// on every platform, so that messages interoperate with Western European
// senders whatever the local system encoding is.
//
// Text is UTF-16 and a character is a code point: a surrogate pair is one
// character, a lone surrogate one of its own. The functions that write into a
// caller's buffer let a front-end convert straight into its own string type,
// so that a clipboard of many megabytes is not copied twice.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaline {

// The Windows-1252 code of a Unicode code point, or -1 when the code page
// cannot hold it. Codes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned and map
// to the C1 control characters of the same number, as the Windows converter does.
int Windows1252Code(char32_t codePoint);

// The code point of a Windows-1252 byte.
char32_t Windows1252CodePoint(unsigned char byte);

// The characters of text as code points.
std::u32string CodePoints(std::u16string_view text);

// One byte per character; a character the code page cannot hold becomes "?"
// and is counted in *unmappable when given.
std::string ToWindows1252(std::u16string_view text, std::size_t *unmappable = nullptr);

// The same into out, which has room for text.size() bytes (never more are
// needed); returns the number of bytes written.
std::size_t ToWindows1252Into(std::u16string_view text, char *out, std::size_t *unmappable = nullptr);

// Whether every byte is ASCII, which Windows-1252 and UTF-8 alike read as
// itself.
bool IsAscii(std::string_view bytes);
std::u16string FromWindows1252(std::string_view bytes);

// The same into out, which has room for bytes.size() units: every byte is
// exactly one.
void FromWindows1252Into(std::string_view bytes, char16_t *out);

// The upper-case form of one character when that is exactly one character
// Windows-1252 can hold; otherwise the character itself. So "é", "š", "ÿ" and
// the dotless "ı" become "É", "Š", "Ÿ" and "I", while "ß" (whose capital is
// two letters), "µ" (whose capital is Greek) and Cyrillic letters stay.
char32_t UpperInCodePage(char32_t c);

// The characters of text that Windows-1252 cannot hold, each once, in order.
std::u16string UnmappableCharacters(std::u16string_view text);

}  // namespace tessaline
