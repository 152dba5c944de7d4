// The texts of the main window that are decided without a window: the two
// status lines, the messages of Copy from clipboard, and where the text box
// limit cuts a text that has grown too long. Texts are in the current
// language (ProgramText); numbers are written as format says.
#pragma once

#include "core/message/MessageNotice.h"
#include "core/text/SizeText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// "Textbox has n characters.", singular for 1.
std::u16string TextboxStatusText(std::int64_t n, const NumberFormat &format);

// "Clipboard has n bytes.", singular for 1, the empty-clipboard text for 0.
std::u16string ClipboardStatusText(std::int64_t n, const NumberFormat &format);

// Copy from clipboard with n characters on the clipboard, more than maxSize:
// both sizes, in lower case.
std::u16string ClipboardTooLongText(std::int64_t n, std::int64_t maxSize, const NumberFormat &format);

// The message after a file could not be saved: the file (as the person knows
// it), the system's reason, and whether the file is left incomplete.
std::u16string FileNotSavedText(std::u16string_view path, std::u16string_view reason, bool leftIncomplete);

// The message after the clipboard could not be read: the entry for running out
// of memory, else the platform's description (or, when it gives none, a text
// of our own).
std::u16string ClipboardErrorText(bool outOfMemory, std::u16string_view description);

// Asked before encrypting a text of which count characters would arrive as
// "?"; characters holds each of them once, in order, and the first few are named.
std::u16string ConfirmUnmappableText(std::int64_t count, std::u16string_view characters, const NumberFormat &format);

// What the text box keeps of a text whose record would hold more than
// maxSize characters (RecordLength: a line break counts as the two characters
// CR LF). One character too many is taken to be the one just typed, in front
// of the caret, and is removed there; anything longer was pasted or loaded
// and keeps its beginning. A character outside the Basic Multilingual Plane
// takes two UTF-16 units and is removed or kept whole, never split.
struct TextLimitCut {
    bool needed = false;          // the text is over the limit
    std::ptrdiff_t position = 0;  // remove from here ...
    std::ptrdiff_t count = 0;     // ... this many units; the caret goes to position
};
TextLimitCut CutToLimit(std::u16string_view text, std::ptrdiff_t caret, std::ptrdiff_t maxSize);

// A line that the command line prints about a failed command: an error, or a
// hint on what to do about it.
struct TerminalLine {
    bool hint = false;
    std::u16string text;

    bool operator==(const TerminalLine &) const = default;
};

// What the command line says when an encryption failed. A terminal user gave
// a file or standard input, not the text box, so an empty or over-long text
// is told in those words, with textLength (what the record would hold)
// beside the limit; every other failure keeps the windows' words.
std::vector<TerminalLine> EncryptFailureLines(OutcomeReason reason, const MessageNotice &notice,
                                              std::int64_t textLength, const NumberFormat &format);

// The most that decryption searches (kMaxMailSize), as "128 MB".
std::u16string MailSizeLimitText(const NumberFormat &format);

// The command line's input (a file, or standard input) is larger than that.
std::u16string InputTooLargeText(std::u16string_view input, const NumberFormat &format);

// What the command line knows of a failed decryption.
struct DecryptFailure {
    OutcomeReason reason = OutcomeReason::Succeeded;
    MessageNotice notice;
    bool looksQuotedOrIndented = false;
    int engineCode = 0;
    bool textRead = false;
};

// What the command line says when a decryption failed. fromClipboard: the
// mail came from the clipboard, and the windows' words fit; otherwise input
// names where it came from. noTolerant: the tolerant search was not asked
// for, so a quoted message is worth a hint of its own.
std::vector<TerminalLine> DecryptFailureLines(const DecryptFailure &failure, bool fromClipboard,
                                              std::u16string_view input, bool noTolerant, const NumberFormat &format);

}  // namespace tessaline
