#include "core/platform/SharedLibrary.h"

#include "core/platform/SystemError.h"
#include "core/platform/windows/Wide.h"

#include <windows.h>

#include <string>

namespace tessaline {

std::u16string SharedLibrary::platformFileName(std::u16string_view name) { return std::u16string(name) + u".dll"; }

std::u16string SharedLibrary::pathInFolder(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path += u'\\';
    return path + std::u16string(name);
}

bool SharedLibrary::isPath(std::u16string_view fileName) {
    return fileName.find_first_of(u"\\/:") != std::u16string_view::npos;
}

bool SharedLibrary::exists(std::u16string_view path) {
    return ::GetFileAttributesW(windows::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::u16string SharedLibrary::missingFileReason() { return SystemErrorText(ERROR_FILE_NOT_FOUND); }

bool SharedLibrary::load(std::u16string_view fileName) {
    m_fileName = fileName;
    m_error.clear();
    // The loader takes only backslashes in a path.
    std::wstring native = windows::Wide(fileName);
    for (wchar_t &c : native)
        if (c == L'/') c = L'\\';
    // A file that is not a library would otherwise make the system show a
    // box of its own; the reason is told by whoever shows ours.
    DWORD oldMode = 0;
    const BOOL modeSet = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    // A library opened by its path finds what it needs in its own folder
    // first, as it would beside the program.
    HMODULE module = isPath(fileName) ? ::LoadLibraryExW(native.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                                      : ::LoadLibraryW(native.c_str());
    const DWORD error = module ? ERROR_SUCCESS : ::GetLastError();
    if (modeSet) ::SetThreadErrorMode(oldMode, nullptr);
    m_handle = module;
    if (module) return true;
    if (isPath(fileName) && !exists(fileName)) {
        m_error = missingFileReason();
        return false;
    }
    m_error = SystemErrorText(static_cast<int>(error));
    // Some of the loader's texts name the file as "%1" ("%1 is not a valid
    // Win32 application."); the file's own name reads better there than the
    // placeholder, and whoever shows the reason names the whole path.
    const std::size_t insert = m_error.find(u"%1");
    if (insert != std::u16string::npos) {
        const std::size_t separator = fileName.find_last_of(u"\\/:");
        m_error.replace(insert, 2, fileName.substr(separator == std::u16string_view::npos ? 0 : separator + 1));
    }
    return false;
}

void *SharedLibrary::resolve(const char *name) const {
    if (!m_handle) return nullptr;
    // GetProcAddress hands back a generic function pointer; the caller knows
    // the export's signature.
    return reinterpret_cast<void *>(::GetProcAddress(static_cast<HMODULE>(m_handle), name));
}

}  // namespace tessaline
