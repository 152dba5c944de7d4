/*
 * Keeps one process-wide text table and the current language index, and maps them onto Qt strings.
 * LoadProgramText builds the table's path from the program folder and hands it to
 * LoadProgramTextFile, which loads the table and turns its status into a failure message. GetText
 * reads the table column that the current language selects. SetCurrentLanguage and ToggleLanguage
 * change that index and post a language-change event, while ReadLanguageSetting and
 * SaveLanguageSetting move it to and from the settings store.
 */
#include "ProgramText.h"

#include "CoreStrings.h"
#include "Identity.h"
#include "ProgramFolder.h"
#include "SettingsStore.h"
#include "core/text/LoadFailureMessage.h"
#include "core/text/TextTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include <filesystem>

namespace tessaline {

namespace {

// A function-local static, so the table is built on first use and lives for the whole run.
TextTable &programText() {
    static TextTable table;
    return table;
}

int g_currentLanguage = kLanguageEnglish;

std::filesystem::path filePath(const QString &path) {
#ifdef Q_OS_WIN
    // Windows file names are wide, so the UTF-16 text is passed on unchanged.
    return std::filesystem::path(path.toStdU16String());
#else
    // A file name is bytes here, spelled as the toolkit spells it for the
    // system, so that a name that is not UTF-8 is still found.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

}  // namespace

ProgramTextLoad LoadProgramText(const QString &fileName) {
    return LoadProgramTextFile(ProgramTextPath(ProgramFolder(), fileName));
}

ProgramTextLoad LoadProgramTextFile(const QString &path) {
    ProgramTextLoad result;
    result.path = path;
    result.status = programText().load(filePath(path));
    // The error line is read right after this load, so the message names the line of this file.
    result.failureMessage = LoadFailureMessage(result.status, path, programText().errorLine());
    return result;
}

QString ProgramTextPath(const QString &directory, const QString &fileName) {
    // With no program folder found, the bare file name is used as it stands.
    if (directory.isEmpty()) return fileName;
    // QDir knows only "/" as a separator here; a folder written with a
    // trailing backslash (a Windows root) is joined as written.
    if (directory.endsWith(u'\\')) return directory + fileName;
    return QDir(directory).filePath(fileName);
}

QString LoadFailureMessage(int status, const QString &path, int line) {
    return ToQString(tessaline::LoadFailureMessage(status, CoreView(QDir::toNativeSeparators(path)), line));
}

QString GetText(int number) {
    // Every index but German, including the reserved ones and kLanguageNotChosen, reads the
    // English column; for example, index 3 reads column 0.
    const int column = g_currentLanguage == kLanguageGerman ? kLanguageGerman : kLanguageEnglish;
    return ToQString(programText().text(number, column));
}

int CurrentLanguage() {
    return g_currentLanguage;
}

void SetCurrentLanguage(int language) {
    // Returning early means setting the current language again posts no event.
    if (language == g_currentLanguage) return;
    g_currentLanguage = language;
    if (QCoreApplication *application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(QEvent::LanguageChange));
}

int ReadLanguageSetting() {
    QString value;
    const QString status =
        ReadSetting(ApplicationIdentity().settingsKeyPath, QString::fromLatin1(kLanguageValueName), value);
    // The comparison is exact, so a stored "de" or a failed read both give English.
    if (status.startsWith(u'0') && value == QLatin1String(kLanguageValueGerman)) return kLanguageGerman;
    return kLanguageEnglish;
}

QString SaveLanguageSetting() {
    const char *value = g_currentLanguage == kLanguageGerman ? kLanguageValueGerman : kLanguageValueEnglish;
    return SaveSetting(ApplicationIdentity().settingsKeyPath, QString::fromLatin1(kLanguageValueName),
                       QString::fromLatin1(value));
}

int ToggleLanguage() {
    SetCurrentLanguage(g_currentLanguage == kLanguageEnglish ? kLanguageGerman : kLanguageEnglish);
    return g_currentLanguage;
}

QList<LanguageListItem> LanguageListItems() {
    return {{GetText(kEnglishNameEntry), kLanguageEnglish}, {GetText(kGermanNameEntry), kLanguageGerman}};
}

}  // namespace tessaline
