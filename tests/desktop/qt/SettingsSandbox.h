// Points the per-user settings at a fresh temporary folder for as long as the
// object lives, so that no test reads or writes the user's real settings.
#pragma once

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

class SettingsSandbox {
public:
    SettingsSandbox() {
        QStandardPaths::setTestModeEnabled(true);
        pointSettingsAt(m_dir.path());
    }

    // Settings under root instead, for a root that is not a usable folder.
    static void pointSettingsAt(const QString &root) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root);
    }

    QString path() const { return m_dir.path(); }

    QString settingsFile(const QString &organisation, const QString &application) const {
        return m_dir.path() + u'/' + organisation + u'/' + application + QStringLiteral(".conf");
    }

private:
    QTemporaryDir m_dir;
};
