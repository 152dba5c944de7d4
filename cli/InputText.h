// Text from bytes that arrive from outside: files, standard input, key files.
#pragma once

#include <string>
#include <string_view>

namespace tessaline::cli {

// UTF-16 after its byte-order mark, UTF-8 when the bytes are valid UTF-8 (a
// byte-order mark is dropped), otherwise Windows-1252. A damaged UTF-16 text
// (odd length, lone surrogates) gets U+FFFD where it is damaged.
std::u16string DecodeText(std::string_view bytes);

// Whether bytes hold a text rather than binary data: they decode (see
// DecodeText) without error and hold no control character other than
// backspace, tab, line feed, form feed and carriage return, as the
// application's plain-text test demands of a file to load. A zero byte counts
// against the text here, since UTF-16 is decoded rather than read bytewise.
// On success *text is the decoded text.
bool IsPlainText(std::string_view bytes, std::u16string *text);

}  // namespace tessaline::cli
