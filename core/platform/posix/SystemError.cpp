#include "core/platform/SystemError.h"

#include "core/text/Unicode.h"

#include <cstring>
#include <string>

namespace tessaline {

namespace {

constexpr std::size_t kMessageBufferSize = 256;

// strerror_r comes in two shapes: the GNU one returns the text (which may
// not be in the buffer), the POSIX one fills the buffer and returns 0.
[[maybe_unused]] const char *messageOf(const char *result, const char *) { return result; }
[[maybe_unused]] const char *messageOf(int result, const char *buffer) { return result == 0 ? buffer : nullptr; }

}  // namespace

std::u16string SystemErrorText(int code) {
    char buffer[kMessageBufferSize] = {};
    const char *message = messageOf(::strerror_r(code, buffer, sizeof buffer), buffer);
    if (!message || !*message) return UndescribedErrorText(code);
    // The text is in the language of the person's locale, in its encoding,
    // which is UTF-8 on every system this runs on.
    return FromUtf8(message);
}

}  // namespace tessaline
