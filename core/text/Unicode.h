// Text in the portable core is UTF-16 (std::u16string), as the text box of
// every front-end and the Windows API hold it, so that a clipboard of many
// megabytes crosses into the core without being converted. Bytes (records,
// ciphertext, file contents) are std::string. These are the conversions at
// the edges: files, the terminal and the Linux clipboard speak UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaline {

// UTF-16 as UTF-8. A lone surrogate becomes U+FFFD, as it has no UTF-8 form.
std::string ToUtf8(std::u16string_view text);

// Whether bytes are well-formed UTF-8: no overlong forms, no surrogates, no
// code points beyond U+10FFFF, no sequence cut off at the end.
bool IsValidUtf8(std::string_view bytes);

// UTF-8 as UTF-16. Each byte of an ill-formed sequence becomes U+FFFD; a
// caller that must refuse such text asks IsValidUtf8 first.
std::u16string FromUtf8(std::string_view bytes);

// bytes as UTF-16 appended to out when they are well-formed UTF-8 (as
// IsValidUtf8 says); otherwise false, with out as it was. One pass where
// IsValidUtf8 and FromUtf8 would make two.
bool AppendValidUtf8(std::u16string &out, std::string_view bytes);

// The names a POSIX system gives (of files, and the program's arguments) are
// bytes, UTF-8 as a rule but not always. These convert them to UTF-16 and
// back without loss: each byte of an ill-formed sequence becomes the lone
// surrogate U+DC80 + byte, which ToUtf8Name turns back into that byte. Shown
// through ToUtf8, such a byte is U+FFFD.
std::u16string FromUtf8Name(std::string_view bytes);
std::string ToUtf8Name(std::u16string_view name);
// text with each byte that FromUtf8Name kept written as "\xNN", as a shell
// would have it typed, for showing a name that is not UTF-8.
std::u16string ShowNameBytes(std::u16string_view text);

// ASCII letters in lower case; every other unit unchanged. Mail headers and
// option names compare without regard to case, and are ASCII.
char16_t AsciiLower(char16_t c);
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
bool StartsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view prefix);

// An ASCII literal as UTF-16, for the few fixed words the core looks for.
std::u16string FromAscii(std::string_view ascii);

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The character that starts at text[i] (i < text.size()): a surrogate pair as
// one code point, a lone surrogate as itself. *units tells how many units it
// took, 1 or 2. Inline: the conversions of long texts call it per character.
inline char32_t CodePointAt(std::u16string_view text, std::size_t i, std::size_t *units) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        *units = 2;
        return 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
    }
    *units = 1;
    return c;
}

// c appended as one or two UTF-16 units.
void AppendCodePoint(std::u16string &out, char32_t c);

// White space as the front-ends' toolkits see it: TAB to CR, the space, NEL
// and the space, line and paragraph separators of Unicode (no-break spaces
// included), so that a line that looks blank in an editor is blank here.
bool IsSpace(char32_t c);

// Whether c shows as a character of its own: false for controls, format
// characters (such as U+200B or the direction marks), surrogates, private use
// and unassigned code points, as the front-ends' toolkits decide it.
bool IsPrintable(char32_t c);

// Whether c is a letter or a number of any script (the general categories L
// and N), as the front-ends' toolkits decide it: an access-key marker stands
// only before one of these.
bool IsLetterOrNumber(char32_t c);

// Whether c is a non-spacing mark (the general category Mn), which belongs on
// the character before it: alone it cannot be seen, so a list of single
// characters names it by its code instead.
bool IsNonSpacingMark(char32_t c);

}  // namespace tessaline
