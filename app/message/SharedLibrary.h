// A shared library opened with the system's own loader. The toolkit's library
// class goes through its plug-in machinery (configuration files, logging
// rules, name variants), which costs a short command a tenth of its run; the
// engine needs none of it.
#pragma once

#include <QString>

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
    // when it cannot be opened.
    bool load(const QString &fileName);
    bool isLoaded() const { return m_handle != nullptr; }

    // The address of an export, or null.
    void *resolve(const char *name) const;

    QString fileName() const { return m_fileName; }
    QString errorString() const { return m_error; }

    // The platform's file name of a library: "libNAME.so", "NAME.dll" or
    // "libNAME.dylib".
    static QString platformFileName(const QString &name);

private:
    void *m_handle = nullptr;
    QString m_fileName;
    QString m_error;
};

}  // namespace tessaline
