/*
 * Reads and writes the clipboard on POSIX systems by running a separate helper program through
 * ReadWithHelper and HoldWithHelper, then turns each run into a ClipboardFailure and a detail text
 * for the person. Both public functions pass the run through succeeded, which sets *failure on
 * every path and *detail on each failing path except NoDisplay.
 */
#include "cli/ClipboardBridge.h"

#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "core/platform/SystemError.h"
#include "core/platform/posix/ClipboardHelper.h"
#include "core/platform/posix/ClipboardProtocol.h"
#include "core/text/Unicode.h"

namespace tessaline::cli {

using namespace clipboard;

namespace {

std::u16string trimmed(std::u16string text) {
    // Blank means a space or any of tab, line feed, vertical tab, form feed and carriage return,
    // so "  no display\n" becomes "no display".
    const auto isBlank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (!text.empty() && isBlank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    return text.substr(start);
}

// True when the helper did its part; otherwise what went wrong, in words for
// the person.
bool succeeded(const HelperRun &run, ClipboardFailure *failure, std::u16string *detail) {
    *failure = ClipboardFailure::Failed;
    // Failed is set before the switch, so every outcome except Done and NoDisplay reports Failed,
    // with the reason carried in *detail.
    switch (run.outcome) {
    case HelperOutcome::Done:
        *failure = ClipboardFailure::None;
        return true;
    case HelperOutcome::NoDisplay:
        *failure = ClipboardFailure::NoDisplay;
        return false;
    case HelperOutcome::NotRunnable:
        *detail = ShowNameBytes(FromUtf8Name(run.path)) + u": " + SystemErrorText(run.error);
        return false;
    case HelperOutcome::SystemError:
        *detail = SystemErrorText(run.error);
        return false;
    case HelperOutcome::TimedOut:
        *detail = Text(entries::kClipboardHelperTimedOut, {Decimal(kHelperTimeoutSeconds)});
        return false;
    case HelperOutcome::Failed:
        break;
    }
    // A helper that failed on its own is described by what it said, trimmed; when it said nothing,
    // a stock text stands in.
    const std::u16string said = trimmed(FromUtf8(run.messages));
    *detail = said.empty() ? GetText(entries::kClipboardHelperEnded) : said;
    return false;
}

}  // namespace

std::optional<std::u16string> ReadClipboard(ClipboardFailure *failure, std::u16string *detail) {
    std::string text;
    // The helper hands the text over as UTF-8; on failure the optional stays empty and *failure
    // tells why.
    if (!succeeded(ReadWithHelper(&text), failure, detail)) return std::nullopt;
    return FromUtf8(text);
}

bool WriteClipboard(std::u16string_view text, ClipboardFailure *failure, std::u16string *detail) {
    return succeeded(HoldWithHelper(ToUtf8(text), false), failure, detail);
}

}  // namespace tessaline::cli
