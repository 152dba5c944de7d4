// The main window's Load, Save, Enlarge and Help buttons, files dropped on
// the text box, and the publisher's name, wired to their windows: the real main window with the real engine
// library on the offscreen platform and the scripted dialogs.
#include "core/text/WebLink.h"
#include "desktop/qt/main/ClipboardMonitor.h"
#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/ProgramText.h"
#include "tests/desktop/qt/MainWindowFixture.h"
#include "tests/desktop/qt/StillClipboard.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace tessaline;

// Runs each private slot against a fresh main window: init opens one through the privately
// inherited fixture, whose clipboard type is StillClipboard, and cleanup closes it, so no button
// state or dialog record carries from one test to the next.
class MainWindowFilesTest : public QObject, private MainWindowFixture<StillClipboard> {
    Q_OBJECT

    QList<QUrl> m_opened;

    // findChild searches all descendants by object name and returns null while no such window
    // exists, which is how the Help test shows that the window is made only on the first click.
    QWidget *helpWindow() { return window().findChild<QWidget *>(QStringLiteral("HelpWindow")); }
    QWidget *largeWindow() { return window().findChild<QWidget *>(QStringLiteral("LargeTextbox")); }

public slots:
    // A public slot because QDesktopServices::setUrlHandler calls it by name through the
    // meta-object; each address that would have gone to a browser is recorded here instead, so the
    // test can count them.
    void openUrl(const QUrl &url) { m_opened << url; }

private slots:
    void initTestCase() { QVERIFY(prepareApplication()); }

    // QtTest runs every test on this one object, so m_opened is cleared here, or addresses from an
    // earlier test would be counted again.
    void init() {
        QVERIFY(openWindow());
        m_opened.clear();
    }

    void cleanup() { closeWindow(); }

    void saveAndEnlargeFollowTheTextLoadTheMode() {
        QVERIFY(button("cmdLoadSaveTextbox0")->isEnabled());
        text()->setPlainText(QStringLiteral("x"));
        // Save and Enlarge are enabled by the clock tick and not by the edit itself, so without
        // this tick the checks below would see the state from before the text was set.
        window().Clock_Tick();
        QVERIFY(button("cmdLoadSaveTextbox1")->isEnabled());
        QVERIFY(button("cmdEnlargeTextbox")->isEnabled());
        // Leaving encrypt mode disables Load at once, but Save and Enlarge only change on the next
        // tick.
        setMode(false);
        QVERIFY(!button("cmdLoadSaveTextbox0")->isEnabled());
        window().Clock_Tick();
        QVERIFY(!button("cmdLoadSaveTextbox1")->isEnabled());
        QVERIFY(!button("cmdEnlargeTextbox")->isEnabled());
    }

    // Load, Save and Attach start in the person's documents folder, then
    // each in the folder of the file last chosen through it.
    void fileDialogsStartInTheDocumentsThenWhereTheLastFileWas() {
        // Both variables are saved so the temporary person's HOME can be restored right after the
        // window is built; the expected folders below show the documents folder is taken at
        // construction, not at Startup.
        const QByteArray home = qgetenv("HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        QTemporaryDir person;
        QVERIFY(QDir(person.path()).mkpath(QStringLiteral("Documents/letters")));
        qputenv("HOME", person.path().toUtf8());
        // Under the XDG rules an unset XDG_CONFIG_HOME falls back to the temporary HOME, so
        // configuration is looked up there as well.
        qunsetenv("XDG_CONFIG_HOME");
        // The old window is destroyed before the new one is made, so two main windows never exist
        // at once.
        m_window.reset();
        m_window = std::make_unique<MainWindow>(m_dialogs, m_routines, m_clipboard);
        qputenv("HOME", home);
        // isNull tells an unset variable from an empty one, so the variable is set again only if
        // it was set before.
        if (!config.isNull()) qputenv("XDG_CONFIG_HOME", config);
        QVERIFY(m_window->Startup());

        const QString documents = person.filePath(QStringLiteral("Documents"));
        m_dialogs.setNextFileName(documents + QStringLiteral("/letters/none.txt"));
        button("cmdLoadSaveTextbox0")->click();
        button("cmdLoadSaveTextbox0")->click();
        text()->setPlainText(QStringLiteral("x"));
        window().Clock_Tick();
        button("cmdLoadSaveTextbox1")->click();
        button("cmdAttachFile")->click();
        QStringList folders;
        // Each recorded file dialog is a '|'-separated record whose second field is its start
        // folder. Load opens first in Documents, then in Documents/letters where its last file
        // was; Save and Attach have chosen nothing yet, so both still open in Documents.
        for (const QString &shown : m_dialogs.fileDialogs) folders << shown.section(u'|', 1, 1);
        QCOMPARE(folders, (QStringList{documents, documents + QStringLiteral("/letters"), documents, documents}));
    }

    // Load, save, load again through the buttons; a refused file is titled
    // with the Load button's caption, a large one gets the over-size message.
    void loadAndSaveThroughTheButtons() {
        m_dialogs.setNextFileName(put(QStringLiteral("in.txt"), "\r\nDear Ann,\r\nall well.\r\n"));
        button("cmdLoadSaveTextbox0")->click();
        QVERIFY(m_dialogs.boxes.isEmpty());
        // The leading blank line and the trailing line break are dropped, and CRLF becomes LF.
        QCOMPARE(text()->toPlainText(), QStringLiteral("Dear Ann,\nall well."));

        const QString out = m_dir.filePath(QStringLiteral("out.txt"));
        m_dialogs.setNextFileName(out);
        // The tick enables Save for the text just loaded.
        window().Clock_Tick();
        button("cmdLoadSaveTextbox1")->click();
        QVERIFY(m_dialogs.boxes.isEmpty());
        QFile saved(out);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Saving writes CRLF line ends and ends with one, but the dropped leading blank line is
        // not written back.
        QCOMPARE(saved.readAll(), QByteArray("Dear Ann,\r\nall well.\r\n"));

        // The ESC byte makes the file "not plain text"; the message is titled with the Load
        // button's caption.
        m_dialogs.setNextFileName(put(QStringLiteral("escape.txt"), "a\x1B"));
        button("cmdLoadSaveTextbox0")->click();
        QCOMPARE(m_dialogs.last().title, QStringLiteral("Load file into textbox"));
        QVERIFY(m_dialogs.last().text.endsWith(QStringLiteral("is not a plain text file.")));

        // 40,961 bytes is one over the 40,960 maximum. The KB figures fit whole kibibytes rounded
        // up: 40960/1024 is exactly 40, and 40961/1024 is just over 40, which is shown as 41.
        const QString big = put(QStringLiteral("big.txt"), QByteArray(40961, 'x'));
        m_dialogs.setNextFileName(big);
        button("cmdLoadSaveTextbox0")->click();
        QCOMPARE(m_dialogs.last().title, QStringLiteral("Message too large"));
        QCOMPARE(m_dialogs.last().text, big + QStringLiteral(" is too large: 40,961 bytes (41 KB)\r\n\r\n"
                                                             "The maximum is 40,960 bytes (40 KB)."));
        QCOMPARE(m_dialogs.last().icon, DialogIcon::Exclamation);
        // A refused file leaves the earlier text in place.
        QCOMPARE(text()->toPlainText(), QStringLiteral("Dear Ann,\nall well."));
    }

    // A file dropped on the text box goes through Load's checks and messages
    // while Load is enabled; text is the text box's own business; anything
    // else with addresses is refused and leaves the text as it was.
    void dropOnTheTextBox_data() {
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("title");  // of the one message; empty: none

        const QString kept = QStringLiteral("kept");
        const QString none;
        QTest::newRow("a text file") << true << "file" << true << "Dear Ann,\nall well." << none;
        QTest::newRow("not plain text") << true << "escape" << true << kept << "Load file into textbox";
        QTest::newRow("too large") << true << "big" << true << kept << "Message too large";
        // Dropped text is inserted where the drop lands, before the first character, giving "Hello
        // kept".
        QTest::newRow("text") << true << "text" << true << "Hello " + kept << none;
        QTest::newRow("two files") << true << "two files" << false << kept << none;
        QTest::newRow("a folder") << true << "folder" << false << kept << none;
        QTest::newRow("a web link") << true << "web link" << false << kept << none;
        // In decrypt mode even plain text is refused.
        QTest::newRow("decrypt mode, a file") << false << "file" << false << kept << none;
        QTest::newRow("decrypt mode, text") << false << "text" << false << kept << none;
    }
    void dropOnTheTextBox() {
        QFETCH(bool, encrypt);
        QFETCH(QString, dropped);
        QFETCH(bool, accepted);
        QFETCH(QString, result);
        QFETCH(QString, title);

        // Written for every row, so the two-files row has a real first file beside other.txt.
        const QUrl file = QUrl::fromLocalFile(put(QStringLiteral("in.txt"), "\r\nDear Ann,\r\nall well.\r\n"));
        QMimeData mime;
        if (dropped == QLatin1String("file")) {
            mime.setUrls({file});
        } else if (dropped == QLatin1String("escape")) {
            mime.setUrls({QUrl::fromLocalFile(put(QStringLiteral("escape.txt"), "a\x1B"))});
        } else if (dropped == QLatin1String("big")) {
            mime.setUrls({QUrl::fromLocalFile(put(QStringLiteral("big.txt"), QByteArray(40961, 'x')))});
        } else if (dropped == QLatin1String("text")) {
            mime.setText(QStringLiteral("Hello "));
        } else if (dropped == QLatin1String("two files")) {
            mime.setUrls({file, QUrl::fromLocalFile(put(QStringLiteral("other.txt"), "other"))});
        } else if (dropped == QLatin1String("folder")) {
            mime.setUrls({QUrl::fromLocalFile(m_dir.path())});
        } else {
            // This carries text as well as an address; the row expects a refusal all the same.
            mime.setUrls({QUrl(QStringLiteral("https://example.org/in.txt"))});
            mime.setText(QStringLiteral("https://example.org/in.txt"));
        }
        setMode(encrypt);
        text()->setPlainText(QStringLiteral("kept"));
        // Cleared after the mode change, so only messages caused by the drop are counted below.
        m_dialogs.clear();

        // Where a person lets go: before the first character.
        QWidget *target = text()->viewport();
        // Viewport coordinates near the top-left corner, so the drop position is before the first
        // character.
        const QPoint at(1, 1);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QDropEvent drop(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCOMPARE(drop.isAccepted(), accepted);
        // An accepted file drop must be a copy, never a move, so the source file is left alone.
        if (accepted && mime.hasUrls()) QCOMPARE(drop.dropAction(), Qt::CopyAction);

        // The file is loaded once the drop has ended.
        QTRY_COMPARE(text()->toPlainText(), result);
        // After the text settles, a short wait and a second check show that nothing later changes
        // it again.
        QTest::qWait(10);
        QCOMPARE(text()->toPlainText(), result);
        QCOMPARE(m_dialogs.boxes.size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty()) QCOMPARE(m_dialogs.last().title, title);
    }

    void enlargeHandsEditsBackWithinTheLimit() {
        // Emptied since the last clock tick, while the button is still enabled.
        text()->setPlainText(QStringLiteral("x"));
        // The tick enables Enlarge with "x" present; clearing without another tick leaves it
        // enabled, so the click reaches the empty-text check, whose message has no title.
        window().Clock_Tick();
        text()->clear();
        button("cmdEnlargeTextbox")->click();
        QCOMPARE(m_dialogs.last().text, QStringLiteral("The textbox is empty."));
        QCOMPARE(m_dialogs.last().title, QString());
        QVERIFY(!largeWindow());

        // Edited there to one character more than the limit, closed with its
        // close box: the main window cuts it back with its message.
        m_dialogs.clear();
        // Exactly the 40,960 limit before editing in the large window.
        text()->setPlainText(QString(40960, u'a'));
        // The click below blocks in the large window's modal loop, so this zero-delay timer runs
        // inside that loop; it appends "bc" and closes the window with its close box.
        QTimer::singleShot(0, this, [this] {
            QWidget *large = QApplication::activeModalWidget();
            QVERIFY(large && large == largeWindow());
            auto *editor = large->findChild<QPlainTextEdit *>(QStringLiteral("txbText"));
            QVERIFY(!editor->isReadOnly());
            editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor, QStringLiteral("bc"));
            large->close();
        });
        button("cmdEnlargeTextbox")->click();
        QCOMPARE(text()->toPlainText().size(), 40960);
        QCOMPARE(m_dialogs.boxes.size(), 1);
        QCOMPARE(m_dialogs.last().title, QStringLiteral("Message too large"));
        // After cutting the text back, the main window puts the cursor at the start.
        QCOMPARE(text()->textCursor().position(), 0);

        // In decrypt mode the enlarged text cannot be changed.
        setMode(false);
        text()->setPlainText(QStringLiteral("decrypted"));
        // In decrypt mode the editor is read-only, so the typed keys change nothing, and the
        // window is left through its Close button.
        QTimer::singleShot(0, this, [this] {
            auto *editor = largeWindow()->findChild<QPlainTextEdit *>(QStringLiteral("txbText"));
            QVERIFY(editor->isReadOnly());
            QTest::keyClicks(editor, QStringLiteral("typed"));
            largeWindow()->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        });
        button("cmdEnlargeTextbox")->click();
        QCOMPARE(text()->toPlainText(), QStringLiteral("decrypted"));
    }

    void helpOpensOneWindowThatFollowsTheLanguage() {
        window().show();
        // No help window exists before the first click.
        QVERIFY(!helpWindow());
        button("cmdHelp")->click();
        QWidget *help = helpWindow();
        QVERIFY(help && help->isVisible());
        auto *screen = help->findChild<QPlainTextEdit *>(QStringLiteral("txbHelpScreen"));
        QVERIFY(screen->toPlainText().startsWith(QStringLiteral("This window may be resized")));

        // F1 released opens it on the Help button only.
        help->hide();
        button("cmdQuit")->setFocus();
        // F1 released on Quit does nothing; the same key on Help opens the hidden window again.
        QTest::keyRelease(button("cmdQuit"), Qt::Key_F1);
        QVERIFY(!help->isVisible());
        button("cmdHelp")->setFocus();
        QTest::keyRelease(button("cmdHelp"), Qt::Key_F1);
        QVERIFY(help->isVisible());
        // The same window is shown again, not a second one.
        QCOMPARE(helpWindow(), help);

        auto *combo = Child<QComboBox>(window(), "cboLanguage");
        combo->setCurrentIndex(combo->findData(kLanguageGerman));
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand, as a person's choice would.
        emit combo->activated(combo->currentIndex());
        // The open help window changes its text and title to the new language.
        QVERIFY(screen->toPlainText().startsWith(QStringLiteral("Dieses Fenster kann")));
        QVERIFY(help->windowTitle().startsWith(QStringLiteral("Hilfe zu ")));
    }

    // The build names the address, or none; the label is a link exactly then.
    void publisherNameLinksToTheProjectsAddress() {
        window().show();
        auto *label = Child<QLabel>(window(), "lblPublisher");
        // A build may give an empty address; then the label is neither underlined nor a link.
        const QString address = ToQString(PublisherWebAddress());
        QCOMPARE(label->font().underline(), !address.isEmpty());
        // Clicks on the link go to openUrl instead of a browser; the handler is removed afterwards
        // so it does not outlive this object.
        if (!address.isEmpty()) QDesktopServices::setUrlHandler(QUrl(address).scheme(), this, "openUrl");
        QTest::mouseClick(label, Qt::LeftButton);
        if (!address.isEmpty()) QDesktopServices::unsetUrlHandler(QUrl(address).scheme());
        // One click opens exactly one address, or none when the build has none, and shows no
        // message.
        QCOMPARE(m_opened.size(), address.isEmpty() ? 0 : 1);
        QVERIFY(m_dialogs.boxes.isEmpty());
    }
};

// QTEST_MAIN makes the QApplication and runs the private slots; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowFilesTest)
#include "gui_main_window_files.moc"
