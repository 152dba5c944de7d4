#include "core/platform/FilePath.h"

#include "core/platform/windows/Wide.h"

namespace tessaline {

std::size_t FileNameLength(std::u16string_view name) { return name.size(); }

// The wide form as it is: a conversion through another encoding could lose a
// name that is not well-formed UTF-16, which the system allows.
std::filesystem::path FilePath(std::u16string_view path) { return std::filesystem::path(windows::Wide(path)); }

std::u16string FromFilePath(const std::filesystem::path &path) { return windows::FromWide(path.native()); }

}  // namespace tessaline
