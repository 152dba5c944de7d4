#include "SettingsStore.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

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
#else
constexpr int kAccessDenied = EACCES;
constexpr int kBadKeyPath = EINVAL;
#endif

constexpr int kSystemMessageLength = 100;
constexpr QChar kKeySeparator = u'\\';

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

}  // namespace

QString SaveSetting(const QString &keyPath, const QString &name, const QString &value) {
    const auto location = locate(keyPath);
    if (!location) return writeFailure(kBadKeyPath);
    if (name.isEmpty()) return kNameNotSpecified;

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, location->organisation,
                       location->application);
    // An unreadable file is left alone. A damaged one is rewritten with what
    // could be read from it, but QSettings would then not report a failed
    // write (its first error sticks), so writability is checked beforehand.
    if (settings.status() == QSettings::AccessError) return writeFailure(kAccessDenied);
    if (settings.status() == QSettings::FormatError) {
        const QFileInfo file(settings.fileName());
        if (file.exists() && !file.isWritable()) return writeFailure(kAccessDenied);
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
    // A damaged file may still yield values, but they cannot be trusted.
    if (settings.status() != QSettings::NoError) return kKeyNotFound;
    enterGroups(settings, *location);
    if (!settingsExist(settings, *location)) return kKeyNotFound;
    if (name.isEmpty()) return kNameNotSpecified;
    if (!settings.contains(name)) return kNameNotFound;
    value = settings.value(name).toString();
    return QStringLiteral("0 OK");
}

}  // namespace tessaline
