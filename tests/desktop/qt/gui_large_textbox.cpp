// The enlarged text box with the real widgets on the offscreen platform: where
// it opens, what it lets the user change, what Copy puts on the clipboard and
// what it hands back when it closes.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "core/platform/ProgramTextSetup.h"
#include "core/text/Caption.h"
#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/ProgramText.h"
#include "desktop/qt/support/Twips.h"
#include "desktop/qt/main/ClipboardMonitor.h"
#include "desktop/qt/main/LargeTextbox.h"
#include "desktop/qt/main/QtClipboard.h"
#include "desktop/qt/support/ModelDialogs.h"
#include "tests/support/ScriptedDialogs.h"

#include <memory>

using namespace tessaline;

namespace {

// Drives the enlarged text box through real widgets and the system clipboard, standing a plain
// widget at a fixed geometry in for the main window. Each test first hands the model its text and
// mode with opened, then places the window with Prepare or Edit; the order matters, since the
// window shows what the model holds. Copy checks read the clipboard's MIME data back. Close checks
// run inside Edit's modal loop from a zero timer. Drop checks send drag events straight to the
// text's viewport. This format on the copied data marks a decrypted text; its presence is checked
// only in decrypt mode.
const QString kHint = QStringLiteral("x-kde-passwordManagerHint");

}  // namespace

class LargeTextboxTest : public QObject {
    Q_OBJECT

    QWidget *m_main = nullptr;
    // Owned by m_main as its parent, so deleting m_main in cleanup also deletes this window.
    LargeTextbox *m_large = nullptr;
    // The model as the main window model holds it, over the real clipboard.
    ScriptedDialogs m_dialogs;
    QtClipboard m_port;
    // The change handler does nothing, since no test watches clipboard changes.
    ClipboardMonitor m_clipboard{m_port, [] {}};
    // Rebuilt in each init because ModelDialogs takes that test's new m_main. The model refers to
    // the host and the clipboard, so cleanup resets the model before the host.
    std::unique_ptr<ModelDialogs> m_host;
    std::unique_ptr<LargeTextboxModel> m_model;

    void prepare(const QString &text, bool decryptMode) {
        // The model must hold the text and mode before Prepare lays out the window over m_main.
        m_model->opened(decryptMode, CoreView(text));
        m_large->Prepare(m_main);
    }

    QPlainTextEdit *text() { return m_large->findChild<QPlainTextEdit *>(QStringLiteral("txbText")); }
    QPushButton *button(const char *name) { return m_large->findChild<QPushButton *>(QLatin1String(name)); }

    // The anchor stays at from and the cursor moves to to, so from equal to to leaves no
    // selection, which the copy tests read as whole text.
    void select(int from, int to) {
        QTextCursor cursor = text()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        text()->setTextCursor(cursor);
    }

private slots:
    void initTestCase() {
        QVERIFY(LoadProgramText().loaded());
    }

    void init() {
        SetCurrentLanguage(kLanguageEnglish);
        m_main = new QWidget;
        // The fixed origin (40, 50) is what the position check adds its offset to.
        m_main->setGeometry(40, 50, 731, 392);
        m_dialogs.clear();
        m_host = std::make_unique<ModelDialogs>(m_dialogs, m_main);
        m_model = std::make_unique<LargeTextboxModel>(*m_host, m_clipboard);
        m_large = new LargeTextbox(*m_model, m_main);
        // Cleared so that a test where nothing is copied can expect an empty clipboard text.
        QGuiApplication::clipboard()->clear();
    }

    void cleanup() {
        // The window refers to the model, so it is deleted before the model and host are reset.
        delete m_main;  // and the enlarged window with it
        m_model.reset();
        m_host.reset();
    }

    void opensOverTheMainWindowWithItsText_data() {
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<bool>("decryptMode");
        QTest::addColumn<QSize>("expectedSize");
        // A main window of 300 by 100 is below both limits, so that row expects exactly these
        // minimums rather than a size taken from the main window.
        const int minWidth = TwipsToPixels(9000), minHeight = TwipsToPixels(2000);
        QTest::newRow("encrypt") << QSize(731, 392) << false << QSize(731, 392 - TwipsToPixels(400));
        QTest::newRow("decrypt") << QSize(731, 392) << true << QSize(731, 392 - TwipsToPixels(400));
        QTest::newRow("small main window") << QSize(300, 100) << false << QSize(minWidth, minHeight);
    }
    void opensOverTheMainWindowWithItsText() {
        QFETCH(QSize, mainSize);
        QFETCH(bool, decryptMode);
        QFETCH(QSize, expectedSize);
        m_main->resize(mainSize);
        prepare(QStringLiteral("first line\nsecond line"), decryptMode);
        m_large->show();
        // The x matches the main window's 40, and the y is its 50 moved down by 1400 twips.
        QCOMPARE(m_large->pos(), QPoint(40, 50 + TwipsToPixels(1400)));
        QCOMPARE(m_large->size(), expectedSize);
        QCOMPARE(m_large->Text(), QStringLiteral("first line\nsecond line"));
        QCOMPARE(text()->textCursor().position(), 0);
        QCOMPARE(text()->isReadOnly(), decryptMode);
        QCOMPARE(ToQString(PlainCaption(CoreView(button("cmdCopyToClipboard")->text()))),
                 QStringLiteral("Copy all to clipboard"));
        QCOMPARE(ToQString(PlainCaption(CoreView(button("cmdClose")->text()))), QStringLiteral("Close"));

        // Dragged smaller, it stays at its smallest size.
        m_large->resize(10, 10);
        QCOMPARE(m_large->size(), QSize(TwipsToPixels(9000), TwipsToPixels(2000)));

        // Typing changes the text only where it may be edited.
        m_large->activateWindow();
        QTest::keyClicks(text(), QStringLiteral("new "));
        QCOMPARE(m_large->Text().startsWith(QStringLiteral("new ")), !decryptMode);
    }

    // Copy takes the selection or else the whole text; a decrypted text goes
    // with the mark that keeps it out of clipboard histories.
    void copyPutsSelectionOrWholeTextOnTheClipboard_data() {
        QTest::addColumn<bool>("decryptMode");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("copied");
        // The source text uses \r\n, but copies carry \n. From 0 to 0 selects nothing, so the
        // whole text goes. In "Dear Ann,\nall well.", positions 5 to 13 cover A, n, n, a comma,
        // the line break and a, l, l, giving "Ann,\nall", eight characters.
        QTest::newRow("whole text") << false << 0 << 0 << QStringLiteral("Dear Ann,\nall well.");
        QTest::newRow("selection over a line end") << false << 5 << 13 << QStringLiteral("Ann,\nall");
        QTest::newRow("decrypted whole text") << true << 0 << 0 << QStringLiteral("Dear Ann,\nall well.");
        QTest::newRow("decrypted selection") << true << 0 << 4 << QStringLiteral("Dear");
    }
    void copyPutsSelectionOrWholeTextOnTheClipboard() {
        QFETCH(bool, decryptMode);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, copied);
        prepare(QStringLiteral("Dear Ann,\r\nall well."), decryptMode);
        m_large->show();
        select(from, to);
        QCOMPARE(ToQString(PlainCaption(CoreView(button("cmdCopyToClipboard")->text()))),
                 from == to ? QStringLiteral("Copy all to clipboard") : QStringLiteral("Copy selection to clipboard"));

        QTest::mouseClick(button("cmdCopyToClipboard"), Qt::LeftButton);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), copied);
        // The hint format is expected only for decrypted text, and then with the value secret.
        QCOMPARE(data->hasFormat(kHint), decryptMode);
        if (decryptMode) QCOMPARE(data->data(kHint), QByteArray("secret"));

        // After a copy the selection is dropped, so the caption falls back to the whole-text form
        // and the focus moves to Close.
        QVERIFY(!text()->textCursor().hasSelection());
        QCOMPARE(ToQString(PlainCaption(CoreView(button("cmdCopyToClipboard")->text()))),
                 QStringLiteral("Copy all to clipboard"));
        QCOMPARE(m_large->focusWidget(), button("cmdClose"));
    }

    void copyButtonIsWideEnoughForItsCaption() {
        prepare(QStringLiteral("Hallo Welt"), false);
        m_large->show();
        for (int language : {kLanguageEnglish, kLanguageGerman}) {
            SetCurrentLanguage(language);
            m_large->SetLanguageDependentText();
            // Each language is tried with no selection and with the first five characters
            // selected, since the caption and its design width differ between the two.
            for (bool selected : {false, true}) {
                select(0, selected ? 5 : 0);
                QPushButton *copy = button("cmdCopyToClipboard");
                QCOMPARE(copy->text(), GetText(selected ? 176 : 175));
                // Widths are in twips; the wider of each pair applies when language is nonzero.
                // The button must meet both that design width and its own size hint.
                const int designWidth = selected ? (language ? 5700 : 3750) : (language ? 3500 : 2500);
                QVERIFY(copy->width() >= TwipsToPixels(designWidth));
                QVERIFY(copy->width() >= copy->sizeHint().width());
            }
        }
    }

    // The window is modal; Close, the close box and Escape all hand the text
    // back as it is then.
    void closingHandsTheTextBack_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Close") << 0;
        QTest::newRow("close box") << 1;
        QTest::newRow("Escape") << 2;
    }
    void closingHandsTheTextBack() {
        QFETCH(int, way);
        bool wasModal = false;
        // Edit does not return until the window closes, so the typing and the closing run from a
        // timer that fires once Edit's modal loop is running.
        QTimer::singleShot(0, m_large, [&] {
            wasModal = m_large->isVisible() && QApplication::activeModalWidget() == m_large;
            text()->moveCursor(QTextCursor::End);
            QTest::keyClicks(text(), QStringLiteral(" Bye."));
            if (way == 0) QTest::mouseClick(button("cmdClose"), Qt::LeftButton);
            if (way == 1) m_large->close();
            if (way == 2) QTest::keyClick(m_large, Qt::Key_Escape);
        });
        // opened gives Edit the starting text "Hello.", to which the timer appends " Bye.".
        m_model->opened(false, u"Hello.");
        QCOMPARE(m_large->Edit(m_main), QStringLiteral("Hello. Bye."));
        QVERIFY(wasModal);
        QVERIFY(!m_large->isVisible());
    }

    // Return starts a new line where the text can be edited, presses the
    // button that has the focus, and otherwise closes the window.
    void returnKey_data() {
        QTest::addColumn<bool>("decryptMode");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("copied");
        // Per row: the mode, the focused control, whether the window is still shown, the resulting
        // text, and whether Copy put the text on the clipboard.
        QTest::newRow("editable text") << false << "txbText" << true << "Hello.\n" << false;
        QTest::newRow("read-only text") << true << "txbText" << false << "Hello." << false;
        QTest::newRow("on Copy") << true << "cmdCopyToClipboard" << true << "Hello." << true;
        QTest::newRow("on Close") << false << "cmdClose" << false << "Hello." << false;
    }
    void returnKey() {
        QFETCH(bool, decryptMode);
        QFETCH(QString, focus);
        QFETCH(bool, open);
        QFETCH(QString, text);
        QFETCH(bool, copied);
        prepare(QStringLiteral("Hello."), decryptMode);
        m_large->show();
        // Waiting for activation ensures the Return press reaches the focused control.
        QVERIFY(QTest::qWaitForWindowActive(m_large));
        // With the cursor at the end, an editable text gains a trailing line break, giving
        // "Hello.\n".
        this->text()->moveCursor(QTextCursor::End);
        auto *target = m_large->findChild<QWidget *>(focus);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(m_large->isVisible(), open);
        QCOMPARE(m_large->Text(), text);
        // An empty string stands for nothing copied, because init cleared the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), copied ? QStringLiteral("Hello.") : QString());
    }

    // Dropped text goes in where the text can be edited; a file's address
    // never does, since only the main window loads files.
    void dropsTakeTextButNoAddress_data() {
        QTest::addColumn<bool>("decryptMode");
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("text") << false << false << true;
        QTest::newRow("a file") << false << true << false;
        QTest::newRow("read-only, text") << true << false << false;
    }
    void dropsTakeTextButNoAddress() {
        QFETCH(bool, decryptMode);
        QFETCH(bool, file);
        QFETCH(bool, accepted);
        prepare(QStringLiteral("Hello."), decryptMode);
        QMimeData mime;
        if (file) {
            mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/nowhere/letter.txt"))});
        } else {
            mime.setText(QStringLiteral("Hi "));
        }
        // Dropping at (1, 1) puts the text before "Hello.", so an accepted drop gives "Hi Hello.".
        const QPoint at(1, 1);  // before the first character
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Drag events go to the viewport, which is where a QPlainTextEdit receives them. The enter
        // event is checked first because a rejected enter would reject the whole drag.
        QApplication::sendEvent(text()->viewport(), &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(text()->viewport(), &drop);
        QCOMPARE(drop.isAccepted(), accepted);
        QCOMPARE(m_large->Text(), accepted ? QStringLiteral("Hi Hello.") : QStringLiteral("Hello."));
    }
};

QTEST_MAIN(LargeTextboxTest)
#include "gui_large_textbox.moc"
