// The application's numbered texts and its language: the core's
// (core/text/ProgramText.h), fetched as the toolkit's strings.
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

#include "desktop/qt/text/CoreStrings.h"
#include "core/text/ProgramText.h"

#include <QString>

namespace tessaline {

// Loads fileName from the application's folder; see the core's
// LoadProgramText, which loads the table beside the executable by default.
ProgramTextLoad LoadProgramText(const QString &fileName);

// The same for an explicit path.
ProgramTextLoad LoadProgramTextFile(const QString &path);

// directory and fileName joined with one separator, also when directory
// already ends in one (a root folder).
QString ProgramTextPath(const QString &directory, const QString &fileName);

// The message for a failed load with the given status. For the line-numbered
// statuses a line above 0 replaces the one the status encodes (the status can
// only tell lines up to 500). Empty for a status of 1 or more.
QString LoadFailureMessage(int status, const QString &path, int line = 0);

// Entry number in the current language (GetProgramText).
QString GetText(int number);

// The language stored under the settings key of CurrentProgramIdentity()
// (core/text/Identity.h), which start-up forms first, in the settings folder the
// toolkit uses; see the core's ReadLanguageSetting. English without an
// identity.
int ReadLanguageSetting();

// Stores the current language there and returns the settings store's status
// string (first character "0" on success).
QString SaveLanguageSetting();

}  // namespace tessaline
