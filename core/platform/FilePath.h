// Paths in the core are UTF-16, as the person named them and as the front-ends
// hold them; the system names files in its own form (UTF-16 on Windows, bytes
// on POSIX). This is the one place where a path crosses between the two.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaline {

// The longest name of one file (one step of a path) that the system takes, in
// the units that FileNameLength counts: 255 bytes on POSIX, 255 UTF-16 units
// on Windows. A file system may take fewer; opening the name then fails.
inline constexpr std::size_t kMaxFileNameLength = 255;

// How long name is in the system's units: its bytes on POSIX, its UTF-16
// units on Windows.
std::size_t FileNameLength(std::u16string_view name);

// A path in the system's form, as the standard library opens it. Never throws.
std::filesystem::path FilePath(std::u16string_view path);

// A path the system gave, as the core holds it.
std::u16string FromFilePath(const std::filesystem::path &path);

// path as the person knows it, to be shown: with the system's separators
// ("\\" on Windows, where the core's paths may hold "/").
inline std::u16string NativeSeparators(std::u16string path) {
#ifdef _WIN32
    for (char16_t &c : path)
        if (c == u'/') c = u'\\';
#endif
    return path;
}

}  // namespace tessaline
