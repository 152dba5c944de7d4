// The quick-key panel with the real key dialog on the offscreen platform:
// every state it can be in, and how each action moves it. The dialog runs
// modally as in the application; a timer types into it and answers it.
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "core/platform/ProgramTextSetup.h"
#include "core/text/Caption.h"
#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/ProgramText.h"
#include "desktop/qt/keys/QuickKeyPanel.h"
#include "tests/support/ScriptedDialogs.h"
#include "desktop/qt/keys/KeyDialog.h"
#include "tests/desktop/qt/gui_typing.h"

using namespace tessaline;

namespace {

// The expected end state of the panel. KeyShown means the field shows the stored key; KeyHidden
// means a key is stored but the field stays empty.
enum class State { NoKey, KeyShown, KeyHidden };

// Has leading, trailing and doubled spaces, so the row that takes it can check that the stored
// form is trimmed and reduced to single spaces.
const QString kFirst = QStringLiteral("  Correct   Horse battery staple  ");
// kFirst as the panel should keep it: trimmed, each run of spaces reduced to one, and the letter
// case unchanged.
const QString kFirstStored = QStringLiteral("Correct Horse battery staple");
// Already in stored form, so rows expect it back unchanged.
const QString kSecond = QStringLiteral("another key of sixteen");

}  // namespace

// Needed for State to serve as a QTest data column.
Q_DECLARE_METATYPE(State)

class QuickKeyPanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Owned here. The dialog and the panel are raw pointers because m_main owns them as their
    // parent and deletes them when it is reset.
    std::unique_ptr<QuickKeyPanelModel> m_model;
    std::unique_ptr<QWidget> m_main;
    KeyDialog *m_dlg = nullptr;
    QuickKeyPanel *m_panel = nullptr;
    // Counts only the script runs that found the dialog visible, that is, the times the dialog
    // really opened.
    int m_dialogRuns = 0;

    // Finds a control by object name under the panel. A missing one stops the whole run with
    // qFatal rather than dereferencing null.
    template <typename T>
    T *control(const char *name) const {
        T *w = m_panel->findChild<T *>(QLatin1String(name));
        if (w == nullptr) qFatal("no control %s", name);
        return w;
    }
    QLineEdit *field() const { return control<QLineEdit>("txbQuickKey"); }
    // Reads the control's own hidden flag, so the answer does not depend on whether its parents
    // are on screen.
    bool shown(const char *name) const { return !control<QWidget>(name)->isHidden(); }

    // Runs trigger, which may open the key dialog; if it does, types typed
    // and leaves it with the button named answer.
    template <typename Trigger>
    void withDialog(Trigger trigger, const QString &typed, const QString &answer) {
        // The script is queued before the trigger and fires inside the modal loop that the
        // trigger's click starts. If the trigger opens no dialog, no loop runs, and the timer is
        // destroyed at return without ever firing, so m_dialogRuns is left unchanged. The lambda
        // captures by reference, which is valid only because it can fire only during trigger().
        QTimer script;
        script.setSingleShot(true);
        connect(&script, &QTimer::timeout, m_dlg, [&] {
            if (!m_dlg->isVisible()) return;
            ++m_dialogRuns;
            test::typeText(m_dlg->findChild<QLineEdit *>(QStringLiteral("txbKey")), typed);
            auto *button = m_dlg->findChild<QPushButton *>(answer);
            // A button the dialog has hidden is not clicked, so a row whose answer is not on offer
            // cannot be counted as a pass.
            if (button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                m_dlg->reject();  // the row expected a button the dialog does not offer
            }
        });
        script.start(0);
        // Should the script fail, the dialog still closes.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // Rejecting after five seconds ends the modal loop even if the script never ran. Like the
        // script, this timer is gone once the function returns.
        connect(&watchdog, &QTimer::timeout, m_dlg, &QDialog::reject);
        watchdog.start(5000);
        trigger();
    }

    // One step of a scenario: "key:TYPED:BUTTON" (the Key button),
    // "field:TYPED:BUTTON" (a click into the key field), "hideshow",
    // "clear:yes" or "clear:no", "german", "conceal" (ticks or unticks the
    // dialog's check box, which keeps its state from one use to the next).
    void step(const QString &command) {
        // value() gives an empty string for a missing part, which lets single-word steps work. It
        // also makes "key::Cancel" type nothing. "key:abc:Yes" splits into key, abc and Yes. The
        // keys used here contain no colon, so splitting cannot cut them.
        const QStringList parts = command.split(QLatin1Char(':'));
        const QString what = parts.value(0);
        if (what == QLatin1String("key") || what == QLatin1String("field")) {
            // Turns an answer into a button's object name, for example Yes into cmdYes.
            const QString answer = QStringLiteral("cmd") + parts.value(2);
            withDialog(
                [&] {
                    if (what == QLatin1String("key")) {
                        QTest::mouseClick(m_panel->keyButton(), Qt::LeftButton);
                    } else {
                        QTest::mouseClick(field(), Qt::LeftButton);
                    }
                },
                parts.value(1), answer);
        } else if (what == QLatin1String("hideshow")) {
            QTest::mouseClick(control<QPushButton>("cmdHideShowQuickKey"), Qt::LeftButton);
        } else if (what == QLatin1String("clear")) {
            // The answer is set before the click so that the question box it opens returns it.
            m_dialogs->setNextAnswer(parts.value(1) == QLatin1String("yes") ? DialogAnswer::Yes : DialogAnswer::No);
            QTest::mouseClick(control<QPushButton>("cmdClearQuickKey"), Qt::LeftButton);
        } else if (what == QLatin1String("conceal")) {
            // The dialog is hidden at this point, so its check box is clicked directly. Its state
            // carries over to the next time the dialog opens.
            m_dlg->findChild<QCheckBox *>(QStringLiteral("chkConcealChars"))->click();
        } else if (what == QLatin1String("german")) {
            SetCurrentLanguage(kLanguageGerman);
            // The application hands the change on to every window.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents();
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + command));
        }
    }

private slots:
    // The table is loaded once for all rows. A load failure reports the core's message.
    void initTestCase() {
        const ProgramTextLoad load = LoadProgramText();
        QVERIFY2(load.loaded(), qPrintable(ToQString(load.failureMessage)));
    }

    // Every row starts from a new model, dialog and panel in English.
    void init() {
        SetCurrentLanguage(kLanguageEnglish);
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_main = std::make_unique<QWidget>();
        m_dlg = new KeyDialog(*m_dialogs, m_main.get());
        m_model = std::make_unique<QuickKeyPanelModel>();
        m_panel = new QuickKeyPanel(*m_model, *m_dialogs, *m_dlg, m_main.get());
        (new QVBoxLayout(m_main.get()))->addWidget(m_panel);
        m_dialogRuns = 0;
        // As the main window model starts it: cleared without asking, then
        // clearing asks.
        if (m_model->clear()) m_model->clearAnswered(DialogAnswer::Yes);
        // Marks start-up as completed, after which clearing asks first.
        m_model->setStartupCompleted(true);
        // The panel is brought into its view state before the window is shown.
        m_panel->showView();
        m_main->show();
    }

    // m_main goes first because the panel and the dialog inside it refer to the model and the
    // scripted dialogs. English is restored for rows that switched to German.
    void cleanup() {
        m_main.reset();
        m_model.reset();
        m_dialogs.reset();
        SetCurrentLanguage(kLanguageEnglish);
    }

    // Each row gives its steps, the end state, the key the panel should hold, how many times the
    // dialog opened, and how many clear questions were asked.
    void states_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("dialogRuns");
        QTest::addColumn<int>("clearQuestions");

        const QString setFirst = QStringLiteral("key:") + kFirst + QStringLiteral(":Yes");
        const QString setSecond = QStringLiteral("key:") + kSecond + QStringLiteral(":Yes");
        // The expected key whenever nothing is stored.
        const QString none;
        QTest::newRow("start") << QStringList{} << State::NoKey << none << 0 << 0;
        QTest::newRow("Yes stores trimmed, single spaces, case kept")
            << QStringList{setFirst} << State::KeyShown << kFirstStored << 1 << 0;
        QTest::newRow("No without a key") << QStringList{"key:" + kSecond + ":No"} << State::NoKey << none << 1 << 0;
        // Cancel with nothing typed still counts as one opening of the dialog.
        QTest::newRow("Cancel without a key") << QStringList{"key::Cancel"} << State::NoKey << none << 1 << 0;
        QTest::newRow("hide") << QStringList{setFirst, "hideshow"} << State::KeyHidden << kFirstStored << 1 << 0;
        QTest::newRow("show again") << QStringList{setFirst, "hideshow", "hideshow"} << State::KeyShown
                                    << kFirstStored << 1 << 0;
        QTest::newRow("new key over a hidden one")
            << QStringList{setFirst, "hideshow", setSecond} << State::KeyShown << kSecond << 2 << 0;
        // The dialog opened twice, but the No answer left both the first key and its hidden state
        // alone.
        QTest::newRow("No keeps the hidden key hidden")
            << QStringList{setFirst, "hideshow", "key:" + kSecond + ":No"} << State::KeyHidden << kFirstStored << 2
            << 0;
        QTest::newRow("Cancel keeps the shown key")
            << QStringList{setFirst, "key:abc:Cancel"} << State::KeyShown << kFirstStored << 2 << 0;
        QTest::newRow("click into the field without a key")
            << QStringList{"field:" + kSecond + ":Yes"} << State::KeyShown << kSecond << 1 << 0;
        QTest::newRow("click into the field of a hidden key")
            << QStringList{setFirst, "hideshow", "field:" + kSecond + ":Yes"} << State::KeyShown << kSecond << 2 << 0;
        // Only the first dialog run is counted: a click into a field that already shows a key
        // opens no dialog.
        QTest::newRow("click into a shown key does nothing")
            << QStringList{setFirst, "field:" + kSecond + ":Yes"} << State::KeyShown << kFirstStored << 1 << 0;
        QTest::newRow("clear answered Yes") << QStringList{setFirst, "clear:yes"} << State::NoKey << none << 1 << 1;
        QTest::newRow("clear of a hidden key answered Yes")
            << QStringList{setFirst, "hideshow", "clear:yes"} << State::NoKey << none << 1 << 1;
        // Answering No to clearing a hidden key keeps the key and shows it.
        QTest::newRow("clear of a hidden key answered No shows it")
            << QStringList{setFirst, "hideshow", "clear:no"} << State::KeyShown << kFirstStored << 1 << 1;
        // A language change alone leaves the key and the Hide/Show state as they were.
        QTest::newRow("language keeps Hide offered")
            << QStringList{setFirst, "german"} << State::KeyShown << kFirstStored << 1 << 0;
        QTest::newRow("language keeps Show offered")
            << QStringList{setFirst, "hideshow", "german"} << State::KeyHidden << kFirstStored << 1 << 0;
        // A key typed concealed never shows until Show is chosen; once
        // shown, it is a key like any other.
        QTest::newRow("typed concealed, taken hidden")
            << QStringList{"conceal", setFirst} << State::KeyHidden << kFirstStored << 1 << 0;
        QTest::newRow("typed concealed, then Show")
            << QStringList{"conceal", setFirst, "hideshow"} << State::KeyShown << kFirstStored << 1 << 0;
        QTest::newRow("typed concealed over a shown key")
            << QStringList{setSecond, "conceal", setFirst} << State::KeyHidden << kFirstStored << 2 << 0;
        QTest::newRow("clear of a concealed key answered No keeps it hidden")
            << QStringList{"conceal", setFirst, "clear:no"} << State::KeyHidden << kFirstStored << 1 << 1;
        QTest::newRow("clear of a concealed key answered Yes")
            << QStringList{"conceal", setFirst, "clear:yes"} << State::NoKey << none << 1 << 1;
        QTest::newRow("concealed, shown and hidden again, clear No shows it")
            << QStringList{"conceal", setFirst, "hideshow", "hideshow", "clear:no"} << State::KeyShown << kFirstStored
            << 1 << 1;
        // The second conceal unticks the box again, so the second key is shown.
        QTest::newRow("unticked again, the next key is shown")
            << QStringList{"conceal", setFirst, "conceal", setSecond} << State::KeyShown << kSecond << 2 << 0;
    }

    void states() {
        QFETCH(QStringList, steps);
        QFETCH(State, state);
        QFETCH(QString, key);
        QFETCH(int, dialogRuns);
        QFETCH(int, clearQuestions);

        // The spy starts before the first step so that it catches focus requests from any of them.
        QSignalSpy focus(m_panel, &QuickKeyPanel::focusRequested);
        for (const QString &s : steps) step(s);

        QCOMPARE(m_dialogRuns, dialogRuns);
        QCOMPARE(m_panel->strQuickKey(), key);
        // The field shows the key only in KeyShown; a hidden key leaves it empty.
        QCOMPARE(field()->text(), state == State::KeyShown ? key : QString());
        // What a screen reader is told the field holds.
        QCOMPARE(QAccessible::queryAccessibleInterface(field())->text(QAccessible::Value),
                 state == State::KeyShown ? key : QString());
        // The Hide/Show and Clear buttons exist only when there is a key, and the "no key" label
        // only when there is none.
        QCOMPARE(shown("cmdHideShowQuickKey"), state != State::NoKey);
        QCOMPARE(shown("cmdClearQuickKey"), state != State::NoKey);
        QCOMPARE(shown("lblNoKeySpecified"), state == State::NoKey);
        if (state != State::NoKey) {
            // The caption comes from a different table entry in the hidden state than in the shown
            // one.
            QCOMPARE(control<QPushButton>("cmdHideShowQuickKey")->text(),
                     GetText(state == State::KeyHidden ? 380 : 379));
        }
        // These captions come from the table and are the same in every state.
        QCOMPARE(control<QPushButton>("cmdQuickKey")->text(), GetText(110));
        QCOMPARE(control<QPushButton>("cmdClearQuickKey")->text(), GetText(850));
        QCOMPARE(control<QLabel>("lblNoKeySpecified")->text(), GetText(382));

        // The key dialog keeps no copy once the panel has the key.
        QCOMPARE(m_dlg->keyText(), QString());

        // Exactly one box for each clear step. Each one has the same question text, the plain
        // program title, no icon, and Yes and No.
        QCOMPARE(m_dialogs->boxes.size(), clearQuestions);
        for (const ShownBox &box : m_dialogs->boxes) {
            QCOMPARE(box.text, GetText(372));
            QCOMPARE(box.title, ToQString(GetPlainProgramText(6)));
            QCOMPARE(box.icon, DialogIcon::None);
            QCOMPARE(box.buttons, DialogButtons::YesNo);
        }
        // After a No to clearing, focus goes to the Key button. After any other last step except
        // the language change, the panel must have asked for focus at least once. A row with no
        // steps checks neither.
        if (!steps.isEmpty() && steps.last().startsWith(QLatin1String("clear:no"))) {
            QCOMPARE(m_main->focusWidget(), m_panel->keyButton());
        } else if (!steps.isEmpty() && !steps.last().startsWith(QLatin1String("german"))) {
            QVERIFY(!focus.isEmpty());
        }
    }

    // The panel's object name is fixed. The field is read-only, so typing into it changes nothing
    // and a key can reach it only through the dialog.
    void controlsAndFonts() {
        QCOMPARE(m_panel->objectName(), QStringLiteral("Frame5"));
        QVERIFY(field()->isReadOnly());
        test::typeText(field(), QStringLiteral("typed"));
        QCOMPARE(field()->text(), QString());
    }
};

QTEST_MAIN(QuickKeyPanelTest)
#include "gui_quick_key_panel.moc"
