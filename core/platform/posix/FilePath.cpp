#include "core/platform/FilePath.h"

#include "core/text/Unicode.h"

namespace tessaline {

// The names are UTF-8 on every system this runs on, but a name may still be
// any bytes: such a name is kept as the bytes it is, and only shown changed.
std::size_t FileNameLength(std::u16string_view name) { return ToUtf8Name(name).size(); }

std::filesystem::path FilePath(std::u16string_view path) { return std::filesystem::path(ToUtf8Name(path)); }

std::u16string FromFilePath(const std::filesystem::path &path) { return FromUtf8Name(path.native()); }

}  // namespace tessaline
