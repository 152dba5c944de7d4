// Any bytes as a file to load into the text box: the plain-text test and the
// reader agree with their in-memory forms, never crash, and give a text that
// a save and a second load keep as it is.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "core/files/TextFile.h"
#include "core/text/Unicode.h"

using namespace tessaline;

namespace {

bool everyCarriageReturnEndsALine(const std::u16string &text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) return false;
    return true;
}

bool wellFormed(const std::u16string &text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            ++i;
        else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]))
            return false;
    }
    return true;
}

std::filesystem::path &inputFolder() {
    static std::filesystem::path folder;
    return folder;
}

const std::filesystem::path &inputPath() {
    static const std::filesystem::path path = [] {
        std::filesystem::path &folder = inputFolder();
        folder = std::filesystem::temp_directory_path() / ("tsn-fuzz-text-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder);
        // A run ends with exit(), after its time or its corpus: the folder
        // goes then, or every run would leave one behind.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(inputFolder(), ignored);
        });
        return folder / "input.txt";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::filesystem::path &path = inputPath();
    {
        // A new file each time: rewriting one in place makes the file system
        // flush it to disk on every close.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::ofstream file(path, std::ios::binary);
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return 0;
    }

    const int kind = ClassifyTextFile(path, kPlainTextTestBytes, 0, true);
    if ((kind == kTextFileUnreadable) != (size == 0)) __builtin_trap();
    if (size > 0 &&
        kind != ClassifyTextBytes(bytes.substr(0, std::min<std::size_t>(size, kPlainTextTestBytes)), 0, true))
        __builtin_trap();
    if (kind < kTextFileUnreadable || kind > kTextFileCrLines) __builtin_trap();

    std::u16string error;
    const std::u16string text = ReadTextFile(path, &error);
    if (!error.empty() || text != TextFromFileBytes(bytes)) __builtin_trap();
    if (!wellFormed(text) || !everyCarriageReturnEndsALine(text) || text.starts_with(u'\r')) __builtin_trap();
    if (text.starts_with(char16_t{0xFEFF})) __builtin_trap();

    // Saved and loaded again, as either platform saves: the same text, and a
    // second round changes nothing more.
    for (const TextFileEncoding encoding : {TextFileEncoding::Utf8, TextFileEncoding::Windows1252OrUtf8}) {
        const std::u16string again = TextFromFileBytes(TextFileBytes(text, encoding));
        if (again != text) __builtin_trap();
        if (TextFromFileBytes(TextFileBytes(again, encoding)) != again) __builtin_trap();
    }
    return 0;
}
