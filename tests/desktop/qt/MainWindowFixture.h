// What the main window's window tests share: the real window over the real
// engine library on the offscreen platform, the scripted dialogs, a clipboard
// of the test's choosing, settings of the test's own and a folder for the
// files it loads; its controls found by their design names.
#pragma once

#include "core/message/MessageRoutines.h"
#include "core/platform/ProgramTextSetup.h"
#include "core/text/ProgramText.h"
#include "desktop/qt/main/MainWindow.h"
#include "tests/desktop/qt/SettingsSandbox.h"
#include "tests/support/ScriptedDialogs.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tessaline {

template <typename T>
T *Child(QWidget &window, const char *name) {
    T *child = window.findChild<T *>(QLatin1String(name));
    if (child == nullptr)
        qFatal("no control %s", name);
    return child;
}

template <typename Clipboard>
class MainWindowFixture {
protected:
    // Numbers as the tests write them, and the texts beside the tests.
    static bool prepareApplication() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return LoadProgramText().loaded();
    }

    // Fresh settings, then the window started.
    bool openWindow() {
        m_settings = std::make_unique<SettingsSandbox>();
        return startWindow();
    }
    // The window started (again) with the settings as they are.
    bool startWindow() {
        m_dialogs.clear();
        m_window = std::make_unique<MainWindow>(m_dialogs, m_routines, m_clipboard);
        return m_window->Startup();
    }
    void closeWindow() {
        m_window.reset();
        m_settings.reset();
        SetCurrentLanguage(kLanguageEnglish);
    }

    MainWindow &window() { return *m_window; }
    QPlainTextEdit *text() { return Child<QPlainTextEdit>(window(), "txbText"); }
    QPushButton *button(const char *name) { return Child<QPushButton>(window(), name); }
    void setMode(bool encrypt) { Child<QRadioButton>(window(), encrypt ? "optEncrypt" : "optDecrypt")->click(); }

    // A file of the test's folder holding bytes; its path.
    QString put(const QString &name, const QByteArray &bytes) {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write a fixture");
        return f.fileName();
    }

    std::unique_ptr<SettingsSandbox> m_settings;
    QTemporaryDir m_dir;
    MessageRoutines m_routines;
    ScriptedDialogs m_dialogs;
    Clipboard m_clipboard;
    std::unique_ptr<MainWindow> m_window;
};

}  // namespace tessaline
