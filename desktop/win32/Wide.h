// The core's UTF-16 strings and the wide strings of the Windows API hold the
// same 16-bit units, so a view of one is a view of the other; no copy is made
// on the way to or from the system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaline::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the Windows API's wchar_t is 16 bits wide");

// The text as the API's wide characters; NUL-terminated, as the API expects,
// because std::u16string always is.
inline const wchar_t *WideChars(const std::u16string &text) { return reinterpret_cast<const wchar_t *>(text.c_str()); }

// Writable units of text, for calls that fill a buffer the caller sized.
inline wchar_t *WideBuffer(std::u16string &text) { return reinterpret_cast<wchar_t *>(text.data()); }

// Wide characters from the system as the core's text.
inline std::u16string_view Utf16View(const wchar_t *units, std::size_t count) {
    return {reinterpret_cast<const char16_t *>(units), count};
}
inline std::u16string_view Utf16View(const wchar_t *nulTerminated) {
    return Utf16View(nulTerminated, std::char_traits<wchar_t>::length(nulTerminated));
}

}  // namespace tessaline::win32
