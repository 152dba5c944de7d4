#include "desktop/qt/support/SettingsStore.h"

#include <QSettings>

namespace tessaline {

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

}  // namespace tessaline
