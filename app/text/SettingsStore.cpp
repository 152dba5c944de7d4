#include "SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>

#include <optional>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#endif

namespace tessaline {

namespace {

#ifdef Q_OS_WIN
constexpr int kAccessDenied = ERROR_ACCESS_DENIED;
constexpr int kBadKeyPath = ERROR_BAD_PATHNAME;
constexpr int kCannotCopy = ERROR_CANNOT_COPY;
constexpr int kDamaged = ERROR_FILE_CORRUPT;
constexpr int kNoFreeName = ERROR_FILE_EXISTS;
#else
constexpr int kAccessDenied = EACCES;
constexpr int kBadKeyPath = EINVAL;
constexpr int kCannotCopy = EIO;
constexpr int kDamaged = EBADMSG;
constexpr int kNoFreeName = EEXIST;
#endif

constexpr int kSystemMessageLength = 100;
constexpr QChar kKeySeparator = u'\\';

// Copies of damaged settings files are kept beside them under the file's
// name with this ending, then with "-2", "-3"... up to this many.
const QString kDamagedCopySuffix = QStringLiteral(".damaged");
constexpr int kMaxDamagedCopies = 99;

const QString kKeyNotFound = QStringLiteral("1 Key not found or is empty.");
const QString kNameNotSpecified = QStringLiteral("2 Name not specified.");
const QString kNameNotFound = QStringLiteral("3 Name not found.");

struct SettingsLocation {
    QString organisation;
    QString application;
    QStringList groups;
};

// "Software\<organisation>\<application>[\<group>...]". QSettings takes "/"
// as a group separator, so no part may hold one.
std::optional<SettingsLocation> locate(const QString &keyPath) {
    const QStringList parts = keyPath.split(kKeySeparator);
    if (parts.size() < 3 || parts[0].compare(QLatin1String("Software"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    for (const QString &part : parts) {
        if (part.isEmpty() || part.contains(u'/')) return std::nullopt;
    }
    return SettingsLocation{parts[1], parts[2], parts.mid(3)};
}

QString systemMessage(int code) {
    return QString::fromLocal8Bit(std::system_category().message(code)).trimmed().left(kSystemMessageLength);
}

QString writeFailure(int code) {
    return QString::number(code) + QLatin1String(" Unable to create (or find) key.  ") + systemMessage(code);
}

// Whether the settings under the location already hold anything. Without
// groups the settings file itself counts, even when empty.
bool settingsExist(QSettings &settings, const SettingsLocation &location) {
    if (location.groups.isEmpty()) {
        return QFileInfo::exists(settings.fileName()) || !settings.allKeys().isEmpty();
    }
    return !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
}

void enterGroups(QSettings &settings, const SettingsLocation &location) {
    for (const QString &group : location.groups) settings.beginGroup(group);
}

// Whether the settings file has lines that cannot be read. QSettings says so
// only to the object that parsed the file, and keeps what it parsed for the
// next object with the same file name, which then reports no error (the
// application reads its settings before it writes them). A copy under a
// name of its own is parsed afresh.
bool isDamaged(const QSettings &settings) {
    if (settings.status() == QSettings::FormatError) return true;
    QFile file(settings.fileName());
    // No file yet, or settings that are no file at all (the registry).
    if (!file.open(QIODevice::ReadOnly)) return false;
    QTemporaryFile copy;
    if (!copy.open() || copy.write(file.readAll()) < 0 || !copy.flush()) return false;
    return QSettings(copy.fileName(), QSettings::IniFormat).status() == QSettings::FormatError;
}

// A settings file that could not be read whole is about to be rewritten with
// only what could be read from it; a copy of it as it is stays beside it
// under a name no earlier copy holds, so that nothing the user had is lost.
// 0, or the system error that kept the copy from being made.
int keepDamagedCopy(const QString &fileName) {
    if (!QFileInfo::exists(fileName)) return 0;
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const QString copy = fileName + kDamagedCopySuffix + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (QFileInfo::exists(copy)) continue;
        QFile file(fileName);
        if (file.copy(copy)) return 0;
        return file.error() == QFileDevice::PermissionsError ? kAccessDenied : kCannotCopy;
    }
    return kNoFreeName;
}

}  // namespace

QString SaveSetting(const QString &keyPath, const QString &name, const QString &value) {
    const auto location = locate(keyPath);
    if (!location) return writeFailure(kBadKeyPath);
    if (name.isEmpty()) return kNameNotSpecified;

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, location->organisation,
                       location->application);
    // An unreadable file is left alone. A damaged one is rewritten with what
    // could be read from it, once a copy of it is kept; QSettings would then
    // not report a failed write (its first error sticks), so writability is
    // checked beforehand.
    if (settings.status() == QSettings::AccessError) return writeFailure(kAccessDenied);
    if (isDamaged(settings)) {
        const QFileInfo file(settings.fileName());
        if (file.exists() && !file.isWritable()) return writeFailure(kAccessDenied);
        if (const int error = keepDamagedCopy(settings.fileName())) return writeFailure(error);
    }
    enterGroups(settings, *location);
    const bool existed = settingsExist(settings, *location);
    settings.setValue(name, value);
    settings.sync();
    if (settings.status() == QSettings::AccessError) return writeFailure(kAccessDenied);
    return QLatin1String(existed ? "0 Key already exists.  " : "0 New key created.  ") + systemMessage(0);
}

QString ReadSetting(const QString &keyPath, const QString &name, QString &value) {
    const auto location = locate(keyPath);
    if (!location) return kKeyNotFound;

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, location->organisation,
                       location->application);
    if (settings.status() == QSettings::AccessError) return kKeyNotFound;
    // A damaged file still yields every line that could be read; one bad
    // line must not cost the user the settings on all the others.
    const bool damaged = settings.status() == QSettings::FormatError;
    enterGroups(settings, *location);
    if (!settingsExist(settings, *location)) return kKeyNotFound;
    if (name.isEmpty()) return kNameNotSpecified;
    if (!settings.contains(name)) return kNameNotFound;
    const QString stored = settings.value(name).toString();
    if (!damaged) {
        value = stored;
        return QStringLiteral("0 OK");
    }
    if (stored.isEmpty()) return QStringLiteral("4 ") + systemMessage(kDamaged);
    value = stored;
    return QStringLiteral("0 OK probably");
}

}  // namespace tessaline
