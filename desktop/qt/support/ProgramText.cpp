#include "desktop/qt/support/ProgramText.h"

#include "desktop/qt/support/CoreStrings.h"

#include <QCoreApplication>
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

QString GetText(int number) {
    return ToQString(GetProgramText(number));
}

}  // namespace tessaline
