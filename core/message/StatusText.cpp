/*
 * Builds the user-facing texts of the main window and the command line from the current language's
 * entries, filling in counts, sizes, paths and reasons. Each text is made fresh from
 * GetProgramText, with numbers written through FormatInteger or FormatSizeText in the caller's
 * NumberFormat and placeholders filled by FillPlaceholders. CutToLimit measures in record
 * characters through RecordCharacterAt, so a line break counts as two and a surrogate pair stays
 * whole. The two failure builders turn an OutcomeReason into one error line and, for some reasons,
 * a hint line. No function keeps state between calls.
 */
#include "core/message/StatusText.h"

#include "core/message/NoticeText.h"
#include "core/text/Entries.h"
#include "core/text/LineEnds.h"
#include "core/text/Placeholders.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"

#include <algorithm>

namespace tessaline {

namespace {

// Put between the parts of texts that span several lines.
constexpr std::u16string_view kLineEnd = u"\r\n";

// The plural entries carry the digit 2 where the count goes.
std::u16string countText(int entry, std::int64_t n, const NumberFormat &format) {
    const std::u16string text = GetProgramText(entry);
    const std::u16string count = FormatInteger(n, format);
    std::u16string out;
    for (const char16_t c : text) {
        if (c == u'2')
            out += count;
        else
            out += c;
    }
    return out;
}

}  // namespace

std::u16string TextboxStatusText(std::int64_t n, const NumberFormat &format) {
    // Only exactly 1 takes the singular entry; 0 and every larger count use the plural one.
    return n == 1 ? GetProgramText(entries::kTextboxOneCharacter) : countText(entries::kTextboxCharacters, n, format);
}

std::u16string ClipboardStatusText(std::int64_t n, const NumberFormat &format) {
    // Zero is checked first, so an empty clipboard gets its own text rather than a count of 0
    // bytes.
    if (n == 0)
        return GetProgramText(entries::kClipboardEmpty);
    return n == 1 ? GetProgramText(entries::kClipboardOneByte) : countText(entries::kClipboardBytes, n, format);
}

std::u16string ClipboardTooLongText(std::int64_t n, std::int64_t maxSize, const NumberFormat &format) {
    // The two line ends leave an empty line between the clipboard's size and the limit.
    return GetProgramText(entries::kClipboardTooLong) + u": " + FormatSizeText(n, format) + std::u16string(kLineEnd) +
           std::u16string(kLineEnd) + GetProgramText(entries::kSizeLimit) + u" " + FormatSizeText(maxSize, format) +
           u".";
}

std::u16string FileNotSavedText(std::u16string_view path, std::u16string_view reason, bool leftIncomplete) {
    // The placeholders are filled in order: the path first, then the reason.
    std::u16string text = FillPlaceholders(GetProgramText(entries::kFileNotSaved), {path, reason});
    if (leftIncomplete)
        text += std::u16string(kLineEnd) + FillPlaceholders(GetProgramText(entries::kFileLeftIncomplete), {path});
    return text;
}

std::u16string ClipboardErrorText(bool outOfMemory, std::u16string_view description) {
    if (outOfMemory)
        return GetProgramText(entries::kClipboardNoMemory);
    // An empty description from the platform falls back to the program's own entry.
    return description.empty() ? GetProgramText(entries::kClipboardUnavailable) : std::u16string(description);
}

std::u16string ConfirmUnmappableText(std::int64_t count, std::u16string_view characters, const NumberFormat &format) {
    return FillPlaceholders(GetProgramText(entries::kConfirmUnmappable),
                            {FormatInteger(count, format), UnmappableCharactersText(characters, GetProgramText, format)});
}

TextLimitCut CutToLimit(std::u16string_view text, std::ptrdiff_t caret, std::ptrdiff_t maxSize) {
    const auto size = static_cast<std::ptrdiff_t>(text.size());
    // The excess is counted in record characters: with maxSize 10, a text whose record holds 12
    // has an excess of 2, and a text at or under the limit needs no cut.
    const std::ptrdiff_t excess = static_cast<std::ptrdiff_t>(RecordLength(text)) - maxSize;
    if (excess <= 0)
        return {};
    // Clamped so that a caret outside the text cannot index past either end.
    caret = std::clamp<std::ptrdiff_t>(caret, 0, size);
    const auto at = [&](std::ptrdiff_t i) { return text[static_cast<std::size_t>(i)]; };
    // The character in front of the caret, or the first one when the caret
    // is at the start; a key stroke may bring a surrogate pair, and Return
    // a line break that the record holds as two characters.
    std::ptrdiff_t start = 0;
    if (caret > 0) {
        start = caret - 1;
        // Stepping back to the high surrogate, or to the CR of a CR LF, lets the cut remove the
        // character whole.
        if (start > 0 && IsLowSurrogate(at(start)) && IsHighSurrogate(at(start - 1)))
            --start;
        else if (start > 0 && at(start) == u'\n' && at(start - 1) == u'\r')
            --start;
    }
    const RecordCharacter typed = RecordCharacterAt(text, static_cast<std::size_t>(start));
    // With an excess of 1, a typed line break (record length 2) goes on its own, leaving the
    // record one under the limit.
    if (excess <= typed.length)
        return {true, start, typed.units};
    // The text grew by more than one character: keep the longest start whose record fits, in whole
    // characters. For "ab", a line break, then "c", with maxSize 3, "ab" fits (2), the break would
    // make 4, so keep is 2 and the rest goes.
    std::ptrdiff_t keep = 0;
    std::ptrdiff_t length = 0;
    while (keep < size) {
        const RecordCharacter next = RecordCharacterAt(text, static_cast<std::size_t>(keep));
        if (length + next.length > maxSize)
            break;
        length += next.length;
        keep += next.units;
    }
    return {true, keep, size - keep};
}

std::u16string MailSizeLimitText(const NumberFormat &format) {
    // Shifting by 20 turns bytes into whole megabytes; any remainder is dropped.
    return FormatInteger(kMaxMailSize >> 20, format) + u' ' + GetProgramText(entries::kMegabytesUnit);
}

std::u16string InputTooLargeText(std::u16string_view input, const NumberFormat &format) {
    return FillPlaceholders(GetProgramText(entries::kInputTooLarge), {input, MailSizeLimitText(format)});
}

std::vector<TerminalLine> EncryptFailureLines(OutcomeReason reason, const MessageNotice &notice,
                                              std::int64_t textLength, const NumberFormat &format) {
    switch (reason) {
    case OutcomeReason::EmptyText:
        return {{false, GetProgramText(entries::kNothingToEncrypt)}};
    case OutcomeReason::TextTooLong:
        return {{false, FillPlaceholders(GetProgramText(entries::kTextTooLong),
                                         {FormatInteger(textLength, format), FormatInteger(kMaxMessageSize, format)})}};
    default:
        return {{false, NoticeText(notice, GetProgramText, format)}};
    }
}

std::vector<TerminalLine> DecryptFailureLines(const DecryptFailure &failure, bool fromClipboard,
                                              std::u16string_view input, bool noTolerant, const NumberFormat &format) {
    // Made only in the cases that use the notice's words.
    const auto windowsWords = [&] { return NoticeText(failure.notice, GetProgramText, format); };
    switch (failure.reason) {
    case OutcomeReason::ClipboardEmpty:
        // The three clipboard reasons keep the windows' words only for clipboard input; for a file
        // or standard input each has a text of its own.
        return {{false, fromClipboard ? windowsWords() : GetProgramText(entries::kNothingToDecrypt)}};
    case OutcomeReason::ClipboardTooShort:
        return {{false, fromClipboard ? windowsWords() : GetProgramText(entries::kInputTooShort)}};
    case OutcomeReason::ClipboardTooLong:
        return {{false, fromClipboard ? windowsWords() : InputTooLargeText(input, format)}};
    case OutcomeReason::NoBlock: {
        std::vector<TerminalLine> lines{
            {false, fromClipboard ? windowsWords() : FillPlaceholders(GetProgramText(entries::kNoMessageFound), {input})}};
        // A quoted block is read past by the tolerant search; when even that
        // found nothing to decrypt, the key is the likely cause.
        if (failure.looksQuotedOrIndented)
            lines.push_back({true, GetProgramText(noTolerant ? entries::kQuotedHint : entries::kShortKeyHint)});
        return lines;
    }
    case OutcomeReason::WrongKeyOrDamage:
        // The engine tells apart the steps that failed, which matters to
        // nobody but a developer; the user needs the one likely cause.
        return {{false, FillPlaceholders(GetProgramText(entries::kNotDecrypted),
                                         {FromAscii(std::to_string(failure.engineCode))})},
                {true, GetProgramText(entries::kShortKeyHint)}};
    // Each of these two reasons comes with the short-key hint, except a damaged record whose text
    // was read, which gets the recovered-text hint instead.
    case OutcomeReason::FoundNotDecrypted:
        return {{false, windowsWords()}, {true, GetProgramText(entries::kShortKeyHint)}};
    case OutcomeReason::RecordDamaged:
        return {{false, windowsWords()},
                {true, GetProgramText(failure.textRead ? entries::kTextRecoveredHint : entries::kShortKeyHint)}};
    // Any other reason is told in the windows' words alone, without a hint.
    default:
        return {{false, windowsWords()}};
    }
}

}  // namespace tessaline
