#include "cli/KeyPrompt.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "cli/InputText.h"
#include "cli/Paths.h"
#include "cli/System.h"
#include "core/keys/KeyRules.h"
#include "core/text/Unicode.h"

namespace tessaline::cli {

namespace {

// Far beyond any key; a longer first line is not a key file.
constexpr std::size_t kMaxKeyFileLine = 64 * 1024;

// Up to and including the first LF, at most limit bytes. Read a byte at a
// time: from standard input, whatever follows the line may be meant for
// someone else, and must stay unread.
bool readLine(std::FILE *stream, std::size_t limit, std::string *bytes) {
    while (bytes->size() < limit) {
        const int c = std::getc(stream);
        if (c == EOF) return !std::ferror(stream);
        bytes->push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    return true;
}

bool readRest(std::FILE *stream, std::size_t limit, std::string *bytes) {
    for (std::size_t n = 0; n < limit; ++n) {
        const int c = std::getc(stream);
        if (c == EOF) return !std::ferror(stream);
        bytes->push_back(static_cast<char>(c));
    }
    return true;
}

std::u16string errnoText() { return FromUtf8(std::generic_category().message(errno != 0 ? errno : EIO)); }

}  // namespace

std::optional<std::u16string> ReadKeyFile(std::u16string_view path, std::u16string *error) {
    const bool fromStdin = path == u"-";
    errno = 0;
    std::FILE *file = fromStdin ? stdin : OpenForReading(PathOf(path));
    if (!file) {
        *error = errnoText();
        return std::nullopt;
    }
    if (fromStdin) std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::string bytes;
    errno = 0;
    bool read = readLine(file, kMaxKeyFileLine, &bytes);
    // A UTF-16 line cannot be cut at a byte, so such a file is read on to its
    // end.
    if (read && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")))
        read = readRest(file, kMaxKeyFileLine, &bytes);
    if (!read) *error = errnoText();
    if (!fromStdin) std::fclose(file);
    if (!read) {
        EraseKeyCopy(bytes);
        return std::nullopt;
    }
    std::u16string text = DecodeText(bytes);
    EraseKeyCopy(bytes);
    const std::size_t end = text.find(u'\n');
    if (end != std::u16string::npos) text.resize(end);
    if (!text.empty() && text.back() == u'\r') text.pop_back();
    return text;
}

}  // namespace tessaline::cli
