// Paths as the person named them (UTF-16) and as the standard library opens
// them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/text/Unicode.h"

namespace tessaline::cli {

// Through UTF-8, which the standard reads as such on every system: the
// system's own form of the name, without a conversion that could throw.
inline std::filesystem::path PathOf(std::u16string_view path) {
    const std::string utf8 = ToUtf8(path);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::u16string FromPath(const std::filesystem::path &path) {
    const std::u8string utf8 = path.u8string();
    return FromUtf8(std::string(utf8.begin(), utf8.end()));
}

}  // namespace tessaline::cli
