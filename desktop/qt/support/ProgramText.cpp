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
// language's code; without one they stay English.
//
// The toolkit tells the application of every translator put in or taken out
// and of every load into one it holds, while a change of language is to be
// told once. So one translator is put in, the first time there is something
// to translate, and hands on to another that it holds out of the toolkit's
// sight, which each change loads anew.
class ToolkitTranslation final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override {
        return m_current.translate(context, sourceText, disambiguation, n);
    }
    bool isEmpty() const override { return m_current.isEmpty(); }

    // A load that fails leaves it empty: the toolkit's English.
    void follow(const QString &language) {
        if (language.isEmpty() ||
            !m_current.load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            (void)m_current.load(QString());
    }

private:
    QTranslator m_current;
};

// True when the toolkit has told the application itself: when the
// translator went in, holding a translation.
bool followLanguageInToolkit(QCoreApplication *application) {
    static ToolkitTranslation *translation = nullptr;
    static bool installed = false;
    if (translation == nullptr)
        translation = new ToolkitTranslation(application);
    translation->follow(ToolkitLanguageCode());
    if (installed || translation->isEmpty())
        return false;
    installed = QCoreApplication::installTranslator(translation);
    return installed;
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
