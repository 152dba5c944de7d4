/*
 * Builds the help screen and the short usage from text-table entries in the current language, with
 * the indentation made here because the table's texts carry none. HelpText starts from ShortUsage
 * and appends each section after a blank line. It fills the decrypt entries with the mail size
 * limit and the name of the text line end, and the attach entry with its file count and total
 * size. Each option's first line is indented by four spaces and its description by eight.
 */
#include "cli/HelpText.h"

#include <string_view>

#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "cli/System.h"
#include "core/message/OutgoingFiles.h"
#include "core/message/StatusText.h"

namespace tessaline::cli {

namespace {

// The options are listed under the options heading in this order.
constexpr int kOptionEntries[] = {
    entries::kHelpKeyFile,
    entries::kHelpOutput,
    entries::kHelpClipboard,
    entries::kHelpStrict,
    entries::kHelpKeepLineEnds,
    entries::kHelpAttach,
    entries::kHelpSaveAttachments,
    entries::kHelpNoTolerant,
    entries::kHelpLanguage,
    entries::kHelpHelp,
    entries::kHelpVersion,
};

// The table keeps texts free of leading spaces; the layout is made here.
std::u16string indented(std::u16string_view text, std::size_t spaces) {
    const std::u16string pad(spaces, u' ');
    std::u16string out;
    // Every line, including the piece after the last newline, gets the pad and a newline: "a\nb"
    // with 4 spaces gives "    a\n    b\n".
    for (;;) {
        const std::size_t end = text.find(u'\n');
        out += pad;
        out += text.substr(0, end);
        out += u'\n';
        if (end == std::u16string_view::npos) return out;
        text.remove_prefix(end + 1);
    }
}

// "LF" or "CR LF", as the texts name line ends.
std::u16string lineEndName(std::u16string_view lineEnd) {
    std::u16string name;
    // Any unit other than CR is named LF, so "\r\n" gives "CR LF".
    for (char16_t c : lineEnd) {
        if (!name.empty()) name += u' ';
        name += c == u'\r' ? u"CR" : u"LF";
    }
    return name;
}

}  // namespace

std::u16string ShortUsage() { return GetText(entries::kHelpUsage) + u'\n' + indented(GetText(entries::kHelpSynopsis), 4); }

std::u16string HelpText() {
    std::u16string out = ShortUsage();
    out += u'\n' + GetText(entries::kHelpEncrypt) + u'\n';
    out += u'\n' + Text(entries::kHelpDecrypt, {MailSizeLimitText(LocaleNumbers())}) + u'\n';
    out += u'\n' + Text(entries::kHelpDecryptLineEnds, {lineEndName(TextLineEnd())}) + u'\n';
    out += u'\n' + GetText(entries::kHelpOtherCommands) + u'\n';
    out += u'\n' + GetText(entries::kHelpOptions) + u'\n';
    for (int entry : kOptionEntries) {
        // The limits come from the code that enforces them.
        const std::u16string text =
            entry == entries::kHelpAttach
                ? Text(entry, {Decimal(kMaxAttachedFiles), FormatKilobytes(kMaxAttachedTotal, LocaleNumbers())})
                : GetText(entry);
        // The first line names the option, the rest describe it.
        const std::size_t firstEnd = text.find(u'\n');
        out += indented(std::u16string_view(text).substr(0, firstEnd), 4);
        // An entry with no newline has no description, so only its name line is added.
        if (firstEnd != std::u16string::npos) out += indented(std::u16string_view(text).substr(firstEnd + 1), 8);
    }
    out += u'\n' + GetText(entries::kHelpKeysAndStatus) + u'\n';
    out += u'\n' + GetText(entries::kHelpExamples) + u'\n' + indented(GetText(entries::kHelpExampleLines), 4);
    return out;
}

}  // namespace tessaline::cli
