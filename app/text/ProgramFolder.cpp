/*
 * Finds the folder that holds the running program: the application object's folder when one
 * exists, otherwise the folder of the executable path the system reports, or an empty string when
 * no path can be had.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

#if defined(Q_OS_WIN)
#include <windows.h>

#include <vector>
#endif

namespace tessaline {

namespace {

QString executablePath() {
#if defined(Q_OS_WIN)
    // Long paths can exceed MAX_PATH; grow until the name fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A length equal to the buffer size means the name was cut off, so the buffer doubles and
        // the call repeats until the whole name fits.
        if (length < buffer.size()) return QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(length));
        buffer.resize(buffer.size() * 2);
    }
#else
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
#endif
}

}  // namespace

QString ProgramFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    const QString executable = executablePath();
    return executable.isEmpty() ? QString() : QFileInfo(executable).absolutePath();
}

}  // namespace tessaline
