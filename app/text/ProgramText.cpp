#include "ProgramText.h"

#include "Identity.h"
#include "ProgramFolder.h"
#include "SettingsStore.h"
#include "TextTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

namespace tessaline {

namespace {

TextTable &programText() {
    static TextTable table;
    return table;
}

int g_currentLanguage = kLanguageEnglish;

QString withLine(const char *message, int line) {
    return QString::fromLatin1(message) + u' ' + QString::number(line) + u'.';
}

}  // namespace

ProgramTextLoad LoadProgramText(const QString &fileName) {
    return LoadProgramTextFile(ProgramTextPath(ProgramFolder(), fileName));
}

ProgramTextLoad LoadProgramTextFile(const QString &path) {
    ProgramTextLoad result;
    result.path = path;
    result.status = programText().load(path);
    result.failureMessage = LoadFailureMessage(result.status, path, programText().errorLine());
    return result;
}

QString ProgramTextPath(const QString &directory, const QString &fileName) {
    if (directory.isEmpty()) return fileName;
    // QDir knows only "/" as a separator here; a folder written with a
    // trailing backslash (a Windows root) is joined as written.
    if (directory.endsWith(u'\\')) return directory + fileName;
    return QDir(directory).filePath(fileName);
}

QString LoadFailureMessage(int status, const QString &path, int line) {
    if (status >= 1) return {};
    switch (status) {
    case kTableNoText:
        return QStringLiteral("No program text was read.");
    case kTableCannotOpen:
        // A line feed: Qt's message boxes break lines on it on every platform.
        return QStringLiteral("Cannot open file containing program text.\n") + QDir::toNativeSeparators(path);
    case kTableEntryAllocation:
        return QStringLiteral("Particular memory allocation error.");
    case kTableTooLarge:
        return QStringLiteral("Too much program text.");
    case kTableNotUtf8:
        return QStringLiteral("Text not recovered.");
    case kTableEmptyFile:
        return QStringLiteral("File is empty.");
    case kTableReadError:
        return QStringLiteral("Error reading file.");
    case kTableFileAllocation:
        return QStringLiteral("General memory allocation error.");
    default:
        break;
    }
    if (status < kTableDuplicateBase) {
        return withLine("Duplicate in program text at line", line > 0 ? line : kTableDuplicateBase - status);
    }
    if (status < kTableTextTooLongBase) {
        return withLine("String too long at line", line > 0 ? line : kTableTextTooLongBase - status);
    }
    if (status < kTableMissingTextBase) {
        return withLine("Missing string at line", line > 0 ? line : kTableMissingTextBase - status);
    }
    return QStringLiteral("Error ") + QString::number(status);
}

QString GetText(int number) {
    const int column = g_currentLanguage == kLanguageGerman ? kLanguageGerman : kLanguageEnglish;
    return programText().text(number, column);
}

int CurrentLanguage() {
    return g_currentLanguage;
}

void SetCurrentLanguage(int language) {
    if (language == g_currentLanguage) return;
    g_currentLanguage = language;
    if (QCoreApplication *application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(QEvent::LanguageChange));
}

int ReadLanguageSetting() {
    QString value;
    const QString status =
        ReadSetting(ApplicationIdentity().settingsKeyPath, QString::fromLatin1(kLanguageValueName), value);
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
