// Documents whose source, not their text, was pasted: an RTF file opened in a
// plain editor, a calendar entry copied from its file. A message in them is
// whole, but among control words and escapes, or folded at other places.
// Both readers work in the text's own storage and never write more than
// they read; each tells whether it changed anything.
#pragma once

#include <string>

namespace tessaline {

// The text of the RTF document that starts at the text's first "{\rtf": the
// paragraph and line breaks (\par, \line, \sect, \page) as line ends, the
// escaped characters (\\, \{, \}, \'hh, \uN) as themselves, the groups that
// hold no text (font and colour tables, style sheets, document information,
// pictures, and every "{\*" destination) and every other control word and
// brace dropped, and the line ends of the source, which RTF ignores, too.
// What stands before and after the document stays. False, and the text as
// it was, when there is no such document.
bool ReadRtfDocument(std::u16string &text);

// A calendar file's folded lines joined again: a line end followed by one
// space or tab continues the line before it, the calendar format's way of
// keeping lines within 75 octets. Only in a text that shows it is one (a
// "BEGIN:V" or a DESCRIPTION property at a line's start), as indented lines
// elsewhere are lines of their own. False, and the text as it was, when
// nothing was joined.
bool UnfoldCalendarLines(std::u16string &text);

}  // namespace tessaline
