#include "cli/Console.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/CliTexts.h"
#include "cli/System.h"
#include "core/platform/FilePath.h"
#include "core/platform/LargeMemory.h"
#include "core/platform/UserNumberFormat.h"
#include "core/text/Placeholders.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"

namespace tessaline::cli {

namespace {

// kind names the line's sort in the current language ("error", "Fehler");
// before the table is loaded, the English word stands.
void printLine(int kind, std::string_view english, std::u16string_view text) {
    std::string line = std::string(kProgramName) + ": ";
    if (kind != 0) {
        const std::u16string word = GetProgramText(kind);
        line += word.empty() ? std::string(english) : ToUtf8(word);
        line += ": ";
    }
    line += ToUtf8(ShowNameBytes(text));
    line += '\n';
    WriteStandardError(line);
}

std::u16string errnoText(int error) {
    return FromUtf8(std::generic_category().message(error != 0 ? error : EIO));
}

constexpr std::size_t kReadChunk = 1 << 16;

// Reads stream to its end, or until the gauge stops it; false with errno's
// text when a read fails. The first read asks for first bytes: a file whose
// size is known is read in one piece, and no more room than it takes is
// filled before it is read into.
bool readAll(std::FILE *stream, InputGauge &gauge, std::string *bytes, std::u16string *error,
             std::size_t first = kReadChunk) {
    // One byte beyond the bound tells that there are more.
    const auto most = static_cast<std::size_t>(gauge.maxBytes()) + 1;
    for (std::size_t chunk = first;; chunk = kReadChunk) {
        const std::size_t old = bytes->size();
        const std::size_t want = std::min(chunk, most - old);
        bytes->resize(old + want);
        errno = 0;
        const std::size_t got = std::fread(bytes->data() + old, 1, want, stream);
        bytes->resize(old + got);
        // Once the end is reached, all is there to be judged as a whole.
        if (got == want) {
            if (!gauge.examine(*bytes)) return true;
            continue;
        }
        if (std::ferror(stream)) {
            *error = errnoText(errno);
            return false;
        }
        return true;
    }
}

}  // namespace

void PrintError(std::u16string_view text) { printLine(entries::kErrorLine, "error", text); }
void PrintHint(std::u16string_view text) { printLine(entries::kHintLine, "hint", text); }
void PrintWarning(std::u16string_view text) { printLine(entries::kWarningLine, "warning", text); }
void PrintNote(std::u16string_view text) { printLine(0, {}, text); }
void PrintRemark(std::u16string_view text) { printLine(entries::kRemarkLine, "note", text); }

std::u16string GetText(int n) { return GetProgramText(n); }

std::u16string Text(int entry, std::initializer_list<std::u16string_view> values) {
    return FillPlaceholders(GetProgramText(entry), values);
}

std::u16string Decimal(std::int64_t n) { return FromAscii(std::to_string(n)); }

NumberFormat LocaleNumbers() {
    static const NumberFormat locale = UserNumberFormat();
    return ProgramNumberFormat(locale);
}

bool IsStandardStream(std::u16string_view path) { return path.empty() || path == u"-"; }

std::optional<std::string> ReadInput(std::u16string_view path, InputGauge &gauge, std::u16string *error) {
    std::string bytes;
    // A stream of unknown length gets room for the most that is read, taken
    // once: room not written to costs no memory, where a growing string
    // would hold its old and its new copy at once.
    const auto most = static_cast<std::size_t>(gauge.maxBytes()) + 1;
    if (IsStandardStream(path)) {
        bytes.reserve(most);
        AdviseLargePages(bytes.data(), bytes.capacity());
        if (!readAll(stdin, gauge, &bytes, error)) return std::nullopt;
        return bytes;
    }
    errno = 0;
    std::FILE *file = OpenForReading(FilePath(path));
    if (!file) {
        *error = errnoText(errno);
        return std::nullopt;
    }
    // A file's size is known before it is read: one over the bound is
    // refused at once, and any other gets its room in one piece.
    std::error_code ec;
    const std::filesystem::path name = FilePath(path);
    bool sized = false;
    std::size_t first = kReadChunk;
    if (std::filesystem::is_regular_file(name, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(name, ec);
        if (!ec && !gauge.expect(size)) {
            std::fclose(file);
            return bytes;
        }
        sized = !ec;
        // One byte more than the file holds finds its end in the first read.
        if (sized) first = static_cast<std::size_t>(size) + 1;
    }
    bytes.reserve(sized ? first : most);
    // Inputs run to tens of megabytes, each page of them written once.
    AdviseLargePages(bytes.data(), bytes.capacity());
    const bool read = readAll(file, gauge, &bytes, error, first);
    std::fclose(file);
    if (!read) return std::nullopt;
    return bytes;
}

bool WriteOutput(std::u16string_view path, std::string_view bytes, FileWriteError *failure) {
    if (IsStandardStream(path)) {
        std::u16string reason;
        if (WriteStandardOutput(bytes, &reason)) return true;
        failure->reason = reason;
        failure->leftIncomplete = false;
        return false;
    }
    return WriteWholeFile(path, bytes, failure);
}

std::u16string DisplayName(std::u16string_view path, bool output) {
    if (IsStandardStream(path)) return GetText(output ? entries::kStandardOutput : entries::kStandardInput);
    return std::u16string(path);
}

}  // namespace tessaline::cli
