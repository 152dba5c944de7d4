// A shared library opened with the system's own loader (dlopen on POSIX,
// LoadLibraryW on Windows), and what the loader says when it cannot open one.
#pragma once

#include <string>
#include <string_view>

namespace tessaline {

class SharedLibrary {
public:
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;
    // The library stays loaded: the engine keeps its state in it for the
    // whole run, and unloading would only invite calls into freed code.
    ~SharedLibrary() = default;

    // fileName as it is: a path opens exactly that file; a bare file name is
    // looked for on the system's library search path. False, with the
    // system's reason in errorString() (without the file's name in front),
    // when it cannot be opened; a path that leads to no file gives the
    // system's plain word for a missing file rather than the loader's account
    // of its search.
    bool load(std::u16string_view fileName);
    bool isLoaded() const { return m_handle != nullptr; }

    // The address of an export, or null (also before a library is loaded).
    void *resolve(const char *name) const;

    const std::u16string &fileName() const { return m_fileName; }
    const std::u16string &errorString() const { return m_error; }

    // The platform's file name of a library: "libNAME.so", "NAME.dll" or
    // "libNAME.dylib".
    static std::u16string platformFileName(std::u16string_view name);
    // The file name inside folder, with the platform's separator.
    static std::u16string pathInFolder(std::u16string_view folder, std::u16string_view name);
    // Whether fileName names a file (it holds a separator) rather than a
    // library to be searched for.
    static bool isPath(std::u16string_view fileName);
    // Whether something exists at path.
    static bool exists(std::u16string_view path);
    // The system's reason for a library file that is not there.
    static std::u16string missingFileReason();

private:
    void *m_handle = nullptr;
    std::u16string m_fileName;
    std::u16string m_error;
};

}  // namespace tessaline
