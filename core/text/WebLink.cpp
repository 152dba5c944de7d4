/*
 * Builds the message and title shown when a web address could not be opened, and gives the build's
 * publisher address and a path's extension. WebLinkFailureText takes the program's text entries
 * and fills the shown code into one. For three shell codes it adds a reason after an empty line,
 * and the no-association reason names the address's extension through FileExtension.
 */
#include "core/text/WebLink.h"

#include "core/text/Entries.h"
#include "core/text/Placeholders.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"

#include <string>

namespace tessaline {

namespace {

// The shell's results that carry a reason of their own.
constexpr int kShellNoAssociation = 31;
constexpr int kShellOutOfMemory = 8;
constexpr int kShellFileNotFound = 2;

constexpr std::u16string_view kEmptyLine = u"\r\n\r\n";

// Capitals of ASCII and of Latin-1 (0xC0..0xDE, except the multiplication sign 0xD7) sit 0x20
// below their small letters, so 'É' (0xC9) becomes 'é' (0xE9); every other unit is returned
// unchanged.
char16_t latin1Lower(char16_t c) {
    const bool capital = (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    return capital ? static_cast<char16_t>(c + 0x20) : c;
}

// The code as the message has always shown it: a space where a minus sign
// would stand.
std::u16string shownCode(int code) {
    // For 31 the text is " 31", while for -5 it is "-5", the sign taking the place the space
    // would.
    std::u16string text = FromAscii(std::to_string(code));
    if (code >= 0) text.insert(text.begin(), u' ');
    return text;
}

}  // namespace

// Adjacent literals join, so u"" makes the build's TSN_WEB_ADDRESS string literal a UTF-16 one; an
// empty literal gives an empty address.
std::u16string_view PublisherWebAddress() { return u"" TSN_WEB_ADDRESS; }

bool PublisherNameIsLink() { return !PublisherWebAddress().empty(); }

std::u16string FileExtension(std::u16string_view path, bool lowerCase) {
    const std::size_t slash = path.find_last_of(u"/\\");
    const std::u16string_view last = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = last.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    // "C:\\dir.d\\Page.HTML" gives "HTML" ("html" when lowerCase is set), "dir.d/file" gives
    // empty, and "file." gives empty too, since nothing follows the dot.
    std::u16string extension(last.substr(dot + 1));
    if (lowerCase)
        for (char16_t &c : extension) c = latin1Lower(c);
    return extension;
}

std::u16string WebLinkFailureText(std::u16string_view address, std::optional<int> shellCode) {
    // Without a code there is nothing to fill in, so the plain sentence is the whole message.
    if (!shellCode) return GetProgramText(entries::kWebLinkFailed);
    std::u16string text = FillPlaceholders(GetProgramText(entries::kWebLinkFailedWithCode), {shownCode(*shellCode)});
    std::u16string reason;
    switch (*shellCode) {
    case kShellNoAssociation:
        reason = FillPlaceholders(GetProgramText(entries::kWebLinkNoAssociation), {FileExtension(address, true)});
        break;
    case kShellOutOfMemory:
        reason = GetProgramText(entries::kWebLinkOutOfMemory);
        break;
    case kShellFileNotFound:
        reason = GetProgramText(entries::kWebLinkTryAgain);
        break;
    // Any other code, a success code included, gets the code sentence alone, with no empty line
    // after it.
    default:
        return text;
    }
    // The CR LF pair twice ends the code sentence's line and leaves one blank line before the
    // reason.
    text += kEmptyLine;
    text += reason;
    return text;
}

std::u16string WebLinkFailureTitle() { return GetProgramText(entries::kWebLinkFailedTitle); }

}  // namespace tessaline
