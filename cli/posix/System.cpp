#include "cli/System.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "core/text/Unicode.h"

namespace tessaline::cli {

void PrepareStandardStreams() {}

std::vector<std::u16string> ProgramArguments(int argc, char **argv) {
    // The arguments arrive as the bytes the shell was given, UTF-8 on every
    // system this runs on; a name that is not still names its file.
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(FromUtf8Name(argv[i]));
    return arguments;
}

void WriteStandardError(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

bool WriteStandardOutput(std::string_view bytes, std::u16string *reason) {
    errno = 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (written == bytes.size() && std::fflush(stdout) == 0) return true;
    *reason = FromUtf8(std::generic_category().message(errno != 0 ? errno : EIO));
    return false;
}

std::u16string_view TextLineEnd() { return u"\n"; }

std::u16string LocaleLanguage() {
    // The variables in the order POSIX gives them weight for messages; the
    // first that is set decides. "de_AT.UTF-8" and "de@euro" name "de".
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *locale = std::getenv(variable);
        if (locale && *locale) {
            const std::string_view name(locale);
            return FromAscii(name.substr(0, name.find_first_of("_.@")));
        }
    }
    return {};
}

void IgnoreBrokenPipe() { ::signal(SIGPIPE, SIG_IGN); }

// Close-on-exec throughout: the clipboard helper must not inherit a file.
std::FILE *OpenForReading(const std::filesystem::path &path) { return std::fopen(path.c_str(), "rbe"); }

bool OthersMayRead(std::FILE *file) {
    struct stat status {};
    return ::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

void ProtectKeyMemory() {
#ifdef __linux__
    // A core file or another program of the same user reading our memory
    // would find the key.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

std::FILE *CreateNewFile(const std::filesystem::path &path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE *file = ::fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

}  // namespace tessaline::cli
