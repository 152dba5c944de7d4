/*
 * Turns the outcomes of the message pipelines into the words a person reads: NoticeText builds a
 * message box's text from a MessageNotice by its form, NoticeTitle its title, and NoticeLines the
 * same notice as terminal lines. The remaining functions word the warning about unmappable
 * characters, the text-box limit, a refused attachment and the attachment panel's status line.
 * Every wording is fetched through entry and filled through FillPlaceholders. Sizes and counts are
 * written as format says, while engine codes and record errors stay plain digits.
 */
#include "core/message/NoticeText.h"

#include "core/text/Entries.h"
#include "core/text/Placeholders.h"
#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"

namespace tessaline {

namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";

// Enough to find the culprits in a text; a Cyrillic or Chinese text would
// otherwise fill the box with every letter it uses.
constexpr std::size_t kNamedUnmappable = 5;

// The detail entry with its values filled in, in one pass (a file name that
// holds "%2" stays as it is); empty when the notice has none.
std::u16string detailLine(const MessageNotice &notice, const EntryLookup &entry) {
    // A detailEntry of 0 stands for no detail line, so the Closing form then adds only the closing
    // words.
    if (notice.detailEntry == 0)
        return {};
    const std::u16string text = entry(notice.detailEntry);
    const std::vector<std::u16string> &values = notice.detailValues;
    // Only the first two of detailValues are passed to the entry; any further values are not used.
    switch (values.size()) {
    case 0: return text;
    case 1: return FillPlaceholders(text, {values[0]});
    default: return FillPlaceholders(text, {values[0], values[1]});
    }
}

// The engine codes and record errors are shown as the program knows them,
// in plain digits, whatever the locale.
std::u16string plainNumber(std::int64_t n) { return FromAscii(std::to_string(n)); }

// "U+" codes are written with at least four upper-case hexadecimal digits.
std::u16string codeOf(char32_t c) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::u16string code;
    // Digits are taken from the lowest four bits up and each is put in front, so 0xE9 gives "9",
    // then "E9", padded below to "00E9"; for 0 the loop does not run and the padding gives "0000".
    for (; c != 0; c >>= 4) code.insert(code.begin(), static_cast<char16_t>(kDigits[c & 0xF]));
    if (code.size() < 4) code.insert(0, 4 - code.size(), u'0');
    return code;
}

}  // namespace

std::u16string NoticeText(const MessageNotice &notice, const EntryLookup &entry, const NumberFormat &format) {
    // An empty notice gives empty text whatever its form, so callers can show nothing for it.
    if (notice.isEmpty())
        return {};
    std::u16string text = entry(notice.textEntry);
    switch (notice.form) {
    case NoticeForm::Plain:
        break;
    case NoticeForm::WithCode:
        text += u" (" + plainNumber(notice.number) + u")";
        break;
    case NoticeForm::WithNumber:
        text += u" " + plainNumber(notice.number);
        break;
    case NoticeForm::Exclaimed:
        text += u'!';
        break;
    case NoticeForm::OverSize:
        // The size limit goes in a paragraph of its own, after a blank line.
        text += std::u16string(kLineEnd) + std::u16string(kLineEnd) + entry(entries::kSizeLimit) + u" " +
                FormatSizeText(notice.number, format) + u".";
        break;
    case NoticeForm::MessageSize:
        text += u" (" + FormatByteCount(notice.number, format) + u") " +
                entry(entries::kMessageSizeOnClipboard) + u"  " + entry(entries::kMessageSizeHint);
        break;
    case NoticeForm::ClipboardWrite:
        // notice.detail is appended as it stands, on its own line, without going through an entry.
        text += u" (" + FormatByteCount(notice.number, format) + u") " +
                entry(entries::kClipboardWriteFailed) + std::u16string(kLineEnd) + notice.detail;
        break;
    case NoticeForm::Closing: {
        const std::u16string detail = detailLine(notice, entry);
        text += std::u16string(kLineEnd) + std::u16string(kLineEnd);
        // The detail, when there is one, stands between blank lines ahead of the words that the
        // application closes.
        if (!detail.empty()) text += detail + std::u16string(kLineEnd) + std::u16string(kLineEnd);
        text += entry(entries::kApplicationWillClose);
        break;
    }
    }
    return text;
}

std::vector<std::u16string> NoticeLines(const MessageNotice &notice, const EntryLookup &entry,
                                        const NumberFormat &format) {
    if (notice.isEmpty())
        return {};
    if (notice.form != NoticeForm::Closing)
        return {NoticeText(notice, entry, format)};
    // For Closing, the terminal gets the text entry alone: the closing words are left out, as the
    // command ends anyway.
    std::vector<std::u16string> lines{entry(notice.textEntry)};
    if (std::u16string detail = detailLine(notice, entry); !detail.empty())
        lines.push_back(std::move(detail));
    return lines;
}

std::u16string NoticeTitle(const MessageNotice &notice, const EntryLookup &entry) {
    // A titleEntry of 0 means the notice has no title of its own.
    return notice.titleEntry == 0 ? std::u16string() : entry(notice.titleEntry);
}

std::u16string UnmappableCharactersText(std::u16string_view characters, const EntryLookup &entry,
                                        const NumberFormat &format) {
    // The characters are taken as code points rather than UTF-16 units, so the count below and
    // each code name refer to whole characters.
    const std::u32string distinct = CodePoints(characters);
    const std::u16string pattern = entry(entries::kUnmappableCharacter);
    std::u16string text;
    for (std::size_t i = 0; i < distinct.size() && i < kNamedUnmappable; ++i) {
        const char32_t c = distinct[i];
        // A control, format or spacing character would show as nothing, or
        // would break or reverse the line it stands in, and a combining mark
        // would sit on the quote before it; its code names it.
        std::u16string shown;
        // For such a character, shown stays empty and the pattern is filled with its code alone.
        if (IsPrintable(c) && !IsSpace(c) && !IsNonSpacingMark(c)) AppendCodePoint(shown, c);
        if (i > 0) text += u", ";
        text += FillPlaceholders(pattern, {shown, codeOf(c)});
    }
    // With seven characters, for example, five are named above and this adds the "more" entry with
    // 2.
    if (distinct.size() > kNamedUnmappable) {
        const auto more = static_cast<std::int64_t>(distinct.size() - kNamedUnmappable);
        text += u" " + FillPlaceholders(entry(entries::kUnmappableMore), {FormatInteger(more, format)});
    }
    return text;
}

std::u16string TextBoxLimitText(std::int64_t maxSize, const EntryLookup &entry, const NumberFormat &format) {
    return FillPlaceholders(entry(entries::kTextBoxLimit), {FormatByteCount(maxSize, format)});
}

std::u16string TextBoxLimitTitle(const EntryLookup &entry) { return entry(entries::kTooLargeTitle); }

std::u16string AttachRefusalText(const AttachOutcome &outcome, const EntryLookup &entry,
                                 const NumberFormat &format) {
    switch (outcome.refusal) {
    case AttachRefusal::None:
        break;
    case AttachRefusal::TooManyFiles:
        // The refusal names the limit on files rather than anything of the outcome.
        return FillPlaceholders(entry(entries::kTooManyFiles), {FormatInteger(kMaxAttachedFiles, format)});
    case AttachRefusal::NotAFile:
        return FillPlaceholders(entry(entries::kAttachNotAFile), {outcome.path});
    case AttachRefusal::Unreadable:
        return FillPlaceholders(entry(entries::kAttachUnreadable), {outcome.path, outcome.reason});
    case AttachRefusal::NameTaken:
        return FillPlaceholders(entry(entries::kAttachNameTaken), {outcome.name});
    case AttachRefusal::OverLimit:
        // The file, what the attached files would hold with it, and the limit are all written in
        // kilobytes.
        return FillPlaceholders(entry(entries::kAttachOverLimit),
                                {outcome.path, FormatKilobytes(outcome.total, format),
                                 FormatKilobytes(kMaxAttachedTotal, format)});
    }
    // A file that was attached yields empty text, as the header promises.
    return {};
}

std::u16string AttachedTotalText(std::int64_t total, const EntryLookup &entry, const NumberFormat &format) {
    // The status line shows the current total beside both limits: the most bytes and the most
    // files.
    return FillPlaceholders(entry(entries::kAttachedTotal),
                            {FormatKilobytes(total, format), FormatKilobytes(kMaxAttachedTotal, format),
                             FormatInteger(kMaxAttachedFiles, format)});
}

}  // namespace tessaline
