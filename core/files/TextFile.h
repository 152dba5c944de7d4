// Plain-text files moved into and out of the text box.
//
// A file is read as UTF-8 when its bytes are valid UTF-8 (a byte-order mark
// is dropped), as UTF-16 when it starts with a UTF-16 byte-order mark, and as
// Windows-1252 otherwise, so that files written on Western European systems
// load with their accented letters. Lines end at CR LF, at a lone CR or at a
// lone LF, so that a file has the same text whichever system wrote it. Files
// are written with CR LF line ends in the encoding of TextFileEncoding.
#pragma once

#include "core/platform/FileWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaline {

// Results of ClassifyTextFile.
inline constexpr int kTextFileMissing = -1;      // no such regular file
inline constexpr int kTextFileUnreadable = -2;   // empty, or nothing could be read
inline constexpr int kTextFileCannotOpen = -3;
inline constexpr int kTextFileNotPlain = 0;      // too many control characters
inline constexpr int kTextFileMixedLines = 1;    // plain text with CR LF, both kinds, or no line ends
inline constexpr int kTextFileLfLines = 2;       // plain text with line feeds only
inline constexpr int kTextFileCrLines = 3;       // plain text with carriage returns only

// How much of a file the plain-text test looks at; the rest is not examined.
inline constexpr std::int64_t kPlainTextTestBytes = 16384;

// True when path names an existing regular file (a link to one counts).
// False for an empty name, a folder, a device or a pipe: reading those
// could block or never end.
bool FileExists(const std::filesystem::path &path);

// Decides whether the first maxBytes bytes of path look like plain text.
// Control characters other than backspace, tab, line feed, form feed and
// carriage return are bad; the file is refused when more than
// thresholdPercent of the examined characters are bad (with 0, any bad one).
// With skipMarks, NUL characters and a byte-order mark are not examined. A
// file with a UTF-16 byte-order mark is judged by its two-byte characters.
int ClassifyTextFile(const std::filesystem::path &path, std::int64_t maxBytes, int thresholdPercent, bool skipMarks);

// The same test on bytes already read.
int ClassifyTextBytes(std::string_view bytes, int thresholdPercent, bool skipMarks);

// The characters of a file's bytes, decoded as described above, with
// nothing else changed: line ends stay as they are, and so does a byte-order
// mark of UTF-8 (TextFromFileBytes drops it with the empty lines in front).
std::u16string DecodeTextFileBytes(std::string_view bytes);

// The text of the bytes of a file with its lines joined by CR LF: empty
// lines before the first non-empty one are dropped, and so is the line end of
// the last line.
std::u16string TextFromFileBytes(std::string_view bytes);

// The same for the file at path. On failure returns an empty text and sets
// *error to the system's description; *error is emptied otherwise.
std::u16string ReadTextFile(const std::filesystem::path &path, std::u16string *error);

// How a saved file's characters become bytes. Neither loses a character:
// loading the file gives the text back.
enum class TextFileEncoding {
    // UTF-8 without a byte-order mark, as the other programs on Linux write.
    Utf8,
    // Windows-1252, which earlier versions of the program read, when every
    // character fits it; otherwise UTF-8 behind a byte-order mark, by which
    // loading tells it from Windows-1252.
    Windows1252OrUtf8,
};

#ifdef _WIN32
inline constexpr TextFileEncoding kSavedTextEncoding = TextFileEncoding::Windows1252OrUtf8;
#else
inline constexpr TextFileEncoding kSavedTextEncoding = TextFileEncoding::Utf8;
#endif

// The bytes WriteTextFile writes for text: every line end in text (CR LF,
// lone CR or lone LF, as a text box reports it) as CR LF, and one behind the
// last line, so that ReadTextFile gives the text back.
std::string TextFileBytes(std::u16string_view text, TextFileEncoding encoding = kSavedTextEncoding);

// Writes TextFileBytes(text) to path as WriteWholeFile writes a file.
bool WriteTextFile(std::u16string_view text, std::u16string_view path, FileWriteError *error);

// Loading a file into the text box, all checks in their order.
enum class TextFileLoadResult {
    Loaded,
    Empty,            // 0 bytes
    TooLarge,         // more bytes than the text box may hold characters
    NotPlainText,     // control characters among the examined bytes
    NothingReadable,  // nothing could be read
    CannotOpen,       // missing, not a regular file, or not openable
    ReadError,        // reading failed after the checks
};

struct TextFileLoad {
    TextFileLoadResult result = TextFileLoadResult::CannotOpen;
    std::u16string text;    // the text when Loaded, else empty
    std::int64_t size = 0;  // the file's size in bytes, once known
    std::u16string error;   // the system's description of a read error
};

TextFileLoad LoadTextFile(const std::filesystem::path &path, std::int64_t maxSize);

}  // namespace tessaline
