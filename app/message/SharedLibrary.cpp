#include "SharedLibrary.h"

#include <QDir>
#include <QFile>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <dlfcn.h>

#include <cerrno>
#endif

namespace tessaline {

QString SharedLibrary::platformFileName(const QString &name) {
#if defined(Q_OS_WIN)
    return name + QStringLiteral(".dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("lib") + name + QStringLiteral(".dylib");
#else
    return QStringLiteral("lib") + name + QStringLiteral(".so");
#endif
}

#if defined(Q_OS_WIN)

namespace {

QString lastErrorText() {
    const DWORD code = GetLastError();
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString message = length > 0 ? QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed()
                                  : QStringLiteral("error %1").arg(code);
    LocalFree(text);
    return message;
}

}  // namespace

bool SharedLibrary::load(const QString &fileName) {
    m_fileName = fileName;
    const QString native = QDir::toNativeSeparators(fileName);
    m_handle = LoadLibraryW(reinterpret_cast<const wchar_t *>(native.utf16()));
    m_error = m_handle ? QString() : lastErrorText();
    return m_handle != nullptr;
}

void *SharedLibrary::resolve(const char *name) const {
    if (!m_handle) return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}

#else

bool SharedLibrary::load(const QString &fileName) {
    m_fileName = fileName;
    // Every symbol bound now, so that a library that cannot work fails here
    // rather than in the middle of a message; RTLD_LOCAL keeps its names out
    // of the way of everything loaded later.
    m_handle = dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    m_error.clear();
    if (m_handle)
        return true;
    // The loader says "<file>: <reason>"; the file is named by whoever shows
    // the reason.
    const char *reason = dlerror();
    m_error = reason ? QString::fromLocal8Bit(reason) : qt_error_string(ENOEXEC);
    const QString prefix = fileName + QStringLiteral(": ");
    if (m_error.startsWith(prefix))
        m_error.remove(0, prefix.size());
    return false;
}

void *SharedLibrary::resolve(const char *name) const {
    if (!m_handle) return nullptr;
    return dlsym(m_handle, name);
}

#endif

}  // namespace tessaline
