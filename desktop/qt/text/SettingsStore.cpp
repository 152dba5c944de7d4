#include "SettingsStore.h"

#include "core/platform/Settings.h"

#include <QSettings>
#include <QStringView>

namespace tessaline {

namespace {

std::u16string_view view(const QString &s) { return std::u16string_view(QStringView(s).utf16(), s.size()); }

QString fromCore(const std::u16string &s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

// The folder the toolkit's per-user settings are under: the user's own, or
// where QSettings::setPath put them (tests point it at a folder of their own).
// Only the name is asked for; nothing is read through QSettings.
QString SettingsFolder() {
#ifdef Q_OS_WIN
    return {};
#else
    static const QString kProbeOrganisation = QStringLiteral("tessaline-settings-folder");
    static const QString kProbeFile = u'/' + kProbeOrganisation + QStringLiteral("/probe.conf");
    const QString file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, kProbeOrganisation, QStringLiteral("probe")).fileName();
    return file.endsWith(kProbeFile) ? file.chopped(kProbeFile.size()) : QString();
#endif
}

QString SaveSetting(const QString &keyPath, const QString &name, const QString &value) {
    const QString folder = SettingsFolder();
    return fromCore(SaveSetting(view(keyPath), view(name), view(value), view(folder)));
}

QString ReadSetting(const QString &keyPath, const QString &name, QString &value) {
    const QString folder = SettingsFolder();
    std::u16string read;
    const std::u16string status = ReadSetting(view(keyPath), view(name), read, view(folder));
    if (!status.empty() && status.front() == u'0') value = fromCore(read);
    return fromCore(status);
}

}  // namespace tessaline
