// The application's numbered texts and its language: the core's
// (core/text/ProgramText.h), fetched as the toolkit's strings.
//
// Language changes. Whenever SetCurrentLanguage or ToggleLanguage changes the
// current language, a QEvent::LanguageChange is posted to the application
// object (when one exists). Qt hands it on to every top-level widget and
// from there to its children, so a window applies its captions in one place,
// its changeEvent() for QEvent::LanguageChange, and nothing needs to know
// which windows are open. The toolkit's own translation for the language,
// when the system has one, is put in first (which tells the application
// itself). The windows' events are delivered by the event loop; a test
// without one calls QCoreApplication::sendPostedEvents(). Setting the
// language it already has posts nothing.
#pragma once

#include "desktop/qt/support/CoreStrings.h"
#include "core/text/ProgramText.h"

#include <QString>

namespace tessaline {

// Entry number in the current language (GetProgramText).
QString GetText(int number);

// The current language as the toolkit names its translations ("de"); the
// toolkit's own dialogs follow the language where the system has them.
QString ToolkitLanguageCode();

}  // namespace tessaline
