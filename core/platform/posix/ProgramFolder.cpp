#include "core/platform/ProgramFolder.h"

#include "core/text/Unicode.h"

#include <unistd.h>

#include <string>

namespace tessaline {

namespace {

constexpr std::size_t kFirstBufferSize = 256;
constexpr std::size_t kMaxBufferSize = 1 << 20;

}  // namespace

std::u16string ExecutableFolder() {
    // readlink says nothing of the length it needed, only that the buffer
    // was filled: grow until the name fits.
    for (std::size_t size = kFirstBufferSize; size <= kMaxBufferSize; size *= 2) {
        std::string buffer(size, '\0');
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) == buffer.size()) continue;
        buffer.resize(static_cast<std::size_t>(length));
        const std::size_t slash = buffer.rfind('/');
        if (slash == std::string::npos) return {};
        return FromUtf8Name(slash == 0 ? std::string("/") : buffer.substr(0, slash));
    }
    return {};
}

}  // namespace tessaline
