#include "SizeText.h"

#include <QLocale>

namespace tessaline {

namespace {

constexpr qint64 kBytesPerKilobyte = 1024;

}  // namespace

QString FormatByteCount(qint64 n, bool keepCase) {
    // The default locale, so that the grouping follows the user's settings
    // (and tests can fix it).
    const QString text = (n == 0 ? QStringLiteral("0") : QLocale().toString(n)) + QStringLiteral(" Bytes");
    return keepCase ? text : text.toLower();
}

QString FormatKilobytes(qint64 n) {
    if (n == 0)
        return QStringLiteral("0 KB");
    // Rounded up: a file of one byte still occupies a kilobyte for the reader.
    const qint64 kilobytes =
        n % kBytesPerKilobyte == 0 ? n / kBytesPerKilobyte : (n - 1) / kBytesPerKilobyte + 1;
    return QLocale().toString(kilobytes) + QStringLiteral(" KB");
}

QString FormatSizeText(qint64 n, bool keepCase) {
    return FormatByteCount(n, keepCase) + QStringLiteral(" (") + FormatKilobytes(n) + QLatin1Char(')');
}

}  // namespace tessaline
