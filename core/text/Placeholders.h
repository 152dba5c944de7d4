// Texts of the table with markers for what the program fills in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tessaline {

// text with every marker %1 to %99 replaced by values[n - 1], all in one pass,
// so that a value which itself holds "%2" stays as it is. A marker without a
// value, and a "%" that is not followed by a digit, stay as written.
std::u16string FillPlaceholders(std::u16string_view text, std::initializer_list<std::u16string_view> values);

}  // namespace tessaline
