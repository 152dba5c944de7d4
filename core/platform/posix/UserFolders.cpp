/*
 * Finds the user's home and documents folders. The home comes from HOME, or else from the password
 * entry of the user's id. The documents folder is the path named in the desktop's user-dirs.dirs,
 * or else home/Documents, each taken only when it is an existing folder, and otherwise the home
 * itself.
 */
#include "core/platform/UserFolders.h"

#include "core/platform/FilePath.h"
#include "core/platform/Settings.h"
#include "core/text/Unicode.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace tessaline {

namespace {

constexpr std::size_t kPasswdBufferSize = 16384;

bool isFolder(const std::u16string &path) {
    std::error_code error;
    // The error_code overload reports a path that cannot be examined as no folder instead of
    // throwing.
    return !path.empty() && std::filesystem::is_directory(FilePath(path), error);
}

// XDG_DOCUMENTS_DIR from the desktop's user-dirs.dirs: a quoted path,
// absolute or starting with $HOME/, as xdg-user-dirs writes it.
std::u16string desktopDocumentsFolder(const std::u16string &home) {
    std::ifstream dirs(FilePath(UserSettingsFolder() + u"/user-dirs.dirs"));
    const std::string prefix = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        if (!line.starts_with(prefix) || !line.ends_with('"')) continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // substr(5) keeps the slash, so "$HOME/Docs" gives home + "/Docs"; DocumentsFolder strips
        // the home's trailing slashes first for this.
        if (value.starts_with("$HOME/")) return home + FromUtf8Name(value.substr(5));
        if (value.starts_with('/')) return FromUtf8Name(value);
    }
    return {};
}

}  // namespace

std::u16string HomeFolder() {
    if (const char *home = std::getenv("HOME"); home && *home) return FromUtf8Name(home);
    passwd entry{};
    passwd *found = nullptr;
    std::vector<char> buffer(kPasswdBufferSize);
    // A missing entry still returns 0 with found left null, so found is checked as well.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return FromUtf8Name(found->pw_dir);
    return {};
}

std::u16string DocumentsFolder() {
    std::u16string home = HomeFolder();
    while (home.size() > 1 && home.back() == u'/') home.pop_back();
    if (std::u16string named = desktopDocumentsFolder(home); isFolder(named)) return named;
    if (std::u16string documents = home + u"/Documents"; isFolder(documents)) return documents;
    return home;
}

}  // namespace tessaline
