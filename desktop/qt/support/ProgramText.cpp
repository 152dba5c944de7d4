#include "desktop/qt/support/ProgramText.h"

#include "core/text/Entries.h"
#include "desktop/qt/support/CoreStrings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

namespace tessaline {

namespace {

// The toolkit's own windows (the file dialogs' "Look in", "Cancel", the
// question before a file is replaced) speak the program's language where the
// system has the toolkit's translation of it, a file named after the
// language's code; without one they stay English. True when a translation
// was taken away or put in: the toolkit has then told the application of the
// change itself.
bool followLanguageInToolkit(QCoreApplication *application) {
    static QTranslator *current = nullptr;
    bool changed = false;
    if (current != nullptr) {
        QCoreApplication::removeTranslator(current);
        delete current;
        current = nullptr;
        changed = true;
    }
    const QString language = ToolkitLanguageCode();
    if (language.isEmpty())
        return changed;
    auto *translator = new QTranslator(application);
    if (translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator)) {
        current = translator;
        return true;
    }
    delete translator;
    return changed;
}

// Every window applies its captions on QEvent::LanguageChange; the core says
// when the language changed, and this turns that into the event, once. The
// application object hands it on to the windows as posted events, so that no
// window redraws in the middle of the change. Set up as the program starts:
// every program that fetches a text as the toolkit's string holds this file.
void postLanguageChange() {
    QCoreApplication *application = QCoreApplication::instance();
    if (application != nullptr && !followLanguageInToolkit(application))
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

QString ToolkitLanguageCode() { return GetText(entries::kLanguageCode).toLower(); }

}  // namespace tessaline
