/*
 * Splits settings key paths and builds the status texts that the settings stores return. Each
 * status puts the outcome code first, then the trimmed system text.
 */
#include "core/platform/SettingsKey.h"

#include "core/platform/Settings.h"
#include "core/platform/SystemError.h"
#include "core/text/Unicode.h"

#include <algorithm>

namespace tessaline {

namespace {

constexpr char16_t kKeySeparator = u'\\';
constexpr char16_t kGroupSeparator = u'/';

// ASCII white space: space, tab, line feed, vertical tab, form feed and carriage return.
bool isSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

std::optional<SettingsKey> ParseSettingsKey(std::u16string_view keyPath) {
    std::vector<std::u16string_view> parts;
    // Splits at every backslash and keeps empty parts, so "Software\A\\B" gives an empty third
    // part that the check below rejects. A path with no backslash gives one part.
    for (std::size_t start = 0;;) {
        const std::size_t end = keyPath.find(kKeySeparator, start);
        parts.push_back(keyPath.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos) break;
        start = end + 1;
    }
    // An organisation and an application must both follow "Software", so "Software\A" fails.
    if (parts.size() < 3 || !EqualsIgnoringAsciiCase(parts[0], u"Software")) return std::nullopt;
    for (const std::u16string_view part : parts) {
        if (part.empty() || part.find(kGroupSeparator) != std::u16string_view::npos) return std::nullopt;
    }
    SettingsKey key{std::u16string(parts[1]), std::u16string(parts[2]), {}};
    for (std::size_t i = 3; i < parts.size(); ++i) key.groups.emplace_back(parts[i]);
    return key;
}

std::u16string SettingsSystemText(int code) {
    std::u16string text = SystemErrorText(code);
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    // Trims before cutting, so the limit counts only the text itself; a text of spaces alone gives
    // an empty string.
    return text.substr(begin, std::min(end - begin, kSettingsSystemTextLength));
}

std::u16string SettingsWriteFailure(int code) {
    // The error number leads the status, because callers read only its first character.
    return FromAscii(std::to_string(code)) + u" Unable to create (or find) key.  " + SettingsSystemText(code);
}

std::u16string SettingsWritten(bool existed, int code) {
    return (existed ? u"0 Key already exists.  " : u"0 New key created.  ") + SettingsSystemText(code);
}

}  // namespace tessaline
