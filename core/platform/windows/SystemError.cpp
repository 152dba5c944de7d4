#include "core/platform/SystemError.h"

#include "core/text/Unicode.h"

#include <windows.h>

#include <string>

namespace tessaline {

std::u16string SystemErrorText(int code) {
    // The system allocates the text, so that no message is lost for being
    // longer than a buffer we guessed.
    wchar_t *buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    if (length == 0 || !buffer) return UndescribedErrorText(code);
    std::u16string text(buffer, buffer + length);
    ::LocalFree(buffer);
    // The system's texts end with a line end; the text goes into sentences.
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) text.pop_back();
    return text;
}

}  // namespace tessaline
