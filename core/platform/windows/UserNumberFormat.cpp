#include "core/platform/UserNumberFormat.h"

#include <windows.h>

#include <string>
#include <vector>

#include "core/platform/windows/Wide.h"

namespace tessaline {

namespace {

std::wstring localeInfo(LCTYPE type) {
    wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
    const int n = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, LOCALE_NAME_MAX_LENGTH);
    return n > 1 ? std::wstring(buffer, static_cast<std::size_t>(n - 1)) : std::wstring();
}

}  // namespace

NumberFormat UserNumberFormat() {
    // The grouping is written "3;0" (threes throughout), "3;2;0" (three, then
    // twos) or "3" (one group of three, then none): the sizes from the units
    // leftwards, a final 0 repeating the last one.
    const std::wstring grouping = localeInfo(LOCALE_SGROUPING);
    std::vector<int> sizes{0};
    for (const wchar_t c : grouping) {
        if (c == L';')
            sizes.push_back(0);
        else if (c >= L'0' && c <= L'9')
            sizes.back() = sizes.back() * 10 + (c - L'0');
    }
    const bool repeats = sizes.size() > 1 && sizes.back() == 0;
    if (repeats) sizes.pop_back();
    const int first = sizes.front();
    const int higher = sizes.size() > 1 ? sizes[1] : (repeats ? first : 0);
    NumberFormat format = GroupedNumberFormat(windows::FromWide(localeInfo(LOCALE_STHOUSAND)),
                                              windows::FromWide(localeInfo(LOCALE_SNEGATIVESIGN)), first, higher);
    format.language = windows::FromWide(localeInfo(LOCALE_SISO639LANGNAME));
    return format;
}

}  // namespace tessaline
