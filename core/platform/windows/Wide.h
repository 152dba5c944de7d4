// UTF-16 of the core and the wide strings of the Windows API are the same
// units; these copy between the two types.
#pragma once

#include <string>
#include <string_view>

namespace tessaline::windows {

inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

inline std::u16string FromWide(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace tessaline::windows
