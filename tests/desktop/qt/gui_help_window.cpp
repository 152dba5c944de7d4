// The help window and the web link with the real widgets on the offscreen
// platform: one window, where it opens and stays, its text in each language,
// and what a click on a link does.
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "core/platform/ProgramTextSetup.h"
#include "core/text/Caption.h"
#include "desktop/qt/support/CoreStrings.h"
#include "core/text/HelpText.h"
#include "core/text/Identity.h"
#include "desktop/qt/support/OpenWebLink.h"
#include "desktop/qt/support/ProgramText.h"
#include "tests/support/ScriptedDialogs.h"
#include "desktop/qt/support/Twips.h"
#include "desktop/qt/main/HelpWindow.h"

using namespace tessaline;

// QtTest calls initTestCase once. It calls init and cleanup around every other private slot, so
// each test gets a fresh parent widget, model and help window.
class HelpWindowTest : public QObject {
    Q_OBJECT

    QWidget *m_main = nullptr;
    // The help window is built on this model. cleanup deletes the parent, and with it the window,
    // before it resets the model.
    std::unique_ptr<HelpWindowModel> m_model;
    // The help window is owned through its Qt parent m_main, so deleting m_main in cleanup deletes
    // it too.
    HelpWindow *m_help = nullptr;
    // Every URL the https handler received, in order. A link counts as opened only if it shows up
    // here.
    QList<QUrl> m_opened;

    // The help window is looked up by its design name on each call.
    QPlainTextEdit *helpScreen() { return m_help->findChild<QPlainTextEdit *>(QStringLiteral("txbHelpScreen")); }
    // The help text uses \r\n, while the plain-text edit reports single \n, so the expected text
    // is converted before it is compared.
    static QString shown(const QString &text) { return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

public slots:
    // Stands in for the desktop's browser.
    void openUrl(const QUrl &url) { m_opened << url; }

private slots:
    // Texts and program identity must exist before any window is built, because the help window's
    // title reads the display name.
    void initTestCase() {
        QVERIFY(LoadProgramText().loaded());
        SetProgramIdentity(FormProgramIdentity());
    }

    void init() {
        // One test switches to German, so every test starts over in English.
        SetCurrentLanguage(kLanguageEnglish);
        m_main = new QWidget;
        // The help window's place and size are derived from this geometry: x 40, y 50, width 731,
        // height 392.
        m_main->setGeometry(40, 50, 731, 392);
        m_model = std::make_unique<HelpWindowModel>();
        m_help = new HelpWindow(*m_model, m_main);
        m_opened.clear();
    }

    void cleanup() {
        // Removes the handler that some tests install, so the next test again sees a platform with
        // no https handler.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        delete m_main;
        m_model.reset();
    }

    void opensOnceOverTheMainWindowAndKeepsItsPlace() {
        QVERIFY(!m_help->isVisible());
        m_help->Open();
        QVERIFY(m_help->isVisible());
        QVERIFY(m_help->isWindow());
        QVERIFY(!m_help->isModal());
        // The window opens 200 twips right of and 480 twips below the main window's corner, 400
        // twips narrower and 680 twips shorter. Its width, for example, is 731 -
        // TwipsToPixels(400).
        QCOMPARE(m_help->pos(), QPoint(40 + TwipsToPixels(200), 50 + TwipsToPixels(480)));
        QCOMPARE(m_help->size(), QSize(731 - TwipsToPixels(400), 392 - TwipsToPixels(680)));

        // Moved, closed with its button, opened again: the same window, where
        // the user left it, with its text.
        m_help->move(300, 200);
        m_help->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        QVERIFY(!m_help->isVisible());
        // The main window is moved so the test can show that reopening does not place the window
        // from it again.
        m_main->move(0, 0);
        m_help->Open();
        QVERIFY(m_help->isVisible());
        QCOMPARE(m_help->pos(), QPoint(300, 200));
        QCOMPARE(helpScreen()->toPlainText(), shown(ToQString(HelpScreenText())));

        // Minimised, the Help button restores it.
        m_help->showMinimized();
        QVERIFY(m_help->isMinimized());
        // Open on a minimised window restores that same window.
        m_help->Open();
        QVERIFY(!m_help->isMinimized());
        QVERIFY(m_help->isVisible());
    }

    // Escape closes the window as it closes a dialog; Return presses Close
    // when it has the focus.
    void escapeAndReturnClose_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::newRow("Escape in the text") << "txbHelpScreen" << int(Qt::Key_Escape);
        QTest::newRow("Escape on Close") << "cmdClose" << int(Qt::Key_Escape);
        QTest::newRow("Return on Close") << "cmdClose" << int(Qt::Key_Return);
    }
    void escapeAndReturnClose() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        m_help->Open();
        // Focus and key clicks only reach an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_help));
        auto *target = m_help->findChild<QWidget *>(focus);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(!m_help->isVisible());
    }

    void neverSmallerThanItsMinimum() {
        m_main->resize(100, 40);
        m_help->Open();
        // At 100x40 the derived size would be below the minimum, so both sides clamp to 3000
        // twips. A later resize below that is refused as well.
        QCOMPARE(m_help->size(), QSize(TwipsToPixels(3000), TwipsToPixels(3000)));
        m_help->resize(10, 10);
        QCOMPARE(m_help->size(), QSize(TwipsToPixels(3000), TwipsToPixels(3000)));
    }

    void textAndCaptionFollowTheLanguageAtOnce() {
        m_help->Open();
        const QString english = helpScreen()->toPlainText();
        QVERIFY(english.startsWith(QStringLiteral("This window may be resized or minimized.\n\nThis software is")));
        QVERIFY(english.endsWith(QStringLiteral("give a different message each time the same text is encrypted.\n\n")));
        // Each paragraph ends with a blank line, so the number of "\n\n" equals the number of
        // paragraphs.
        QCOMPARE(english.count(QStringLiteral("\n\n")), kHelpParagraphCount);
        QCOMPARE(m_help->windowTitle(), QStringLiteral("Help for ") + ToQString(CurrentProgramIdentity().displayName));

        SetCurrentLanguage(kLanguageGerman);
        // The text is read again only when SetLanguageDependentText is called after the switch.
        m_help->SetLanguageDependentText();
        const QString german = helpScreen()->toPlainText();
        QVERIFY(german.contains(QStringLiteral("Mit dieser Software kann man eine Nachricht kodieren, bevor sie als ")));
        QVERIFY(german.contains(QStringLiteral("\n\nWenn der Schlüssel, der zur Dekodierung verwendet wurde, nicht korrekt ")));
        QVERIFY(german.endsWith(QStringLiteral("bei jeder Verschlüsselung desselben Textes eine andere Nachricht.\n\n")));
        QCOMPARE(german.count(QStringLiteral("\n\n")), kHelpParagraphCount);
        QCOMPARE(m_help->windowTitle(), QStringLiteral("Hilfe zu ") + ToQString(CurrentProgramIdentity().displayName));
        // The caption is compared after PlainCaption, not as the raw button text.
        QCOMPARE(ToQString(PlainCaption(CoreView(m_help->findChild<QPushButton *>(QStringLiteral("cmdClose"))->text()))),
                 QStringLiteral("Schließen"));

        // A language without texts of its own leaves the text as it was.
        SetCurrentLanguage(kLanguageReserved2);
        // Reserved2 has no texts of its own.
        m_help->SetLanguageDependentText();
        QCOMPARE(helpScreen()->toPlainText(), german);
    }

    void webLinkOpensTheAddressOrSaysItCannot() {
        ScriptedDialogs dialogs;
        // No https handler is set, and the offscreen platform opens nothing, so OpenWebLink shows
        // a single exclamation box whose text has no error code.
        OpenWebLink(m_main, dialogs, QStringLiteral("https://example.org/"));
        // The offscreen platform opens nothing.
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.last().text, QStringLiteral("Error launching web browser."));
        QCOMPARE(dialogs.last().title, QStringLiteral("Cannot launch web browser"));
        QCOMPARE(dialogs.last().icon, DialogIcon::Exclamation);

        // The handler is named by slot name, which is why openUrl sits under public slots.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        OpenWebLink(m_main, dialogs, QStringLiteral("https://example.org/"));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))});
        // Still one box: a successful open adds none.
        QCOMPARE(dialogs.boxes.size(), 1);
    }

    void publisherLabelIsALinkOnlyWithAnAddress() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        ScriptedDialogs dialogs;
        // Both labels are children of m_main and are shown with it. Being locals, they are
        // destroyed before cleanup deletes m_main.
        QLabel linked(QStringLiteral("Publisher"), m_main);
        QLabel plain(QStringLiteral("Publisher"), m_main);
        MakeWebLinkLabel(&linked, dialogs, QStringLiteral("https://example.org/"));
        // An empty address leaves the label plain.
        MakeWebLinkLabel(&plain, dialogs, QString());
        m_main->show();

        QVERIFY(linked.font().underline());
        QCOMPARE(linked.cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(&linked, Qt::LeftButton);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))});

        QVERIFY(!plain.font().underline());
        QCOMPARE(plain.cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(&plain, Qt::LeftButton);
        // A click on the plain label opens nothing and shows no box.
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(dialogs.boxes.isEmpty());
    }
};

// QTEST_MAIN creates the application and runs the private slots. The moc include is needed because
// Q_OBJECT sits in a .cpp file.
QTEST_MAIN(HelpWindowTest)
#include "gui_help_window.moc"
