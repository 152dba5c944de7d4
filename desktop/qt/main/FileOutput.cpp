/*
 * Bridges the Qt-typed WriteWholeFile to the platform writer of the same name. The path goes as
 * UTF-16 and the bytes as a raw view, and the writer's error comes back as a FileWriteFailure.
 */
#include "desktop/qt/main/FileOutput.h"

#include "core/platform/FileWriter.h"

#include <QStringView>

namespace tessaline {

bool WriteWholeFile(const QString &path, const QByteArray &bytes, FileWriteFailure *failure) {
    FileWriteError error;
    const bool written = WriteWholeFile(std::u16string_view(QStringView(path).utf16(), path.size()),
                                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                        &error);
    // failure must point to a FileWriteFailure; both fields are set on every call, so a success
    // clears what an earlier failure left there.
    failure->reason = written ? QString()
                              : QString::fromUtf16(error.reason.data(), static_cast<qsizetype>(error.reason.size()));
    failure->leftIncomplete = !written && error.leftIncomplete;
    return written;
}

}  // namespace tessaline
