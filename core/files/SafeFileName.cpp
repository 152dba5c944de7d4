#include "core/files/SafeFileName.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "core/text/Entries.h"
#include "core/text/Placeholders.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"

namespace tessaline {

namespace {

constexpr std::size_t kMaxNameLength = 200;  // well inside every file system's limit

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

std::filesystem::path FilePath(std::u16string_view path) {
    const std::string utf8 = ToUtf8(path);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool isTaken(std::u16string_view path) {
    // A dangling link counts: a write that must not replace anything would
    // fail on it.
    std::error_code ec;
    return std::filesystem::symlink_status(FilePath(path), ec).type() != std::filesystem::file_type::not_found;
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
    if (out.size() > kMaxNameLength) {
        // Half a surrogate pair is no character any file system can store.
        const bool splitsPair = IsHighSurrogate(out[kMaxNameLength - 1]) && IsLowSurrogate(out[kMaxNameLength]);
        out.resize(splitsPair ? kMaxNameLength - 1 : kMaxNameLength);
    }
    while (!out.empty() && (out.back() == kDot || out.back() == kSpace)) out.pop_back();
    if (isReservedOnWindows(out)) out.insert(out.begin(), kMark);
    return out;
}

std::u16string NumberedFileName(std::size_t number) {
    const std::string digits = std::to_string(number);
    return FillPlaceholders(GetProgramText(entries::kNumberedFileName),
                            {std::u16string(digits.begin(), digits.end())});
}

std::u16string UnusedPath(std::u16string_view dir, std::u16string_view baseName) {
    // As the toolkit joined them: an empty folder is the current one.
    std::u16string folder = dir.empty() ? std::u16string(u".") : std::u16string(dir);
    if (folder.back() != kSeparator) folder += kSeparator;
    std::u16string candidate = folder + std::u16string(baseName);
    if (!isTaken(candidate)) return candidate;
    const std::size_t dot = baseName.rfind(kDot);
    const bool hasExtension = dot != std::u16string_view::npos && dot > 0;
    const std::u16string_view stem = hasExtension ? baseName.substr(0, dot) : baseName;
    const std::u16string_view extension = hasExtension ? baseName.substr(dot) : std::u16string_view();
    for (unsigned long long i = 1;; ++i) {
        candidate = folder + std::u16string(stem) + u'-' + FromAscii(std::to_string(i)) + std::u16string(extension);
        if (!isTaken(candidate)) return candidate;
    }
}

}  // namespace tessaline
