// Every window of the Qt program in the tests' pseudo-language: each text it
// shows comes from the table (bracketed there), and each caption, a third
// longer than in English, is whole. With TSN_SHOTS_DIR set, each window is
// also saved there as a picture.
#include "core/message/MessageRoutines.h"
#include "core/platform/ProgramTextSetup.h"
#include "core/text/Caption.h"
#include "core/text/Entries.h"
#include "core/text/Identity.h"
#include "desktop/qt/main/MainWindow.h"
#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/ProgramText.h"
#include "tests/desktop/qt/SettingsSandbox.h"
#include "tests/desktop/qt/StillClipboard.h"
#include "tests/support/PseudoLanguage.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace tessaline;

namespace {

// A caption as the control draws it: without its access-key marker.
QString shownCaption(const QString &caption) { return ToQString(PlainCaption(CoreView(caption))); }

}  // namespace

// Each test builds a fresh main window inside a settings sandbox, switches it to the
// pseudo-language through its own language list, and then walks its windows. The members are
// destroyed in the reverse of their declared order, so the routines, dialogs and clipboard that
// the window holds by reference outlive it.
class PseudoLanguageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> m_settings;
    MessageRoutines m_routines;
    ScriptedDialogs m_dialogs;
    StillClipboard m_clipboard;
    std::unique_ptr<MainWindow> m_window;
    // Set only by the timer in inspectModal. If the click returned before any modal window was
    // found, it stays false and the check after the click fails.
    bool m_seen = false;

    // The window's title and every visible text of its controls that is not
    // the person's: buttons, labels, list items, a read-only text; and that
    // each button and label is as large as its text needs.
    void expectEveryTextFromTheTable(QWidget *window, const QString &situation) {
        // The program's name in titles is its identity, formed once at
        // start-up whatever the language.
        const QString name = ToQString(CurrentProgramIdentity().displayName);
        // The title is checked with the identity removed, so only the part taken from the table is
        // left to test.
        QStringList shown{QString(window->windowTitle()).remove(name)};
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // Controls hidden in the current state are checked neither for their text nor for
            // their size. This also skips every control inside a child window that is hidden.
            if (!control->isVisibleTo(window)) continue;
            if (auto *button = qobject_cast<QAbstractButton *>(control)) {
                shown << button->text();
                // A button laid out narrower than its own size hint would clip its caption.
                QVERIFY2(button->width() >= button->sizeHint().width(),
                         qPrintable(situation + QStringLiteral(": the caption \"%1\" is cut").arg(button->text())));
            } else if (auto *label = qobject_cast<QLabel *>(control)) {
                // Empty labels and picture labels carry no table text.
                if (label->text().isEmpty() || !label->pixmap().isNull()) continue;
                shown << label->text();
                // A wrapping label must be tall enough for its width. Any other label must be as
                // wide as its caption drawn without the access-key marker, because the marker
                // takes no room on screen.
                const bool fits = label->wordWrap()
                                      ? label->height() >= label->heightForWidth(label->width())
                                      : label->width() >= label->fontMetrics().horizontalAdvance(shownCaption(label->text()));
                QVERIFY2(fits, qPrintable(situation + QStringLiteral(": the label \"%1\" is cut").arg(label->text())));
            } else if (auto *list = qobject_cast<QComboBox *>(control)) {
                // Every item is collected, not just the selected one, since any of them can be
                // shown once the list opens.
                for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
            } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
                shown << group->title();
            } else if (auto *text = qobject_cast<QPlainTextEdit *>(control); text && text->isReadOnly()) {
                shown << text->toPlainText();
            }
        }
        // The texts are judged only after every control has been read. Each check names the
        // situation and the offending text.
        for (const QString &text : shown)
            QVERIFY2(!ShowsUnbracketedLetters(CoreView(shownCaption(text))),
                     qPrintable(situation + QStringLiteral(": not from the table: \"%1\"").arg(text)));
    }

    // Nothing is written when the variable is unset or empty. Otherwise the picture goes to the
    // folder as the name followed by ".png".
    static void saveShot(QWidget *window, const QString &name) {
        const QString folder = qEnvironmentVariable("TSN_SHOTS_DIR");
        if (!folder.isEmpty()) window->grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    }

    // Checks the modal window that button opens, then closes it.
    void inspectModal(QAbstractButton *button, const QString &name) {
        // The check right after the click depends on click() running the modal window's own loop
        // until this timer closes it. The flag is reset first so that an earlier window cannot
        // satisfy that check.
        m_seen = false;
        QTimer::singleShot(50, this, [this, name] {
            QWidget *shown = QApplication::activeModalWidget();
            QVERIFY(shown != nullptr);
            m_seen = true;
            expectEveryTextFromTheTable(shown, name);
            saveShot(shown, name);
            // Closing the window ends its modal loop, which lets button->click() return.
            shown->close();
        });
        button->click();
        QVERIFY2(m_seen, qPrintable(name + QStringLiteral(" was not shown")));
    }

    // Looks the control up by object name anywhere under the main window and returns null when
    // there is none. Callers use the result directly.
    QAbstractButton *button(const char *name) { return m_window->findChild<QAbstractButton *>(QLatin1String(name)); }

private slots:
    // The order matters: the sandbox, then the pseudo table, then the identity, and only then the
    // window, so that the window starts with all of them in place.
    void init() {
        m_settings = std::make_unique<SettingsSandbox>();
        QVERIFY(LoadProgramText(kPseudoTableFile).loaded());
        SetProgramIdentity(FormProgramIdentity());
        m_window = std::make_unique<MainWindow>(m_dialogs, m_routines, m_clipboard);
        QVERIFY(m_window->Startup());
        const std::optional<int> pseudo = LanguageOfCode(kPseudoLanguageCode);
        QVERIFY(pseudo.has_value());
        auto *languages = m_window->findChild<QComboBox *>(QStringLiteral("cboLanguage"));
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a
        // person's choice would emit it.
        languages->setCurrentIndex(languages->findData(*pseudo));
        emit languages->activated(languages->currentIndex());
        // Posted events are flushed twice, as in the quick-key panel test, so the language change
        // reaches the windows before the language is compared.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(CurrentLanguage(), *pseudo);
    }
    // The window goes first. English and the normal table are then restored so the next test
    // starts from them, and the sandbox is dropped last.
    void cleanup() {
        m_window.reset();
        SetCurrentLanguage(kLanguageEnglish);
        QVERIFY(LoadProgramText().loaded());
        m_settings.reset();
    }

    // A single walk through all the windows: the main window in encrypt mode, the key dialog, the
    // large text box, the help window, and the main window in decrypt mode.
    void everyWindowShowsOnlyTheTablesTextsWhole() {
        expectEveryTextFromTheTable(m_window.get(), QStringLiteral("main window, encrypt mode"));
        saveShot(m_window.get(), QStringLiteral("qt-main-window-encrypt"));

        inspectModal(button("cmdQuickKey"), QStringLiteral("qt-key-dialog"));

        // Text is placed in the box and one clock tick is run by hand, because no event loop runs
        // between these steps to fire it before the enlarge button is clicked.
        m_window->textBox()->setPlainText(QStringLiteral("12345"));
        m_window->Clock_Tick();
        inspectModal(button("cmdEnlargeTextbox"), QStringLiteral("qt-large-textbox"));

        // The help window is not modal, so it is found by name after the click instead of through
        // inspectModal.
        button("cmdHelp")->click();
        auto *help = m_window->findChild<QWidget *>(QStringLiteral("HelpWindow"));
        QVERIFY(help != nullptr && help->isVisible());
        expectEveryTextFromTheTable(help, QStringLiteral("qt-help-window"));
        saveShot(help, QStringLiteral("qt-help-window"));
        // It is a descendant of the main window. Hiding it keeps its controls out of the
        // decrypt-mode walk, which skips controls that are not visible.
        help->hide();

        button("optDecrypt")->click();
        expectEveryTextFromTheTable(m_window.get(), QStringLiteral("main window, decrypt mode"));
        saveShot(m_window.get(), QStringLiteral("qt-main-window-decrypt"));
        // The scripted dialogs record every message box the window asked for. None may have come
        // up during the walk.
        QVERIFY(m_dialogs.boxes.isEmpty());
    }
};

QTEST_MAIN(PseudoLanguageTest)
#include "gui_pseudo_language.moc"
