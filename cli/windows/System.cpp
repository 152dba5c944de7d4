#include "cli/System.h"

#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/platform/SystemError.h"
#include "core/text/Unicode.h"

namespace tessaline::cli {

namespace {

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// A console shows UTF-16 characters whatever its code page; a file or pipe
// gets the bytes. False when handle is no console.
bool writeToConsole(HANDLE handle, std::string_view utf8) {
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !::GetConsoleMode(handle, &mode)) return false;
    const std::wstring text = wide(FromUtf8(utf8));
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        // The console takes a limited number of characters per call.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
        if (!::WriteConsoleW(handle, text.data() + done, chunk, &written, nullptr) || written == 0) break;
        done += written;
    }
    return true;
}

}  // namespace

void PrepareStandardStreams() {
    // Bytes as they are: a message's CR LF must not become CR CR LF, nor a
    // Ctrl-Z in a text its end.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::u16string> ProgramArguments(int, char **) {
    // argv holds the arguments in the ANSI code page, which loses every
    // character it lacks; the wide command line holds them all.
    std::vector<std::u16string> arguments;
    int count = 0;
    LPWSTR *words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!words) return arguments;
    for (int i = 1; i < count; ++i) {
        const std::wstring_view word(words[i]);
        arguments.emplace_back(word.begin(), word.end());
    }
    ::LocalFree(words);
    return arguments;
}

void WriteStandardError(std::string_view utf8) {
    if (writeToConsole(::GetStdHandle(STD_ERROR_HANDLE), utf8)) return;
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

bool WriteStandardOutput(std::string_view bytes, std::u16string *reason) {
    std::fflush(stdout);
    if (writeToConsole(::GetStdHandle(STD_OUTPUT_HANDLE), bytes)) return true;
    errno = 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (written == bytes.size() && std::fflush(stdout) == 0) return true;
    *reason = FromUtf8(std::generic_category().message(errno != 0 ? errno : EIO));
    return false;
}

std::u16string_view TextLineEnd() { return u"\r\n"; }

std::u16string LocaleLanguage() {
    wchar_t code[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = ::GetLocaleInfoW(MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT), LOCALE_SISO639LANGNAME,
                                        code, LOCALE_NAME_MAX_LENGTH);
    std::u16string out;
    for (int i = 0; i + 1 < length; ++i) out += static_cast<char16_t>(code[i]);
    return out;
}

void IgnoreBrokenPipe() {}

std::FILE *OpenForReading(const std::filesystem::path &path) { return ::_wfopen(path.c_str(), L"rb"); }

// A file's access is its owner's unless shared through its folder or an
// access list, which a mode bit does not tell.
bool OthersMayRead(std::FILE *) { return false; }

// Windows dumps a process only at its user's request, and other programs of
// the same user may read its memory regardless: no switch would help.
void ProtectKeyMemory() {}

std::FILE *CreateNewFile(const std::filesystem::path &path) {
    const int fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE *file = ::_fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        ::_close(fd);
        errno = error;
    }
    return file;
}

}  // namespace tessaline::cli
