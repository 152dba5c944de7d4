#include "core/platform/SharedLibrary.h"

#include "core/platform/SystemError.h"
#include "core/text/Unicode.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace tessaline {

std::u16string SharedLibrary::platformFileName(std::u16string_view name) {
#if defined(__APPLE__)
    return u"lib" + std::u16string(name) + u".dylib";
#else
    return u"lib" + std::u16string(name) + u".so";
#endif
}

std::u16string SharedLibrary::pathInFolder(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (!path.empty() && path.back() != u'/') path += u'/';
    return path + std::u16string(name);
}

bool SharedLibrary::isPath(std::u16string_view fileName) { return fileName.find(u'/') != std::u16string_view::npos; }

bool SharedLibrary::exists(std::u16string_view path) {
    struct stat status {};
    return ::stat(ToUtf8Name(path).c_str(), &status) == 0;
}

std::u16string SharedLibrary::missingFileReason() { return SystemErrorText(ENOENT); }

bool SharedLibrary::load(std::u16string_view fileName) {
    m_fileName = fileName;
    m_error.clear();
    const std::string native = ToUtf8Name(fileName);
    // Every symbol bound now, so that a library that cannot work fails here
    // rather than in the middle of a message; RTLD_LOCAL keeps its names out
    // of the way of everything loaded later.
    m_handle = ::dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle) return true;
    const char *reason = ::dlerror();
    // For a path that leads nowhere the loader speaks of its search ("cannot
    // open shared object file"); the plain reason says more.
    if (isPath(fileName) && !exists(fileName)) {
        m_error = missingFileReason();
        return false;
    }
    // The loader says "<file>: <reason>"; the file is named by whoever shows
    // the reason. Its text is in the locale's encoding, UTF-8 wherever this
    // runs.
    std::string text = reason ? reason : "";
    const std::string prefix = native + ": ";
    if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
    m_error = text.empty() ? SystemErrorText(ENOEXEC) : FromUtf8(text);
    return false;
}

void *SharedLibrary::resolve(const char *name) const {
    if (!m_handle) return nullptr;
    return ::dlsym(m_handle, name);
}

}  // namespace tessaline
