// Every window of the application, built as the application builds it, in
// each language and in each state that changes a caption: every button and
// option carries an access key, no two controls of one window share one, and
// every control the keyboard can reach has an accessible name, and Return
// presses whichever button has the focus.
#include "desktop/qt/main/ClipboardMonitor.h"
#include "core/message/MessageRoutines.h"
#include "core/platform/ProgramTextSetup.h"
#include "desktop/qt/support/ProgramText.h"
#include "tests/support/ScriptedDialogs.h"
#include "desktop/qt/main/HelpWindow.h"
#include "desktop/qt/keys/KeyDialog.h"
#include "desktop/qt/main/LargeTextbox.h"
#include "desktop/qt/main/MainWindow.h"
#include "desktop/qt/main/QtClipboard.h"
#include "desktop/qt/support/ModelDialogs.h"

#include "tests/desktop/qt/SettingsSandbox.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace tessaline;

namespace {

const QString kKey = QStringLiteral("Seven ravens over the mill pond");

// Repeated rows of one caption: a shared access key would only cycle between
// them, so they carry none and are reached by Tab.
const QString kRowButtonPrefix = QStringLiteral("cmdAppendSaveFile");

class QuietClipboard final : public ClipboardPort {
public:
    bool readText(QString &text, Failure &) override {
        text.clear();
        return true;
    }
    bool writeText(const QString &, Failure &) override { return true; }
    void setChangeHandler(std::function<void()>) override {}
};

template <typename T>
T *Child(QWidget *window, const char *name) {
    T *child = window->findChild<T *>(QLatin1String(name));
    if (child == nullptr) qFatal("no control %s", name);
    return child;
}

// The controls that belong to window itself, not to a dialog it owns.
template <typename T>
QList<T *> OwnControls(QWidget *window) {
    QList<T *> own;
    for (T *w : window->findChildren<T *>())
        if (w->window() == window) own << w;
    return own;
}

QString Describe(QWidget *w, const QString &text) {
    return w->objectName() + QStringLiteral(" '") + text + u'\'';
}

// A window as the application shows it, with the steps that bring it into
// each state whose captions differ (the first state is the window as built).
// The application object hands the change on to each window as a second event.
void deliverLanguageChange() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

struct WindowUnderTest {
    std::shared_ptr<QWidget> window;
    std::function<void()> applyLanguage;  // what the application runs on a change
    int everPresentEntry;                 // a caption of every state, to see the language took
    QList<std::function<void()>> states;
};

}  // namespace

class KeyboardAccessTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsSandbox> m_settings;
    MessageRoutines m_routines;
    ScriptedDialogs m_dialogs;
    QuietClipboard m_clipboard;

    WindowUnderTest mainWindow() {
        auto main = std::make_shared<MainWindow>(m_dialogs, m_routines, m_clipboard);
        if (!main->Startup()) qFatal("the main window did not start");
        MainWindow *w = main.get();
        const auto setKey = [w] {
            QTimer::singleShot(0, w, [w] {
                auto *dialog = w->findChild<QDialog *>(QStringLiteral("KeyDialog"));
                Child<QLineEdit>(dialog, "txbKey")->setText(kKey);
                Child<QPushButton>(dialog, "cmdYes")->click();
            });
            Child<QPushButton>(w, "cmdQuickKey")->click();
        };
        const auto hideKey = [w] { Child<QPushButton>(w, "cmdHideShowQuickKey")->click(); };
        return {main, deliverLanguageChange, 36, {[] {}, setKey, hideKey}};
    }

    WindowUnderTest keyDialog() {
        auto dialog = std::make_shared<KeyDialog>(m_dialogs);
        KeyDialog *d = dialog.get();
        d->show();
        const auto admissible = [d] { Child<QLineEdit>(d, "txbKey")->setText(kKey); };
        return {dialog, deliverLanguageChange, 184, {[] {}, admissible}};
    }

    static WindowUnderTest largeTextbox() {
        // The model as the main window model holds it.
        struct Parts {
            ScriptedDialogs dialogs;
            QtClipboard port;
            ClipboardMonitor clipboard{port, [] {}};
            ModelDialogs host{dialogs, nullptr};
            LargeTextboxModel model{host, clipboard};
            LargeTextbox window{model};
        };
        auto parts = std::make_shared<Parts>();
        std::shared_ptr<LargeTextbox> large(parts, &parts->window);
        LargeTextbox *l = large.get();
        parts->model.opened(false, u"Dear Ann,\nall well.");
        l->Prepare(nullptr);
        l->show();
        const auto select = [l] {
            auto *text = Child<QPlainTextEdit>(l, "txbText");
            QTextCursor cursor = text->textCursor();
            cursor.setPosition(0);
            cursor.setPosition(4, QTextCursor::KeepAnchor);
            text->setTextCursor(cursor);
        };
        return {large, [l] { l->SetLanguageDependentText(); }, 101, {[] {}, select}};
    }

    static WindowUnderTest helpWindow() {
        // The model as the main window model holds it.
        struct Parts {
            HelpWindowModel model;
            HelpWindow window{model, nullptr};
        };
        auto parts = std::make_shared<Parts>();
        std::shared_ptr<HelpWindow> help(parts, &parts->window);
        HelpWindow *h = help.get();
        h->Open();
        return {help, [h] { h->SetLanguageDependentText(); }, 101, {[] {}}};
    }

    WindowUnderTest build(const QString &name, int language) {
        WindowUnderTest w = name == QLatin1String("main window") ? mainWindow()
                            : name == QLatin1String("key dialog") ? keyDialog()
                            : name == QLatin1String("large text box") ? largeTextbox()
                                                                       : helpWindow();
        SetCurrentLanguage(language);
        w.applyLanguage();
        return w;
    }

    // A row per window and language.
    static void windows_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("language");
        for (const char *window : {"main window", "key dialog", "large text box", "help window"}) {
            QTest::addRow("%s, English", window) << QString::fromLatin1(window) << kLanguageEnglish;
            QTest::addRow("%s, German", window) << QString::fromLatin1(window) << kLanguageGerman;
        }
    }

private slots:
    void initTestCase() { QVERIFY(LoadProgramText().loaded()); }

    void init() {
        m_settings = std::make_unique<SettingsSandbox>();
        SetCurrentLanguage(kLanguageEnglish);
    }

    void cleanup() {
        SetCurrentLanguage(kLanguageEnglish);
        QCoreApplication::sendPostedEvents();
        m_settings.reset();
    }

    // Buttons, options and the labels that lead to a field, in every state:
    // each has an access key, and no key belongs to two controls. One control
    // may change its caption (Hide/Show) as long as neither key is taken.
    void accessKeys_data() { windows_data(); }
    void accessKeys() {
        QFETCH(QString, window);
        QFETCH(int, language);
        const WindowUnderTest w = build(window, language);
        QMap<QKeySequence, QString> owner;  // access key -> control
        QStringList faults;
        QStringList captions;
        const auto take = [&](QWidget *control, const QString &text) {
            captions << text;
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (key.isEmpty()) {
                faults << Describe(control, text) + QStringLiteral(" has no access key");
                return;
            }
            const QString other = owner.value(key);
            if (!other.isEmpty() && other != control->objectName())
                faults << Describe(control, text) + QStringLiteral(" takes ") + key.toString() +
                              QStringLiteral(" of ") + other;
            owner.insert(key, control->objectName());
        };
        for (const auto &state : w.states) {
            state();
            for (QAbstractButton *button : OwnControls<QAbstractButton>(w.window.get())) {
                if (button->objectName().startsWith(kRowButtonPrefix)) {
                    QVERIFY2(QKeySequence::mnemonic(button->text()).isEmpty(), qPrintable(button->text()));
                    continue;
                }
                take(button, button->text());
            }
            for (QLabel *label : OwnControls<QLabel>(w.window.get()))
                if (label->buddy() != nullptr) take(label, label->text());
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QVERIFY2(captions.contains(GetText(w.everPresentEntry)), qPrintable(captions.join(u'|')));
    }

    // What a screen reader announces for each control Tab can reach.
    void accessibleNames_data() { windows_data(); }
    void accessibleNames() {
        QFETCH(QString, window);
        QFETCH(int, language);
        const WindowUnderTest w = build(window, language);
        QStringList nameless;
        for (const auto &state : w.states) {
            state();
            for (QWidget *control : OwnControls<QWidget>(w.window.get())) {
                if (!(control->focusPolicy() & Qt::TabFocus)) continue;
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
                QVERIFY(accessible != nullptr);
                if (accessible->text(QAccessible::Name).trimmed().isEmpty()) nameless << control->objectName();
            }
        }
        nameless.removeDuplicates();
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
    }

    // Return and the keypad's Enter press the focused button of every window
    // in every state, as Space does; a dialog the button opens is closed at
    // once. Quit, which ends the window, is pressed last.
    void returnPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        for (const char *window : {"main window", "key dialog", "large text box", "help window"}) {
            QTest::addRow("%s, Return", window) << QString::fromLatin1(window) << int(Qt::Key_Return);
            QTest::addRow("%s, Enter", window) << QString::fromLatin1(window) << int(Qt::Key_Enter);
            QTest::addRow("%s, Space", window) << QString::fromLatin1(window) << int(Qt::Key_Space);
        }
    }
    void returnPressesTheFocusedButton() {
        QFETCH(QString, window);
        QFETCH(int, key);
        WindowUnderTest w = build(window, kLanguageEnglish);
        auto *main = qobject_cast<MainWindow *>(w.window.get());
        if (main != nullptr) w.states << [main] { main->optDecrypt_Click(); };
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        const auto press = [&](QPushButton *button) {
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            button->setFocus(Qt::TabFocusReason);
            QTimer answer;
            connect(&answer, &QTimer::timeout, [] {
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) dialog->reject();
            });
            answer.start(0);
            QTest::keyClick(button, Qt::Key(key), modifiers);
            return clicked.count();
        };
        QStringList pressed;
        QStringList missed;
        QPushButton *quit = nullptr;
        for (const auto &state : w.states) {
            state();
            for (QPushButton *button : OwnControls<QPushButton>(w.window.get())) {
                // A press that closed the window (Yes, Close) is not the
                // next button's fault.
                if (!w.window->isVisible()) w.window->show();
                if (!button->isVisible() || !button->isEnabled()) continue;
                if (button->objectName() == QLatin1String("cmdQuit")) {
                    quit = button;
                    continue;
                }
                pressed << button->objectName();
                if (press(button) != 1) missed << button->objectName();
            }
        }
        pressed.removeDuplicates();
        missed.removeDuplicates();
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
        QVERIFY2(pressed.size() >= (main != nullptr ? 8 : 1), qPrintable(pressed.join(QStringLiteral(", "))));
        if (quit != nullptr) {
            QCOMPARE(press(quit), 1);
            QVERIFY(!w.window->isVisible());
        }
    }

    // Return in the main window's text box is a line break, and presses
    // nothing; in decrypt mode, where the text is read-only, it does nothing.
    void returnInTheTextBoxIsALineBreak() {
        const WindowUnderTest w = build(QStringLiteral("main window"), kLanguageEnglish);
        auto *main = static_cast<MainWindow *>(w.window.get());
        QPlainTextEdit *text = main->textBox();
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (QPushButton *button : OwnControls<QPushButton>(main))
            spies << std::make_shared<QSignalSpy>(button, &QAbstractButton::clicked);
        text->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(text, QStringLiteral("ab"));
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, QStringLiteral("c"));
        QCOMPARE(text->toPlainText(), QStringLiteral("ab\nc"));
        main->optDecrypt_Click();
        text->setFocus(Qt::TabFocusReason);
        QTest::keyClick(text, Qt::Key_Return);
        for (const auto &spy : spies) QCOMPARE(spy->count(), 0);
    }

    // Alt with a letter or digit that no shown control takes types nothing
    // into any text field that can be typed into, in any window.
    void altNeverTypesIntoAField_data() {
        QTest::addColumn<QString>("window");
        for (const char *window : {"main window", "key dialog", "large text box"})
            QTest::addRow("%s", window) << QString::fromLatin1(window);
    }
    void altNeverTypesIntoAField() {
        QFETCH(QString, window);
        const WindowUnderTest w = build(window, kLanguageEnglish);
        QWidget *top = w.window.get();
        QVERIFY(QTest::qWaitForWindowActive(top));
        QString taken;
        for (QAbstractButton *button : OwnControls<QAbstractButton>(top))
            if (button->isVisible()) taken += QKeySequence::mnemonic(button->text()).toString().right(1).toLower();
        QList<QWidget *> fields;
        for (QLineEdit *line : OwnControls<QLineEdit>(top))
            if (line->isVisible() && !line->isReadOnly()) fields << line;
        for (QPlainTextEdit *text : OwnControls<QPlainTextEdit>(top))
            if (text->isVisible() && !text->isReadOnly()) fields << text;
        QVERIFY(!fields.isEmpty());
        const auto textOf = [](QWidget *field) {
            auto *line = qobject_cast<QLineEdit *>(field);
            return line != nullptr ? line->text() : static_cast<QPlainTextEdit *>(field)->toPlainText();
        };
        for (QWidget *field : fields) {
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(field, QStringLiteral("abc"));
            const QString before = textOf(field);
            QVERIFY2(before.contains(QStringLiteral("abc")), qPrintable(field->objectName()));
            QString pressed;
            for (char c = 'a'; c <= 'z'; ++c)
                if (!taken.contains(QLatin1Char(c))) pressed += QLatin1Char(c);
            pressed += QStringLiteral("0123456789 ");
            for (const QChar c : pressed) {
                const Qt::Key key = c == u' ' ? Qt::Key_Space : Qt::Key(c.toUpper().unicode());
                QTest::keyClick(field, key, Qt::AltModifier);
            }
            QVERIFY2(textOf(field) == before,
                     qPrintable(field->objectName() + QStringLiteral(": ") + textOf(field) + QStringLiteral(" after Alt with ") + pressed));
        }
    }

    // The key field says it is a password field exactly while it conceals,
    // and then does not give the key away.
    void concealedKeyIsAPasswordField() {
        const WindowUnderTest w = build(QStringLiteral("key dialog"), kLanguageEnglish);
        auto *field = Child<QLineEdit>(w.window.get(), "txbKey");
        auto *conceal = Child<QCheckBox>(w.window.get(), "chkConcealChars");
        field->setText(kKey);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
        QVERIFY(!accessible->state().passwordEdit);
        QCOMPARE(accessible->text(QAccessible::Value), kKey);
        conceal->click();
        QVERIFY(accessible->state().passwordEdit);
        QVERIFY(!accessible->text(QAccessible::Value).contains(QStringLiteral("ravens")));
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        conceal->click();
        QVERIFY(!accessible->state().passwordEdit);
    }
};

QTEST_MAIN(KeyboardAccessTest)
#include "gui_keyboard_access.moc"
