#include "core/platform/FilePath.h"

#include "core/text/Unicode.h"

namespace tessaline {

// The names are UTF-8 on every system this runs on.
std::size_t FileNameLength(std::u16string_view name) { return ToUtf8(name).size(); }

std::filesystem::path FilePath(std::u16string_view path) { return std::filesystem::path(ToUtf8(path)); }

std::u16string FromFilePath(const std::filesystem::path &path) { return FromUtf8(path.native()); }

}  // namespace tessaline
