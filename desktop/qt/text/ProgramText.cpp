#include "desktop/qt/text/ProgramText.h"

#include "desktop/qt/text/CoreStrings.h"
#include "desktop/qt/text/SettingsStore.h"
#include "core/text/Identity.h"
#include "core/text/LoadFailureMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

namespace tessaline {

namespace {

// Every window applies its captions on QEvent::LanguageChange; the core says
// when the language changed, and this turns that into the event. Set up as
// the program starts: every program that fetches a text as the toolkit's
// string holds this file.
void postLanguageChange() {
    if (QCoreApplication *application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(QEvent::LanguageChange));
}

const bool g_handlerSet = [] {
    SetLanguageChangeHandler(postLanguageChange);
    return true;
}();

}  // namespace

ProgramTextLoad LoadProgramText(const QString &fileName) {
    return LoadProgramText(CoreView(fileName));
}

ProgramTextLoad LoadProgramTextFile(const QString &path) {
    return LoadProgramTextFile(CoreView(QDir::toNativeSeparators(path)));
}

QString ProgramTextPath(const QString &directory, const QString &fileName) {
    return ToQString(ProgramTextPath(CoreView(directory), CoreView(fileName)));
}

QString LoadFailureMessage(int status, const QString &path, int line) {
    return ToQString(tessaline::LoadFailureMessage(status, CoreView(QDir::toNativeSeparators(path)), line));
}

QString GetText(int number) {
    return ToQString(GetProgramText(number));
}

int ReadLanguageSetting() {
    return ReadLanguageSetting(CurrentProgramIdentity().settingsKeyPath, CoreView(SettingsFolder()));
}

QString SaveLanguageSetting() {
    return ToQString(SaveLanguageSetting(CurrentProgramIdentity().settingsKeyPath, CoreView(SettingsFolder())));
}

}  // namespace tessaline
