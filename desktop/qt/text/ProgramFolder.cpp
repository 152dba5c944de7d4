#include "ProgramFolder.h"

#include "core/platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace tessaline {

QString ProgramFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    const std::u16string folder = ExecutableFolder();
    // Qt's own separators, as applicationDirPath gives them.
    return QDir::fromNativeSeparators(QString::fromUtf16(folder.data(), static_cast<qsizetype>(folder.size())));
}

}  // namespace tessaline
