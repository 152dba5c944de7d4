/*
 * Wrappers, with Qt types, around the core's Windows-1252 conversions, writing directly into
 * preallocated QByteArray or QString buffers.
 */
#include "desktop/qt/text/Windows1252.h"

#include "desktop/qt/text/CoreStrings.h"

namespace tessaline {

QList<char32_t> CodePoints(QStringView text) {
    const std::u32string points = tessaline::CodePoints(CoreView(text));
    return QList<char32_t>(points.begin(), points.end());
}

QByteArray ToWindows1252(QStringView text, int *unmappable) {
    // The output is never longer than the input's UTF-16 units, since a surrogate pair becomes one
    // byte. It is truncated to the count the core reports.
    QByteArray out(text.size(), Qt::Uninitialized);
    std::size_t missing = 0;
    out.truncate(static_cast<qsizetype>(ToWindows1252Into(CoreView(text), out.data(), &missing)));
    if (unmappable != nullptr) *unmappable = static_cast<int>(missing);
    return out;
}

QString FromWindows1252(QByteArrayView bytes) {
    // Exactly one UTF-16 unit per byte, so no truncation follows.
    QString out(bytes.size(), Qt::Uninitialized);
    FromWindows1252Into(CoreView(bytes), reinterpret_cast<char16_t *>(out.data()));
    return out;
}

QString UnmappableCharacters(QStringView text) {
    return ToQString(tessaline::UnmappableCharacters(CoreView(text)));
}

}  // namespace tessaline
