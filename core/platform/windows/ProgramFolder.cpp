#include "core/platform/ProgramFolder.h"

#include <windows.h>

#include <vector>

namespace tessaline {

namespace {

constexpr std::size_t kMaxBufferSize = 1 << 16;  // the longest path Windows has

}  // namespace

std::u16string ExecutableFolder() {
    // Long paths can exceed MAX_PATH; grow until the name fits.
    for (std::size_t size = MAX_PATH; size <= kMaxBufferSize; size *= 2) {
        std::vector<wchar_t> buffer(size);
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length >= buffer.size()) continue;
        std::u16string path(buffer.data(), buffer.data() + length);
        const std::size_t separator = path.find_last_of(u"\\/");
        if (separator == std::u16string::npos) return {};
        // A drive's root keeps its separator: "C:" alone would name the
        // current folder of drive C.
        const bool root = separator > 0 && path[separator - 1] == u':';
        path.resize(root ? separator + 1 : separator);
        return path;
    }
    return {};
}

}  // namespace tessaline
