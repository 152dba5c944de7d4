// Candidate message blocks for clipboard text that the block search could not
// use as it stands.
//
// Mail programs rarely pass a message on exactly as it was pasted: replies
// quote every line, composers indent or pad lines, HTML mail shown as text
// adds non-breaking spaces, soft hyphens and zero-width characters or drops
// the line breaks, webmail double-spaces lines, a signature sits directly
// under the block, a copied mail source still holds its transfer encoding,
// SMTP doubles a leading full stop. In all of these the symbols survive in
// their order, so the message can still be read once the right stretch of
// symbols is cut out of the text.
//
// TolerantSearch proposes such stretches, most likely first. Every one is only
// a guess: the caller deciphers it and accepts it only when the cipher's
// digest and the record check agree, so a wrong guess costs time and never
// yields a wrong text. The work is bounded: at most kMaxTolerantCandidates
// candidates, each built in one pass over its symbols, after a few linear
// passes over the text. A candidate whose symbols do not mix as enciphered
// bytes do is counted but not offered.
//
// In order, for the text with its quoted-printable and base64 mail parts
// decoded (when it has any; see MailSource.h), then with a printed page's
// two columns one after the other (when it has them; see PrintedPage.h),
// then for the text as it stands, then for it repaired (bodies without their header decoded, markup,
// HTML source and line prefixes undone; see TextRepair.h), and last for the
// repaired text with each line cut down to its longest run of symbols:
//  1. Blocks of whole message lines. Line starts lose their quote marks and
//     indentation (nested too), line ends their blanks; invisible characters
//     go everywhere; odd line ends (LF CR, CR CR LF, lone CR, VT, FF, NEL,
//     U+2028, U+2029) count once. Lines or space-separated pieces of exactly
//     a message line's length are collected, so prose words and short lines
//     right above or below drop out; a line of prose made only of symbols
//     ("Regards") cannot be told apart from the block by its characters,
//     but by its length.
//  2. The same across single empty lines, for double-spaced mail.
//  3. Both again with SMTP's doubled leading full stops undone, when a line
//     starts with two of them.
//  4. Long runs of symbols whose line breaks were lost, also with a few
//     characters cut from either end for a prose word glued to the block.
//     A run that ends its line with a typesetter's hyphen goes on at the
//     next line.
//  5. Whole stretches of symbols joined by line ends and blanks, for blocks
//     whose lines were rewrapped.
//  6. Whole lines whose last line has a word of the prose below glued on.
//  7. Whole lines across a page break, whose foot and head lie between two
//     parts of the block.
#pragma once

#include "core/message/CancelFlag.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// Never more than this many candidates for one clipboard text.
inline constexpr int kMaxTolerantCandidates = 256;
// A candidate holds at most this many symbols (3 MiB of ciphertext), and all
// candidates of one text together at most kMaxTolerantSymbols, so that a
// clipboard of many megabytes of symbols costs a bounded amount of work.
inline constexpr std::ptrdiff_t kMaxCandidateSymbols = std::ptrdiff_t{1} << 22;
inline constexpr std::ptrdiff_t kMaxTolerantSymbols = std::ptrdiff_t{1} << 25;
// Deciphering the candidates is most of the search's work, so the symbols
// offered for one text are also bounded by its length: kOfferedSymbolsPerCharacter
// for each of its characters, never fewer than kMinOfferedSymbols (a short
// text may be one long damaged message), never more than kMaxTolerantSymbols.
// No text, made up or real, then costs more than a few times the block
// search's own decryption.
inline constexpr std::ptrdiff_t kOfferedSymbolsPerCharacter = 2;
inline constexpr std::ptrdiff_t kMinOfferedSymbols = std::ptrdiff_t{1} << 20;
// The fewest symbols a message has: the shortest ciphertext (a 256-byte block
// header, one body byte, the 16-byte digest) with the codec's 3-byte trailer,
// four symbols for every three bytes.
inline constexpr std::ptrdiff_t kMinMessageSymbols = (256 + 1 + 16 + 3) / 3 * 4;

// Asked with each candidate in turn: lines of symbols, each ended by CR LF.
// Returning true accepts it and ends the search.
using TryCandidate = std::function<bool(const std::string &block)>;

// What a search came to.
struct SearchResult {
    // The caller accepted a candidate.
    bool accepted = false;
    // A candidate had the shape of a message: lines or runs of symbols, not
    // cut out of other text, in the mix of capitals, small letters and digits
    // that enciphered bytes give. Prose, tables of numbers and the armour of
    // other tools (whose runs "+" and "/" break) give none, so a text that
    // has such a candidate and still does not decrypt holds a message for
    // another key, or a damaged one.
    bool messageShaped = false;
    // The search was stopped by its cancel flag before it came to an end.
    bool cancelled = false;
};

class TolerantSearch {
public:
    // The text is read in place: it must outlive the search.
    explicit TolerantSearch(std::u16string_view clipboardText);

    // Offers the candidates in order of likelihood until tryBlock accepts
    // one. A candidate with the same symbols as alreadyTried (the block the
    // plain search found) is skipped. cancel, when given, is looked at
    // between candidates and between the passes over the text.
    SearchResult Propose(const TryCandidate &tryBlock, std::string_view alreadyTried = {},
                         const CancelFlag *cancel = nullptr) const;

    // Every candidate, in the order Propose offers them.
    std::vector<std::string> Candidates() const;

private:
    std::u16string_view m_text;
};

// How many symbols the candidates for a text of this many characters may
// hold together.
std::ptrdiff_t TolerantSymbolBudget(std::ptrdiff_t textLength);

}  // namespace tessaline
