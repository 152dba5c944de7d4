#include "core/platform/UserNumberFormat.h"

#include "core/text/Unicode.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

namespace tessaline {

namespace {

// The locale the environment names for numbers, by the variables' order of
// precedence; empty when none is set.
std::string numericLocaleName() {
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value && *value) return value;
    }
    return {};
}

bool isCLocale(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// "de" of "de_DE.UTF-8" or "de@euro".
std::u16string languageOf(std::string_view name) {
    return FromAscii(name.substr(0, name.find_first_of("_.@")));
}

}  // namespace

NumberFormat UserNumberFormat() {
    const std::string name = numericLocaleName();
    if (isCLocale(name)) return {};
    const locale_t locale = ::newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return {};
    // Current on this thread only while it is read: the program's global
    // locale stays "C", which the standard streams and conversions rely on.
    const locale_t previous = ::uselocale(locale);
    const lconv *conventions = std::localeconv();
    const std::string separator = conventions->thousands_sep ? conventions->thousands_sep : "";
    const std::string grouping = conventions->grouping ? conventions->grouping : "";
    ::uselocale(previous);
    ::freelocale(locale);

    if (!IsValidUtf8(separator)) return {};
    // Each byte of grouping is a group's size, the last one repeating;
    // CHAR_MAX ends the grouping.
    const auto size = [&](std::size_t i, int otherwise) {
        if (i >= grouping.size()) return otherwise;
        const int n = static_cast<unsigned char>(grouping[i]);
        return n == CHAR_MAX ? 0 : n;
    };
    const int first = size(0, 0);
    NumberFormat format = GroupedNumberFormat(FromUtf8(separator), u"-", first, size(1, first));
    format.language = languageOf(name);
    return format;
}

}  // namespace tessaline
