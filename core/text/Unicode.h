// Text in the portable core is UTF-16 (std::u16string), as the text box of
// every front-end and the Windows API hold it, so that a clipboard of many
// megabytes crosses into the core without being converted. Bytes (records,
// ciphertext, file contents) are std::string. These are the conversions at
// the edges: files, the terminal and the Linux clipboard speak UTF-8.
#pragma once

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

// ASCII letters in lower case; every other unit unchanged. Mail headers and
// option names compare without regard to case, and are ASCII.
char16_t AsciiLower(char16_t c);
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
bool StartsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view prefix);

// An ASCII literal as UTF-16, for the few fixed words the core looks for.
std::u16string FromAscii(std::string_view ascii);

}  // namespace tessaline
