// Clipboard text with what markup, HTML and line tools did to a message
// undone, for the tolerant search to read again. Every change is a guess
// that only the cipher's digest confirms, so the repair may also change
// prose; it never drops a message's symbol that the damage left.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaline {

// The text with every line ended by LF and, in order:
//  - an RTF document's source read as its text, and a calendar file's
//    folded lines joined (see DocumentSource.h);
//  - the line ends that JSON and C strings write as "\r" and "\n" made line
//    ends again, and a line end of any kind (VT, FF, NEL, U+2028, U+2029)
//    taken as one;
//  - backslashes that escape "!" or "." (once or doubled) and those that
//    end a line (Markdown's and Org's line breaks) dropped;
//  - HTML's character references decoded, also when escaped once more
//    ("&amp;nbsp;"), and its tags made blanks;
//  - AsciiDoc's " +" at a line's end dropped;
//  - a line prefix dropped wherever the same kind of prefix (the same
//    punctuation, with any letters, digits and blanks) stands in front of
//    other lines: time stamps, nick names, line numbers, diff's "+", the
//    segment numbers of a text message;
//  - line numbers written straight before a line, without a separator,
//    dropped where they count up from one line to the next;
//  - in a text whose lines carry numbers, the rows of a line wider than a
//    terminal (repeating its number, or with the number's column blank)
//    joined again, and a row of a number alone made empty;
//  - a line that repeats the one above it dropped.
// Nothing when no more than line ends and blanks would change: the text then
// reads as it did. Linear in the length of the text.
std::optional<std::u16string> RepairText(std::u16string_view text);

// The same in the text's own storage, for a text of megabytes that is not
// wanted as it is once repaired: a copy would cost as much memory again. The
// text is used up either way, also when nothing changes.
std::optional<std::u16string> RepairOwnText(std::u16string &&text);

// Each line of the text reduced to its longest run of symbols, or emptied
// when that run is shorter than any line of a message: for a message that
// stands in a column beside other text. Nothing when every line holds one
// run at most, among blanks.
std::optional<std::u16string> LongestRunPerLine(std::u16string_view text);
// The same in the text's own storage, which it uses up.
std::optional<std::u16string> LongestRunPerLineOfOwnText(std::u16string &&text);

}  // namespace tessaline
