/*
 * Asks the shell for the user's profile and documents folders; an empty result means the lookup
 * failed.
 */
#include "core/platform/UserFolders.h"

#include <windows.h>
#include <shlobj.h>

namespace tessaline {

namespace {

std::u16string knownFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return std::u16string(path, path + ::wcslen(path));
}

}  // namespace

std::u16string HomeFolder() { return knownFolder(CSIDL_PROFILE); }

std::u16string DocumentsFolder() {
    // An empty documents path falls back to the home folder.
    if (std::u16string documents = knownFolder(CSIDL_PERSONAL); !documents.empty()) return documents;
    return HomeFolder();
}

}  // namespace tessaline
