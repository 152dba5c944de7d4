// What a person does with keys and the mouse in the main window, as the
// model decides it: the chosen file survives a change of language or mode,
// Delete removes it, Ctrl+Z brings back a text that Clear, Load or a drop
// replaced, and the window keeps its size. The real window on the offscreen
// platform with the scripted dialogs.
#include "desktop/qt/main/ClipboardMonitor.h"
#include "tests/desktop/qt/MainWindowFixture.h"
#include "tests/desktop/qt/StillClipboard.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace tessaline;

class MainWindowGesturesTest : public QObject, private MainWindowFixture<StillClipboard> {
    Q_OBJECT

    QTreeWidget *list() { return Child<QTreeWidget>(window(), "lstAttachedFiles"); }

    void attach(const QString &name) {
        m_dialogs.setNextFileName(put(name, "contents of " + name.toUtf8()));
        Child<QPushButton>(window(), "cmdAttachFile")->click();
    }
    QStringList rows() {
        QStringList names;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) names << list()->topLevelItem(i)->text(0);
        return names;
    }
    // A click on the row, as a person chooses it.
    void chooseRow(int row) {
        QTreeWidgetItem *item = list()->topLevelItem(row);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(item).center());
    }
    void chooseLanguage(int language) {
        QComboBox *languages = Child<QComboBox>(window(), "cboLanguage");
        const int index = languages->findData(language);
        languages->setCurrentIndex(index);
        emit languages->activated(index);
    }
    void typeText(const QString &typed) {
        text()->setFocus();
        QTest::keyClicks(text(), typed);
    }
    void undo() { QTest::keySequence(text(), QKeySequence::Undo); }

private slots:
    void initTestCase() { QVERIFY(prepareApplication()); }

    void init() {
        QVERIFY(openWindow());
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { closeWindow(); }

    // Remove takes the file the person chose, also after the list was shown
    // again in another language or after a look at decrypt mode.
    void removeTakesTheChosenFileAfterLanguageOrMode_data() {
        QTest::addColumn<QString>("between");
        QTest::newRow("nothing between") << "nothing";
        QTest::newRow("a change of language") << "language";
        QTest::newRow("decrypt mode and back") << "mode";
    }
    void removeTakesTheChosenFileAfterLanguageOrMode() {
        QFETCH(QString, between);
        attach(QStringLiteral("first.txt"));
        attach(QStringLiteral("second.txt"));
        QCOMPARE(rows(), (QStringList{QStringLiteral("first.txt"), QStringLiteral("second.txt")}));
        chooseRow(0);
        if (between == QLatin1String("language")) {
            chooseLanguage(kLanguageGerman);
        } else if (between == QLatin1String("mode")) {
            setMode(false);
            setMode(true);
        }
        Child<QPushButton>(window(), "cmdRemoveFile")->click();
        QCOMPARE(rows(), QStringList{QStringLiteral("second.txt")});
        QVERIFY(m_dialogs.boxes.isEmpty());
    }

    // Delete in the list removes the chosen file, as Remove does.
    void deleteInTheListRemovesTheChosenFile() {
        attach(QStringLiteral("first.txt"));
        attach(QStringLiteral("second.txt"));
        chooseRow(1);
        QVERIFY(list()->hasFocus());
        QTest::keyClick(list(), Qt::Key_Delete);
        QCOMPARE(rows(), QStringList{QStringLiteral("first.txt")});
        QTest::keyClick(list(), Qt::Key_Delete);
        QVERIFY(rows().isEmpty());
        QVERIFY(m_dialogs.boxes.isEmpty());
    }

    // Ctrl+Z brings back the text that Clear, Load or a dropped file replaced.
    void undoBringsBackAReplacedText_data() {
        QTest::addColumn<QString>("replacedBy");
        QTest::newRow("Clear") << "clear";
        QTest::newRow("Load") << "load";
        QTest::newRow("a dropped file") << "drop";
    }
    void undoBringsBackAReplacedText() {
        QFETCH(QString, replacedBy);
        typeText(QStringLiteral("Dear Ann"));
        const QString loaded = put(QStringLiteral("in.txt"), "from the file");
        if (replacedBy == QLatin1String("clear")) {
            m_window->Clock_Tick();
            Child<QPushButton>(window(), "cmdClearTextbox")->click();
            QCOMPARE(text()->toPlainText(), QString());
        } else if (replacedBy == QLatin1String("load")) {
            m_dialogs.setNextFileName(loaded);
            Child<QPushButton>(window(), "cmdLoadSaveTextbox0")->click();
            QCOMPARE(text()->toPlainText(), QStringLiteral("from the file"));
        } else {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(loaded)});
            const QPoint at(1, 1);
            QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(text()->viewport(), &enter);
            QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(text()->viewport(), &drop);
            QTRY_COMPARE(text()->toPlainText(), QStringLiteral("from the file"));
        }
        undo();
        QCOMPARE(text()->toPlainText(), QStringLiteral("Dear Ann"));
        QCOMPARE(m_window->model().text(), std::u16string(u"Dear Ann"));
        // Typing after the undo is typing as ever: the control undoes it.
        typeText(QStringLiteral("!"));
        QCOMPARE(text()->toPlainText(), QStringLiteral("Dear Ann!"));
        undo();
        QCOMPARE(text()->toPlainText(), QStringLiteral("Dear Ann"));
        QVERIFY(m_dialogs.boxes.isEmpty());
    }

    // The window keeps the size it has when the mode changes, and a change of
    // language widens it only as far as the longer captions need, never
    // shrinking it back afterwards.
    void theWindowKeepsItsSize() {
        const QSize before = m_window->size();
        setMode(false);
        QApplication::processEvents();
        QCOMPARE(m_window->size(), before);
        setMode(true);
        QApplication::processEvents();
        QCOMPARE(m_window->size(), before);
        chooseLanguage(kLanguageGerman);
        QApplication::processEvents();
        const QSize german = m_window->size();
        QCOMPARE(german.height(), before.height());
        QVERIFY(german.width() >= before.width());
        QCOMPARE(german.width(), qMax(before.width(), m_window->minimumSizeHint().width()));
        for (const int language : {kLanguageEnglish, kLanguageGerman, kLanguageEnglish}) {
            chooseLanguage(language);
            QApplication::processEvents();
            QCOMPARE(m_window->size(), german);
        }
        attach(QStringLiteral("first.txt"));
        QApplication::processEvents();
        const QSize withFile = m_window->size();
        setMode(false);
        QApplication::processEvents();
        QCOMPARE(m_window->size(), withFile);
        setMode(true);
        QApplication::processEvents();
        QCOMPARE(m_window->size(), withFile);
    }
};

QTEST_MAIN(MainWindowGesturesTest)
#include "gui_main_window_gestures.moc"
