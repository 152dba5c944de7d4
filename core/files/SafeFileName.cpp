#include "core/files/SafeFileName.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "core/platform/FilePath.h"
#include "core/text/Entries.h"
#include "core/text/Placeholders.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"

namespace tessaline {

namespace {

// The free-name search adds at most "-" and the digits of kMaxNumberedNames,
// which a safe name leaves room for.
constexpr std::size_t kNumberRoom = 5;
static_assert(kMaxNumberedNames <= 9999, "a number takes at most four digits");
constexpr std::size_t kMaxSafeNameLength = kMaxFileNameLength - kNumberRoom;

constexpr char16_t kDot = u'.';
constexpr char16_t kSpace = u' ';
constexpr char16_t kSeparator = u'/';
constexpr char16_t kMark = u'_';

bool isUnsafe(char16_t c) {
    return c < 32 || c == 127 || (c >= 0x80 && c < 0xA0) || c == u'/' || c == u'\\' || c == u':' || c == u'<' ||
           c == u'>' || c == u'"' || c == u'|' || c == u'?' || c == u'*';
}

std::u16string_view trimmed(std::u16string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Windows opens the device, not a file, for these names, whatever follows the
// first dot; COM0 and LPT0 and the superscript digits count too.
bool isReservedOnWindows(std::u16string_view name) {
    std::u16string stem;
    for (const char16_t c : trimmed(name.substr(0, name.find(kDot))))
        stem += static_cast<char16_t>(UpperInCodePage(c));
    static constexpr std::array<std::u16string_view, 6> kDevices = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$",
                                                                     u"CONOUT$"};
    for (const std::u16string_view device : kDevices)
        if (stem == device) return true;
    if (stem.size() != 4 || !(stem.starts_with(u"COM") || stem.starts_with(u"LPT"))) return false;
    const char16_t digit = stem[3];
    return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
}

// The longest start of text that takes at most room units, cut between
// characters.
std::u16string_view fittingStart(std::u16string_view text, std::size_t room) {
    std::size_t end = 0;
    std::size_t used = 0;
    while (end < text.size()) {
        std::size_t units = 0;
        CodePointAt(text, end, &units);
        const std::size_t length = FileNameLength(text.substr(end, units));
        if (used + length > room) break;
        used += length;
        end += units;
    }
    return text.substr(0, end);
}

// name cut to room units, without the dots and spaces that the cut leaves at
// its end: the extension stays whole when a part of the stem stays beside
// it, so that the file still opens with its program.
std::u16string cutToFit(std::u16string_view name, std::size_t room) {
    std::u16string out(name);
    if (FileNameLength(name) > room) {
        const std::size_t dot = name.rfind(kDot);
        const std::size_t extensionLength = dot == 0 || dot == std::u16string_view::npos
                                                ? room
                                                : FileNameLength(name.substr(dot));
        const std::u16string_view stem =
            extensionLength < room ? fittingStart(name.substr(0, dot), room - extensionLength) : std::u16string_view();
        out = stem.empty() ? std::u16string(fittingStart(name, room))
                           : std::u16string(stem) + std::u16string(name.substr(dot));
    }
    while (!out.empty() && (out.back() == kDot || out.back() == kSpace)) out.pop_back();
    return out;
}

enum class Lookup { Free, Taken, Failed };

Lookup lookUp(std::u16string_view path, std::u16string *reason) {
    // Only what exists takes a name, a dangling link too: a write that must
    // not replace anything would fail on it. Any other answer (a name too
    // long for the file system, a folder that may not be searched) would be
    // the same for every number.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(FilePath(path), ec);
    if (status.type() == std::filesystem::file_type::not_found) return Lookup::Free;
    if (ec) {
        *reason = FromUtf8(ec.message());
        return Lookup::Failed;
    }
    return Lookup::Taken;
}

}  // namespace

std::u16string SafeBaseName(std::u16string_view name) {
    // Cut at the last separator first, so "dir/../x" yields "x", not "..x".
    const std::size_t cut = name.find_last_of(u"/\\");
    const std::u16string_view base = cut == std::u16string_view::npos ? name : name.substr(cut + 1);
    std::u16string out;
    out.reserve(base.size());
    for (const char16_t c : base)
        if (!isUnsafe(c)) out += c;
    out = trimmed(std::u16string_view(out).substr(std::min(out.find_first_not_of(kDot), out.size())));
    std::u16string safe = cutToFit(out, kMaxSafeNameLength);
    // The mark needs room of its own.
    if (isReservedOnWindows(safe)) safe = kMark + cutToFit(out, kMaxSafeNameLength - 1);
    return safe;
}

std::u16string NumberedFileName(std::size_t number) {
    const std::string digits = std::to_string(number);
    return FillPlaceholders(GetProgramText(entries::kNumberedFileName),
                            {std::u16string(digits.begin(), digits.end())});
}

UnusedPathOutcome UnusedPath(std::u16string_view dir, std::u16string_view baseName) {
    // As the toolkit joined them: an empty folder is the current one.
    std::u16string folder = dir.empty() ? std::u16string(u".") : std::u16string(dir);
    if (folder.back() != kSeparator) folder += kSeparator;
    const std::size_t dot = baseName.rfind(kDot);
    const bool hasExtension = dot != std::u16string_view::npos && dot > 0;
    const std::u16string_view stem = hasExtension ? baseName.substr(0, dot) : baseName;
    const std::u16string_view extension = hasExtension ? baseName.substr(dot) : std::u16string_view();
    UnusedPathOutcome outcome;
    for (int i = 0; i <= kMaxNumberedNames; ++i) {
        const std::u16string name = i == 0 ? std::u16string(baseName)
                                           : std::u16string(stem) + u'-' + FromAscii(std::to_string(i)) +
                                                 std::u16string(extension);
        const std::u16string candidate = folder + name;
        switch (lookUp(candidate, &outcome.reason)) {
        case Lookup::Free:
            outcome.found = true;
            outcome.path = candidate;
            return outcome;
        case Lookup::Failed:
            outcome.path = candidate;
            return outcome;
        case Lookup::Taken:
            break;
        }
    }
    outcome.path = folder + std::u16string(baseName);
    outcome.reason = FromUtf8(std::make_error_code(std::errc::file_exists).message());
    return outcome;
}

}  // namespace tessaline
