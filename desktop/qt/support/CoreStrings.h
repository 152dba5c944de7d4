// Where the Qt application meets the portable core: both hold text as UTF-16
// and bytes as bytes, so a text crosses into the core as a view, without a
// copy, and comes back with one copy.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace tessaline {

inline std::u16string_view CoreView(QStringView text) {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

inline std::string_view CoreView(QByteArrayView bytes) {
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

inline QByteArray ToQByteArray(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace tessaline
