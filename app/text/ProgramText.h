// The application's numbered texts and its language.
//
// Every caption, label, button text and message that depends on the user's
// language is fetched by number with GetText, in the current language, from
// the one text table that LoadProgramText has loaded at start-up. All of this
// is application-wide state for the user-interface thread.
//
// Language changes. Whenever SetCurrentLanguage or ToggleLanguage changes the
// current language, a QEvent::LanguageChange is posted to the application
// object (when one exists). Qt hands it on to every top-level widget and
// from there to its children, so a window applies its captions in one place,
// its changeEvent() for QEvent::LanguageChange, and nothing needs to know
// which windows are open. The event is delivered by the event loop; a test
// without one calls QCoreApplication::sendPostedEvents(). Setting the
// language it already has posts nothing.
#pragma once

#include <QList>
#include <QString>

namespace tessaline {

// The six language indexes. The table holds texts for English and German
// only, and only those two are offered; the other four are reserved.
inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageGerman = 1;
inline constexpr int kLanguageReserved2 = 2;
inline constexpr int kLanguageReserved3 = 3;
inline constexpr int kLanguageReserved4 = 4;
inline constexpr int kLanguageReserved5 = 5;

// A language index that names no language; GetText treats it like the
// reserved languages. The current language is English from the start, until
// start-up sets the saved one.
inline constexpr int kLanguageNotChosen = -1;

// The name of the text table file beside the executables.
inline constexpr char kProgramTextFile[] = "tsn_e.dat";

// The settings value that remembers the language, and its two values.
inline constexpr char kLanguageValueName[] = "Language";
inline constexpr char kLanguageValueGerman[] = "DE";
inline constexpr char kLanguageValueEnglish[] = "EN";

// Entries naming the languages in the language list.
inline constexpr int kEnglishNameEntry = 200;
inline constexpr int kGermanNameEntry = 201;

// Outcome of loading the text table.
struct ProgramTextLoad {
    int status = 0;          // a TextTable status: 1 or more is success
    QString path;            // the file that was read
    QString failureMessage;  // empty on success; else the text to show before the application ends

    bool loaded() const { return status >= 1; }
};

// Loads fileName from the application's folder
// (QCoreApplication::applicationDirPath()). On failure the previously loaded
// table, if any, stays in force; the caller shows failureMessage with the
// critical icon and an empty title, and ends the application.
ProgramTextLoad LoadProgramText(const QString &fileName = QString::fromLatin1(kProgramTextFile));

// The same for an explicit path.
ProgramTextLoad LoadProgramTextFile(const QString &path);

// directory and fileName joined with one separator, also when directory
// already ends in one (a root folder).
QString ProgramTextPath(const QString &directory, const QString &fileName);

// The message for a failed load with the given status. For the line-numbered
// statuses a line above 0 replaces the one the status encodes (the status can
// only tell lines up to 500). Empty for a status of 1 or more.
QString LoadFailureMessage(int status, const QString &path, int line = 0);

// Entry number in the current language; English while the current language
// is one without texts (for example before start-up has chosen it). Empty
// when the table has no such entry: a missing text is not an error.
QString GetText(int number);

int CurrentLanguage();
// Makes language the current language, and tells the windows when that is a
// change (see above).
void SetCurrentLanguage(int language);

// The language stored as value "Language" under the settings key of
// ApplicationIdentity() (Identity.h), which start-up forms first: German only
// when the read succeeded and the value is exactly "DE"; English in every other
// case, including an unreadable or damaged settings file or no identity yet.
// Does not change the current language.
int ReadLanguageSetting();

// Stores the current language there ("DE" for German, "EN" otherwise) and
// returns the settings store's status string (first character "0" on
// success); a failure changes nothing else.
QString SaveLanguageSetting();

// English becomes German and anything else English; the result becomes the
// current language, as SetCurrentLanguage makes it, and is returned. Nothing
// is saved.
int ToggleLanguage();

// The items of the language combo box, in order: entry 200 with data
// kLanguageEnglish, entry 201 with data kLanguageGerman. FillLanguageList
// clears the combo box and adds these.
struct LanguageListItem {
    QString text;
    int data;
};
QList<LanguageListItem> LanguageListItems();

}  // namespace tessaline
