#include "cli/KeyPrompt.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "cli/InputText.h"
#include "cli/KeyBuffer.h"
#include "cli/System.h"
#include "core/keys/KeyRules.h"
#include "core/platform/FilePath.h"
#include "core/text/Unicode.h"

namespace tessaline::cli {

namespace {

// Far beyond any key; a longer first line is not a key file.
constexpr std::size_t kMaxKeyFileLine = 64 * 1024;
// The room a key file's stream reads through.
constexpr std::size_t kStreamBuffer = 4096;

// Up to and including the first LF, at most limit bytes. Read a byte at a
// time: from standard input, whatever follows the line may be meant for
// someone else, and must stay unread.
bool readLine(std::FILE *stream, std::size_t limit, KeyBuffer<char> &bytes) {
    for (std::size_t n = 0; n < limit; ++n) {
        const int c = std::getc(stream);
        if (c == EOF) return !std::ferror(stream);
        bytes.append(static_cast<char>(c));
        if (c == '\n') break;
    }
    return true;
}

bool readRest(std::FILE *stream, std::size_t limit, KeyBuffer<char> &bytes) {
    for (std::size_t n = 0; n < limit; ++n) {
        const int c = std::getc(stream);
        if (c == EOF) return !std::ferror(stream);
        bytes.append(static_cast<char>(c));
    }
    return true;
}

std::u16string errnoText() { return FromUtf8(std::generic_category().message(errno != 0 ? errno : EIO)); }

}  // namespace

std::optional<std::u16string> ReadKeyFile(std::u16string_view path, std::u16string *error, bool *othersMayRead) {
    const bool fromStdin = path == u"-";
    if (othersMayRead) *othersMayRead = false;
    // The stream reads through room of ours, which is overwritten once the
    // file is closed; standard input is read unbuffered, which leaves what
    // follows the line to the next reader.
    KeyBuffer<char> streamBuffer(kStreamBuffer);
    errno = 0;
    std::FILE *file = fromStdin ? stdin : OpenForReading(FilePath(path));
    if (!file) {
        *error = errnoText();
        return std::nullopt;
    }
    if (fromStdin)
        std::setvbuf(stdin, nullptr, _IONBF, 0);
    else
        std::setvbuf(file, streamBuffer.room(), _IOFBF, streamBuffer.capacity());
    if (!fromStdin && othersMayRead) *othersMayRead = OthersMayRead(file);
    // A line and, for UTF-16, the rest of the file behind it.
    KeyBuffer<char> bytes(2 * kMaxKeyFileLine);
    errno = 0;
    bool read = readLine(file, kMaxKeyFileLine, bytes);
    // A UTF-16 line cannot be cut at a byte, so such a file is read on to its
    // end.
    if (read && (bytes.view().starts_with("\xFF\xFE") || bytes.view().starts_with("\xFE\xFF")))
        read = readRest(file, kMaxKeyFileLine, bytes);
    if (!read) *error = errnoText();
    if (!fromStdin) std::fclose(file);
    if (!read) return std::nullopt;
    std::u16string text = DecodeText(bytes.view());
    KeepFirstLine(text);
    return text;
}

}  // namespace tessaline::cli
