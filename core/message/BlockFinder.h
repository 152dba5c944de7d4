// Finding an encrypted message in clipboard text by its shape alone: lines of
// the 64 message symbols, at least kMinMessageBlockLength characters. The
// message carries no header or marker, so the rules below decide what a
// surrounding e-mail may contain without spoiling the message:
//
// - A line of symbols only directly above the block (a signature such as
//   "Regards") joins the block, and decryption then fails; an empty line
//   between them keeps them apart.
// - Characters in front of the block's first line are skipped only when the
//   search lands on that line's start; in front of any later line they end
//   the block, so a message whose every line is quoted or indented is not
//   found.
// - Of two messages in one text the first is taken when the two are kept
//   apart by an empty line, or by a line of prose that begins with a
//   character that is not a symbol; a prose line beginning with a symbol is
//   read into the first block, which then ends at that line's first
//   non-symbol.
#pragma once

#include <string>
#include <string_view>

namespace tessaline {

// The 64 symbols in their unshuffled order: the letter pairs A a ... Z z,
// capital first, then the digits, the full stop and the exclamation mark.
inline constexpr std::string_view strSymbols =
    "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789.!";

// A block counts only when at least this many characters lie between its start
// and the place where it stops, line ends included.
inline constexpr int kMinMessageBlockLength = 300;

// Whether the Windows-1252 code ch is one of the 64 symbols. Anything outside
// 0..255 is not.
bool IsMessageSymbol(int ch);

// Removes from both ends every character whose code is 32 or less.
void TrimControlChars(std::u16string &s);

// Every line end as CR LF: a CR goes in front of every LF that has none
// directly before it, then an LF behind every CR that has none directly after.
std::u16string NormaliseLineEnds(std::u16string_view s);

// The first message block in strMessage, with characters of code 32 or less
// removed at its two ends and CR LF line ends; empty when there is none.
// Runs in time linear in the length of strMessage and needs no memory beyond
// the block it returns.
std::u16string FindMessageBlock(std::u16string_view strMessage);

// The same block, one byte per character, as the engine reads it: the block
// holds only ASCII, and a block that is most of a huge text is then not held
// twice.
std::string FindMessageBlockLatin1(std::u16string_view text);

// Whether FindMessageBlock would find a block in text once every line is
// cleaned of the quote marks and indentation ("> ", "| ", spaces, TABs) that
// mail programs put in front of lines: a message that was quoted or indented
// as a whole is hidden from the search, and a caller can say why. Linear in
// time, and reads text in place.
bool ContainsQuotedMessageBlock(std::u16string_view text);

}  // namespace tessaline
