// The key entry dialog with the real widgets on the offscreen platform: what
// it offers and shows for each key typed, what it refuses, and what its caller
// reads afterwards.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <utility>

#include "desktop/qt/support/ProgramText.h"
#include "tests/support/ScriptedDialogs.h"
#include "desktop/qt/keys/KeyDialog.h"
#include "core/keys/KeyRules.h"
#include "core/platform/ProgramTextSetup.h"
#include "tests/desktop/qt/gui_typing.h"

using namespace tessaline;

namespace {

// One character short of, and exactly at, the shortest key the dialog asks for, 16 significant
// characters.
const QString k15 = QStringLiteral("abcdefghijklmno");
const QString k16 = QStringLiteral("abcdefghijklmnop");

// Gives the label's expected text for an admissible key. It goes through the same ReducedKey and
// KeyChecksum the tests read, so no checksum value is hard-coded.
QString checksumOf(const QString &key) {
    return QStringLiteral("Checksum: ") + QString::number(KeyChecksum(ReducedKey(CoreView(key))));
}

}  // namespace

// init gives each slot a new ScriptedDialogs and a new KeyDialog that refers to it. cleanup
// therefore destroys the dialog first.
class KeyDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<KeyDialog> m_dlg;

    // Stops the whole run with qFatal instead of returning null, so a renamed control fails at
    // once.
    template <typename T>
    T *control(const char *name) const {
        T *w = m_dlg->findChild<T *>(QLatin1String(name));
        if (w == nullptr) qFatal("no control %s", name);
        return w;
    }
    QLineEdit *field() const { return control<QLineEdit>("txbKey"); }
    QString label() const { return control<QLabel>("lblChecksumIs")->text(); }
    // Uses isHidden, the widget's own flag, rather than isVisible, so the answer does not depend
    // on whether the dialog itself is on screen.
    bool shown(const char *name) const { return !control<QWidget>(name)->isHidden(); }

    // Opens the dialog as its caller does, but without waiting for it.
    void open() {
        // Clearing the key as the caller does, then showing the dialog, leaves the empty field,
        // the 0-character label, Cancel only and a false result that controlsAndOpening checks.
        m_dlg->setKeyText(QString());
        m_dlg->show();
    }

private slots:
    void initTestCase() {
        const ProgramTextLoad load = LoadProgramText();
        QVERIFY2(load.loaded(), qPrintable(ToQString(load.failureMessage)));
    }

    void init() {
        SetCurrentLanguage(kLanguageEnglish);
        m_dialogs = std::make_unique<ScriptedDialogs>();
        // A new dialog per test keeps the conceal setting, which persists between opens of one
        // dialog, from leaking into other tests.
        m_dlg = std::make_unique<KeyDialog>(*m_dialogs);
    }

    void cleanup() {
        m_dlg.reset();
        // The dialog is destroyed before the scripted dialogs it refers to.
        m_dialogs.reset();
    }

    void controlsAndOpening() {
        // Every test and caption check finds its control by one of these design names.
        for (const char *name : {"lblEntertheKey", "lblChecksumIs", "txbKey", "chkConcealChars", "fraAddThisKey",
                                 "lblUseThisKey", "cmdYes", "cmdNo", "cmdCancel"}) {
            QVERIFY2(m_dlg->findChild<QWidget *>(QLatin1String(name)) != nullptr, name);
        }
        // A key and a true result are preset to show that opening clears both.
        m_dlg->setKeyText(k16);
        m_dlg->blnUseThisKey = true;
        open();
        QCOMPARE(field()->text(), QString());
        QCOMPARE(label(), QStringLiteral("0 characters"));
        QVERIFY(shown("cmdCancel"));
        QVERIFY(!shown("cmdYes") && !shown("cmdNo") && !shown("lblUseThisKey"));
        QVERIFY(!m_dlg->blnUseThisKey);
        QCOMPARE(m_dlg->focusWidget(), field());
        QCOMPARE(m_dlg->windowTitle(), QStringLiteral("Enter the encryption key (not saved)"));
        QCOMPARE(control<QLabel>("lblEntertheKey")->text(),
                 QStringLiteral("Enter the encryption key (16-64 characters, spaces ignored, case not significant):"));
        QCOMPARE(control<QLabel>("lblUseThisKey")->text(), QStringLiteral("Use this key?"));
        // The 64-character limit counts spaces as well; see "64 typed characters at most".
        QCOMPARE(field()->maxLength(), 64);
    }

    // What the dialog shows and offers for what was typed ('\b' is
    // Backspace), and what is refused on the way.
    void keyStates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("offered");  // question, Yes and No instead of Cancel
        QTest::addColumn<int>("refusedBoxes");
        QTest::addColumn<QString>("unusable");  // what the dialog says cannot be in a key

        const QString none;
        QTest::newRow("one character") << "a" << "a" << "1 character" << false << 0 << none;
        QTest::newRow("one among spaces") << "  a  " << "  a  " << "1 character" << false << 0 << none;
        QTest::newRow("15 significant") << k15 << k15 << "15 characters" << false << 0 << none;
        QTest::newRow("16 significant") << k16 << k16 << checksumOf(k16) << true << 0 << none;
        // Backspace takes the 16th letter away again, and with it the offer of Yes and No.
        QTest::newRow("16th deleted again") << k16 + "\b" << k15 << "15 characters" << false << 0 << none;
        const QString spaced = QStringLiteral("a b c d e f g h i j k l m n o");
        QTest::newRow("spaces do not count") << spaced << spaced << "15 characters" << false << 0 << none;
        QTest::newRow("case and spacing give the same checksum")
            << " ABCD efgh IJKL mnop" << " ABCD efgh IJKL mnop" << checksumOf(k16) << true << 0 << none;
        // 49 spaces plus 15 letters fill all 64 places, so the typed "pqrs" is dropped and 15
        // significant characters remain.
        const QString spaces64 = QString(49, QLatin1Char(' ')) + k15;
        QTest::newRow("64 typed characters at most")
            << spaces64 + "pqrs" << spaces64 << "15 characters" << false << 0 << none;
        // Each refused keystroke is left out of the field and adds one box: "ab&cd" leaves "abcd"
        // and one box.
        QTest::newRow("typed ampersand refused") << "ab&cd" << "abcd" << "4 characters" << false << 1 << none;
        QTest::newRow("all five refused") << QStringLiteral("<>&\u00AB\u00BB") << "" << "0 characters" << false << 5
                                          << none;
        // The character still counts toward the length (17), but Yes is withheld and the refusal
        // label ends with the character.
        QTest::newRow("unusable character withholds Yes")
            << k16 + QStringLiteral("\u0416") << k16 + QStringLiteral("\u0416") << "17 characters" << false << 0
            << QStringLiteral("\u0416");
        // A zero-width character would not be seen, so it is named by its code.
        QTest::newRow("invisible character named by its code")
            << k16 + QStringLiteral("\u200B") << k16 + QStringLiteral("\u200B") << "17 characters" << false << 0
            << QStringLiteral("U+200B");
        const QString accented = QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln, M\u00FCller");
        // The expected checksum is computed from the upper-case form, which shows that case does
        // not matter for accented letters either.
        QTest::newRow("accented letters are fine")
            << accented << accented << checksumOf(QStringLiteral("GR\u00DC\u00DFE AUS K\u00D6LN, M\u00DCLLER")) << true
            << 0 << none;
    }

    void keyStates() {
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(bool, offered);
        QFETCH(int, refusedBoxes);
        QFETCH(QString, unusable);

        open();
        // typeText sends '\b' as Backspace.
        test::typeText(this->field(), typed);

        QCOMPARE(this->field()->text(), field);
        QCOMPARE(this->label(), label);
        QCOMPARE(shown("cmdYes"), offered);
        QCOMPARE(shown("cmdNo"), offered);
        QCOMPARE(shown("lblUseThisKey"), offered);
        QCOMPARE(shown("cmdCancel"), !offered);
        // When offered, the model's checksum matches the reduced field text.
        if (offered) QCOMPARE(m_dlg->model().view().checksum, KeyChecksum(ReducedKey(CoreView(field))));

        QCOMPARE(m_dialogs->boxes.size(), refusedBoxes);
        for (const ShownBox &box : m_dialogs->boxes) {
            // Every refusal box uses the same program texts, the information icon and a single OK
            // button.
            QCOMPARE(box.text, GetText(161));
            QCOMPARE(box.title, GetText(51));
            QCOMPARE(box.icon, DialogIcon::Information);
            QCOMPARE(box.buttons, DialogButtons::Ok);
        }

        // The refusal label is shown exactly when the row names an unusable character, and its
        // text ends with that name.
        const auto *refusal = control<QLabel>("lblKeyRefused");
        QCOMPARE(!refusal->isHidden(), !unusable.isEmpty());
        if (!unusable.isEmpty()) QVERIFY2(refusal->text().endsWith(unusable), qPrintable(refusal->text()));
    }

    // Pasting is not typing: what cannot be typed may be pasted.
    void pastedCharactersAreTaken() {
        open();
        // The clipboard holds each character the keyboard refuses, with k16 among them. Pasting
        // takes all of them without a box, and Yes is offered.
        QGuiApplication::clipboard()->setText(QStringLiteral("<key>&\u00AB") + k16 + QStringLiteral("\u00BB"));
        QTest::keyClick(field(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field()->text(), QStringLiteral("<key>&\u00AB") + k16 + QStringLiteral("\u00BB"));
        QVERIFY(m_dialogs->boxes.isEmpty());
        QVERIFY(shown("cmdYes"));
    }

    void concealChangesOnlyTheDisplay() {
        open();
        auto *conceal = control<QCheckBox>("chkConcealChars");
        QVERIFY(!conceal->isChecked());
        test::typeText(field(), k16);
        const QString before = label();

        QVERIFY(!m_dlg->keyConcealed());
        QTest::mouseClick(conceal, Qt::LeftButton);
        // One '*' is shown per character while text() keeps the key, and the checksum label does
        // not change.
        QCOMPARE(field()->displayText(), QString(16, QLatin1Char('*')));
        QCOMPARE(field()->text(), k16);
        QCOMPARE(label(), before);
        // Clicking the check box leaves the focus in the field.
        QCOMPARE(m_dlg->focusWidget(), field());
        // The caller keeps a key taken from here concealed as well.
        QVERIFY(m_dlg->keyConcealed());

        // Kept for the next use of the dialog.
        m_dlg->hide();
        // Reopened, the check box is still checked, so the new typing is masked.
        open();
        test::typeText(field(), QStringLiteral("ab"));
        QCOMPARE(field()->displayText(), QStringLiteral("**"));

        QTest::mouseClick(conceal, Qt::LeftButton);
        // Unchecking shows the text again, and keyConcealed turns false.
        QCOMPARE(field()->displayText(), QStringLiteral("ab"));
        QVERIFY(!m_dlg->keyConcealed());
    }

    // Yes hands over the key with single spaces and no outer ones, in the
    // case typed; only Yes sets the result, even after an earlier Yes.
    void leavingTheDialog_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("useThisKey");
        QTest::addColumn<QString>("key");
        QTest::newRow("Yes") << "cmdYes" << "  Abcd   efgh  IJKL mnop  " << true << "Abcd efgh IJKL mnop";
        QTest::newRow("Yes keeps tabs") << "cmdYes" << "Abcd\tefgh IJKL mnop" << true << "Abcd\tefgh IJKL mnop";
        QTest::newRow("No") << "cmdNo" << k16 << false << k16;
        QTest::newRow("Cancel") << "cmdCancel" << k15 << false << k15;
        QTest::newRow("Escape") << "" << k16 << false << k16;
    }

    void leavingTheDialog() {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(bool, useThisKey);
        QFETCH(QString, key);

        open();
        test::typeText(field(), k16);
        // An earlier Yes first sets the result to true, so the No, Cancel and Escape rows show
        // that each of them resets it.
        QTest::mouseClick(control<QPushButton>("cmdYes"), Qt::LeftButton);
        QVERIFY(m_dlg->blnUseThisKey);
        QVERIFY(m_dlg->isHidden());

        open();
        field()->setText(typed);  // tabs cannot be typed into a line edit
        if (button.isEmpty()) {
            // An empty button column means Escape.
            QTest::keyClick(field(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(control<QPushButton>(qPrintable(button)), Qt::LeftButton);
        }
        QVERIFY(m_dlg->isHidden());
        QCOMPARE(m_dlg->blnUseThisKey, useThisKey);
        // After No, Cancel or Escape, keyText is what was typed. After Yes, runs of spaces become
        // one, outer spaces are dropped and tabs stay.
        QCOMPARE(m_dlg->keyText(), key);
    }

    // Return (or the keypad's Enter) answers Yes once the question is asked,
    // presses the button that has the focus, and does nothing to a key that is
    // still too short.
    void returnKey_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("focus");  // empty: the key field
        QTest::addColumn<bool>("keypad");
        // Whether the dialog is still visible afterwards.
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("useThisKey");
        QTest::newRow("admissible key") << k16 << "" << false << false << true;
        // Too short: Return does nothing, so the dialog stays open and the result stays false.
        QTest::newRow("too short") << k15 << "" << false << true << false;
        QTest::newRow("on the check box") << k16 << "chkConcealChars" << false << false << true;
        QTest::newRow("on Yes") << k16 << "cmdYes" << false << false << true;
        QTest::newRow("on No") << k16 << "cmdNo" << false << false << false;
        QTest::newRow("on Cancel") << k15 << "cmdCancel" << false << false << false;
        QTest::newRow("keypad, on No") << k16 << "cmdNo" << true << false << false;
        QTest::newRow("keypad, on the check box") << k16 << "chkConcealChars" << true << false << true;
    }
    void returnKey() {
        QFETCH(QString, typed);
        QFETCH(QString, focus);
        QFETCH(bool, keypad);
        QFETCH(bool, open);
        QFETCH(bool, useThisKey);
        this->open();
        // Focus and key events only reach an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
        test::typeText(field(), typed);
        QWidget *target = focus.isEmpty() ? field() : control<QWidget>(qPrintable(focus));
        target->setFocus(Qt::TabFocusReason);
        // Keypad Enter is sent with KeypadModifier, as that key arrives from the keyboard.
        QTest::keyClick(target, keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(m_dlg->isVisible(), open);
        QCOMPARE(m_dlg->blnUseThisKey, useThisKey);
        // In every row keyText equals what was typed, because no row has doubled or outer spaces.
        QCOMPARE(m_dlg->keyText(), typed);
    }

    // Alt with a letter never types, whether or not a shown control takes
    // the letter: a stray letter would make the key differ from the one
    // agreed, unseen while it is concealed. The shown controls' access keys
    // still work: Alt+O the check box, Alt+Y Yes once it is offered.
    void altWithALetterNeverTypes_data() {
        QTest::addColumn<bool>("concealed");
        QTest::newRow("shown") << false;
        QTest::newRow("concealed") << true;
    }
    void altWithALetterNeverTypes() {
        QFETCH(bool, concealed);
        open();
        QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
        auto *conceal = control<QCheckBox>("chkConcealChars");
        if (concealed) QTest::mouseClick(conceal, Qt::LeftButton);
        test::typeText(field(), QStringLiteral("abc"));
        // Alt with Q, N and Y, and Alt+Shift+N, while Yes is not yet offered: none of them may
        // insert a letter or raise a refusal box.
        for (const Qt::Key key : {Qt::Key_Q, Qt::Key_N, Qt::Key_Y}) QTest::keyClick(field(), key, Qt::AltModifier);
        QTest::keyClick(field(), Qt::Key_N, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(field()->text(), QStringLiteral("abc"));
        QCOMPARE(label(), QStringLiteral("3 characters"));
        QVERIFY(m_dialogs->boxes.isEmpty());

        // An access key presses its button after a short show of pressing.
        QTest::keyClick(field(), Qt::Key_O, Qt::AltModifier);
        // QTRY_COMPARE polls, because the check box is pressed only after a short show of
        // pressing.
        QTRY_COMPARE(conceal->isChecked(), !concealed);
        QCOMPARE(field()->text(), QStringLiteral("abc"));

        // The focus is put back in the field before typing the rest.
        field()->setFocus(Qt::OtherFocusReason);
        // The remaining 13 letters of k16 follow "abc", so the field holds k16 and Yes is offered.
        test::typeText(field(), k16.mid(3));
        QTest::keyClick(field(), Qt::Key_Y, Qt::AltModifier);
        QTRY_VERIFY(m_dlg->isHidden());
        QVERIFY(m_dlg->blnUseThisKey);
        QCOMPARE(m_dlg->keyText(), k16);
    }

    void modalRunPlacedBelowTheMainWindow() {
        QWidget mainWindow;
        mainWindow.setGeometry(40, 30, 700, 500);
        mainWindow.show();
        QRect placed;
        bool wasVisible = false;
        // KeyboardWithDisplay blocks in its own modal loop, so the script runs from a zero-delay
        // timer inside that loop. It records whether the dialog is visible and where it is, then
        // answers Yes.
        QTimer::singleShot(0, m_dlg.get(), [&] {
            wasVisible = m_dlg->isVisible();
            placed = m_dlg->geometry();
            test::typeText(field(), k16);
            QTest::mouseClick(control<QPushButton>("cmdYes"), Qt::LeftButton);
        });
        // Should the script above fail, the dialog still closes.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // Rejecting after 5 seconds ends the modal loop even if the script never clicks.
        connect(&watchdog, &QTimer::timeout, m_dlg.get(), &QDialog::reject);
        watchdog.start(5000);

        // The main window is the reference the dialog is placed against.
        m_dlg->KeyboardWithDisplay(&mainWindow);

        QVERIFY(wasVisible);
        QVERIFY(m_dlg->blnUseThisKey);
        // Same x and width as the main window; only the top is offset.
        QCOMPARE(placed.x(), mainWindow.geometry().x());
        QCOMPARE(placed.width(), mainWindow.geometry().width());
        QCOMPARE(placed.y(), mainWindow.geometry().y() + 289);  // 4340 twips at 96 dpi
    }

    void captionsFollowTheLanguage() {
        open();
        test::typeText(field(), QStringLiteral("a"));
        SetCurrentLanguage(kLanguageGerman);
        // The application hands the change on to every window.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        // The count is followed by the German program text for characters.
        QCOMPARE(label(), QStringLiteral("1 ") + GetText(650));
        const std::pair<const char *, int> captions[] = {
            {"chkConcealChars", 37}, {"cmdYes", 97}, {"cmdNo", 98}, {"cmdCancel", 184}};
        for (const auto &[name, entry] : captions) QCOMPARE(control<QAbstractButton>(name)->text(), GetText(entry));
        QCOMPARE(control<QLabel>("lblUseThisKey")->text(), GetText(127));
        // The title joins two program texts with a space.
        QCOMPARE(m_dlg->windowTitle(), GetText(378) + QLatin1Char(' ') + GetText(408));
        QVERIFY(control<QLabel>("lblEntertheKey")->text().startsWith(GetText(378) + QStringLiteral(" (") + GetText(124)));
        // Makes sure the German word differs from the English one, or the label check above would
        // prove nothing.
        QVERIFY(GetText(650) != QStringLiteral("character"));
    }
};

// QTEST_MAIN creates the application and runs the private slots. The moc include is needed because
// Q_OBJECT sits in a .cpp file.
QTEST_MAIN(KeyDialogTest)
#include "gui_key_dialog.moc"
