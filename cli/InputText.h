// Text from bytes that arrive from outside: files, standard input, key files.
#pragma once

#include <string>
#include <string_view>

namespace tessaline::cli {

// UTF-16 after its byte-order mark, UTF-8 when the bytes are valid UTF-8 (a
// byte-order mark is dropped), otherwise Windows-1252. A damaged UTF-16 text
// (odd length, lone surrogates) gets U+FFFD where it is damaged.
std::u16string DecodeText(std::string_view bytes);

// Whether bytes hold a text rather than binary data, judged by what marks a
// binary file in practice: a NUL character, a UTF-16 text (after its
// byte-order mark) that is cut off or holds a lone surrogate, or bytes that
// are neither UTF-8 nor plausible Windows-1252 (one of the five bytes the code
// page leaves unassigned, or a control character other than backspace, tab,
// line feed, vertical tab, form feed and carriage return). Other control
// characters in UTF-8 or UTF-16 are text: a word processor's manual line
// break (a vertical tab) or a page break in a saved mail leaves the message
// in it intact. On success *text is the decoded text (see DecodeText).
bool IsPlainText(std::string_view bytes, std::u16string *text);

}  // namespace tessaline::cli
