#include "core/files/TextFile.h"

#include "core/platform/LargeMemory.h"
#include "core/platform/SystemError.h"
#include "core/text/LineEnds.h"
#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>
#include <type_traits>

namespace tessaline {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kReplacementCharacter = 0xFFFD;

enum class Utf16Order { None, LittleEndian, BigEndian };

Utf16Order utf16Mark(std::string_view bytes) {
    if (bytes.size() < 2) return Utf16Order::None;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) return Utf16Order::LittleEndian;
    if (b0 == 0xFE && b1 == 0xFF) return Utf16Order::BigEndian;
    return Utf16Order::None;
}

char16_t unitAt(std::string_view bytes, std::size_t i, Utf16Order order) {
    const auto lo = static_cast<unsigned char>(bytes[order == Utf16Order::LittleEndian ? i : i + 1]);
    const auto hi = static_cast<unsigned char>(bytes[order == Utf16Order::LittleEndian ? i + 1 : i]);
    return static_cast<char16_t>(hi << 8 | lo);
}

bool isGoodControl(char16_t c) { return c == 8 || c == 9 || c == 12; }

// Counts over the examined characters of the plain-text test.
struct Tally {
    std::int64_t examined = 0;
    std::int64_t bad = 0;
    bool lineFeed = false;
    bool carriageReturn = false;

    // skipped: a NUL or a byte-order mark while marks are skipped.
    void add(char16_t c, bool skipped) {
        if (c == u'\n' || c == u'\r') {
            (c == u'\n' ? lineFeed : carriageReturn) = true;
            ++examined;
            return;
        }
        if (skipped) return;
        ++examined;
        if (c < 32 && !isGoodControl(c)) ++bad;
    }

    int result(int thresholdPercent) const {
        // bad / examined as a percentage, compared exactly; nothing examined
        // counts as 0 %.
        const bool refused =
            examined == 0 ? thresholdPercent < 0 : bad * 100 > std::int64_t{thresholdPercent} * examined;
        if (refused) return kTextFileNotPlain;
        if (lineFeed && !carriageReturn) return kTextFileLfLines;
        if (carriageReturn && !lineFeed) return kTextFileCrLines;
        return kTextFileMixedLines;
    }
};

// UTF-16 after its mark. A lone surrogate cannot be written back as UTF-8,
// and an odd last byte is half a character: both become the replacement
// character, as in any other damaged text.
std::u16string decodeUtf16(std::string_view bytes, Utf16Order order) {
    std::u16string text;
    text.reserve(bytes.size() / 2 + 1);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) text += unitAt(bytes, i, order);
    if (i < bytes.size()) text += kReplacementCharacter;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (IsHighSurrogate(text[k]) && k + 1 < text.size() && IsLowSurrogate(text[k + 1]))
            ++k;
        else if (IsHighSurrogate(text[k]) || IsLowSurrogate(text[k]))
            text[k] = kReplacementCharacter;
    }
    return text;
}

// The characters of a file's bytes. *singleByte tells whether they were
// taken as Windows-1252, one character per byte.
std::u16string decodeFileBytes(std::string_view bytes, bool *singleByte) {
    *singleByte = false;
    if (const Utf16Order order = utf16Mark(bytes); order != Utf16Order::None) return decodeUtf16(bytes.substr(2), order);
    // Converted and checked in one pass: files of megabytes are read here,
    // into room that is written whole.
    std::u16string text;
    text.reserve(bytes.size());
    AdviseLargePages(text.data(), text.capacity() * sizeof(char16_t));
    if (AppendValidUtf8(text, bytes)) return text;
    std::u16string().swap(text);
    *singleByte = true;
    return FromWindows1252(bytes);
}

// Byte-order marks at the start of the first line that has text are not
// part of the text: U+FEFF in any encoding (all of them, so that saving and
// loading again cannot uncover another), and the two bytes of a UTF-16 mark
// that reached us as Windows-1252 characters.
std::u16string_view dropMark(std::u16string_view line, bool singleByte) {
    std::size_t marks = 0;
    while (marks < line.size() && line[marks] == kByteOrderMark) ++marks;
    if (marks > 0) return line.substr(marks);
    if (singleByte && line.size() >= 2 &&
        ((line[0] == 0xFF && line[1] == 0xFE) || (line[0] == 0xFE && line[1] == 0xFF)))
        return line.substr(2);
    return line;
}

// decoded is the file's text, or its bytes when they are all ASCII, which
// every encoding reads as themselves and which hold no byte-order mark.
template <typename Char>
std::u16string joinLines(std::basic_string_view<Char> decoded, bool singleByte) {
    std::u16string result;
    // Each line goes over in one piece, not a character at a time: every
    // encryption of a file reads its whole text here.
    auto append = [&](std::basic_string_view<Char> line) {
        if constexpr (std::is_same_v<Char, char16_t>) {
            result += line;
        } else {
            const std::size_t at = result.size();
            result.resize(at + line.size());
            std::copy(line.begin(), line.end(), result.begin() + static_cast<std::ptrdiff_t>(at));
        }
    };
    auto takeLine = [&](std::basic_string_view<Char> line) {
        if (result.empty()) {
            if constexpr (std::is_same_v<Char, char16_t>) line = dropMark(line, singleByte);
            if (line.empty()) return;
            result.reserve(decoded.size() + decoded.size() / 8);
        } else {
            result += u"\r\n";
        }
        append(line);
    };
    // CR LF, a lone CR and a lone LF each end a line: a text file from a
    // system that ends lines with LF alone is the same text as its CR LF copy.
    std::size_t start = 0;
    LineBreakFinder<Char> breaks(decoded);
    for (std::size_t i = breaks.from(0); i < decoded.size(); i = breaks.from(i + 1)) {
        const Char c = decoded[i];
        takeLine(decoded.substr(start, i - start));
        if (c == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last line end is a last line without one.
    if (start < decoded.size()) takeLine(decoded.substr(start));
    return result;
}

std::int64_t fileSize(const std::filesystem::path &path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

}  // namespace

bool FileExists(const std::filesystem::path &path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

int ClassifyTextBytes(std::string_view bytes, int thresholdPercent, bool skipMarks) {
    Tally tally;
    const Utf16Order order = utf16Mark(bytes);
    if (order == Utf16Order::None) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            const bool mark = i < 2 && (b == 0xFE || b == 0xFF);
            tally.add(b, skipMarks && (b == 0 || mark));
        }
        return tally.result(thresholdPercent);
    }
    // Judged by its characters: the bytes of a character such as U+4E01 hold
    // a control code without the text holding one. An odd last byte is half a
    // character and not examined.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = unitAt(bytes, i, order);
        tally.add(c, skipMarks && (c == 0 || (i == 0 && c == kByteOrderMark)));
    }
    return tally.result(thresholdPercent);
}

int ClassifyTextFile(const std::filesystem::path &path, std::int64_t maxBytes, int thresholdPercent, bool skipMarks) {
    if (!FileExists(path)) return kTextFileMissing;
    std::ifstream file(path, std::ios::binary);
    if (!file) return kTextFileCannotOpen;
    if (fileSize(path) == 0) return kTextFileUnreadable;
    std::string block(static_cast<std::size_t>(maxBytes), '\0');
    file.read(block.data(), maxBytes);
    block.resize(static_cast<std::size_t>(file.gcount()));
    if (block.empty()) return kTextFileUnreadable;
    return ClassifyTextBytes(block, thresholdPercent, skipMarks);
}

std::u16string DecodeTextFileBytes(std::string_view bytes) {
    bool singleByte = false;
    return decodeFileBytes(bytes, &singleByte);
}

std::u16string TextFromFileBytes(std::string_view bytes) {
    // Most files are ASCII: their lines are taken from the bytes, with no
    // decoded copy of the whole text in between.
    if (IsAscii(bytes)) return joinLines(bytes, false);
    bool singleByte = false;
    const std::u16string decoded = decodeFileBytes(bytes, &singleByte);
    return joinLines(std::u16string_view(decoded), singleByte);
}

std::u16string ReadTextFile(const std::filesystem::path &path, std::u16string *error) {
    error->clear();
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = SystemErrorText(errno != 0 ? errno : EIO);
        return {};
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        *error = SystemErrorText(errno != 0 ? errno : EIO);
        return {};
    }
    return TextFromFileBytes(bytes);
}

std::string TextFileBytes(std::u16string_view text, TextFileEncoding encoding) {
    const std::u16string content = RecordLineEnds(text) + u"\r\n";
    std::string utf8 = ToUtf8(content);
    if (encoding == TextFileEncoding::Utf8) return utf8;
    utf8.insert(0, "\xEF\xBB\xBF");
    std::size_t unmappable = 0;
    std::string singleByte = ToWindows1252(content, &unmappable);
    // Fitting the code page is not enough: loading must also take the bytes
    // as Windows-1252. "Ã©" is written as the UTF-8 of "é", and a text that
    // starts with "ÿþ" as a UTF-16 mark; such texts keep UTF-8.
    if (unmappable == 0 && TextFromFileBytes(singleByte) == TextFromFileBytes(utf8)) return singleByte;
    return utf8;
}

bool WriteTextFile(std::u16string_view text, std::u16string_view path, FileWriteError *error) {
    return WriteWholeFile(path, TextFileBytes(text), error);
}

TextFileLoad LoadTextFile(const std::filesystem::path &path, std::int64_t maxSize) {
    TextFileLoad load;
    if (!FileExists(path)) {
        load.result = TextFileLoadResult::CannotOpen;
        return load;
    }
    load.size = fileSize(path);
    if (load.size == 0) {
        load.result = TextFileLoadResult::Empty;
        return load;
    }
    if (load.size > maxSize) {
        load.result = TextFileLoadResult::TooLarge;
        return load;
    }
    switch (const int kind = ClassifyTextFile(path, kPlainTextTestBytes, 0, true)) {
    case kTextFileNotPlain:
        load.result = TextFileLoadResult::NotPlainText;
        return load;
    case kTextFileUnreadable:
        load.result = TextFileLoadResult::NothingReadable;
        return load;
    default:
        if (kind < 0) {
            load.result = TextFileLoadResult::CannotOpen;
            return load;
        }
    }
    load.text = ReadTextFile(path, &load.error);
    load.result = load.error.empty() ? TextFileLoadResult::Loaded : TextFileLoadResult::ReadError;
    return load;
}

}  // namespace tessaline
