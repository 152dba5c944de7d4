// The Load and Save buttons' work with a real text box on the offscreen
// platform and the scripted dialogs: every message of loading and saving, and
// what reaches the text box and the file.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "desktop/qt/text/ProgramText.h"
#include "tests/support/ScriptedDialogs.h"
#include "desktop/qt/main/TextboxFiles.h"

using namespace tessaline;

// Each slot works on a fresh QPlainTextEdit that init fills with "before", so a row can tell
// whether a load left the box alone. The scripted dialogs record every file dialog and message box
// instead of showing them.
class TextboxFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    QPlainTextEdit *m_text = nullptr;
    // Texts handed to the over-size callback that load passes; no message box is recorded for
    // these.
    QStringList m_tooLarge;

    // Writes a fixture into the temporary folder and aborts the run on a failed or short write. It
    // returns the path with native separators, the form the expected load messages quote.
    QString put(const QString &name, const QByteArray &bytes) {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write a fixture");
        return QDir::toNativeSeparators(f.fileName());
    }

    // Passes a null parent and collects the over-size text in m_tooLarge. The rows compare the
    // result with refocus: true when the dialog is cancelled or the file loads, false whenever a
    // message ends the load.
    bool load() {
        return LoadFileIntoTextbox(nullptr, m_dialogs, m_text, QStringLiteral("Load file into textbox"),
                                   [this](const QString &text) { m_tooLarge << text; });
    }

private slots:
    // English program text and a United States default locale fix the message wording and the
    // comma grouping that the over-size test expects.
    void initTestCase() {
        QVERIFY(LoadProgramText().loaded());
        SetCurrentLanguage(kLanguageEnglish);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(m_dir.isValid());
    }

    void init() {
        m_text = new QPlainTextEdit;
        m_text->setPlainText(QStringLiteral("before"));
        m_dialogs.clear();
        m_tooLarge.clear();
    }

    // The text box has no parent, so each slot deletes its own.
    void cleanup() { delete m_text; }

    // A row per way a load ends: the message (none when empty), its title,
    // the text box afterwards and whether the focus is set again.
    void loadEndsAsTheFileDeserves_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refocus");
        // Fixtures are written while the rows are built, before any row runs. The letter starts
        // and ends with a CRLF; the loaded text keeps neither, and its CRLF becomes LF.
        const QString crlf = put(QStringLiteral("letter.txt"), "\r\nDear Ann,\r\nall well.\r\n");
        const QString empty = put(QStringLiteral("empty.txt"), {});
        const QString binary = put(QStringLiteral("program.bin"), "MZ\x90\x03\x1B");
        const QString caption = QStringLiteral("Load file into textbox");
        // An empty file name stands for a cancelled dialog: no message and the box unchanged, yet
        // the result is true.
        QTest::newRow("cancelled") << QString() << QString() << QString() << QStringLiteral("before") << true;
        QTest::newRow("text file") << crlf << QString() << QString() << QStringLiteral("Dear Ann,\nall well.") << true;
        QTest::newRow("empty") << empty << empty + QStringLiteral("\r\nThe file is empty.") << QStringLiteral("Notice")
                               << QStringLiteral("before") << false;
        QTest::newRow("not plain text") << binary << binary + QStringLiteral(" is not a plain text file.") << caption
                                        << QStringLiteral("before") << false;
        // This path does not go through put, and its message names no file.
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("gone.txt"))
                                 << QStringLiteral("The file does not exist or cannot be opened.") << caption
                                 << QStringLiteral("before") << false;
    }
    void loadEndsAsTheFileDeserves() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, refocus);
        m_dialogs.setNextFileName(file);
        QCOMPARE(load(), refocus);
        // Each row opens exactly one file dialog, recorded as its title and the home folder it
        // starts in.
        QCOMPARE(m_dialogs.fileDialogs, QStringList{QStringLiteral("Open a text file|") + QDir::homePath()});
        QCOMPARE(m_dialogs.boxes.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(m_dialogs.last().text, message);
            QCOMPARE(m_dialogs.last().title, title);
            QCOMPARE(m_dialogs.last().icon, DialogIcon::Exclamation);
        }
        QCOMPARE(m_text->toPlainText(), text);
        QVERIFY(m_tooLarge.isEmpty());
    }

    void tooLargeFileGoesToTheOverSizeMessageUnread() {
        // 40,961 bytes is one past 40 × 1024, and the message shows 41 KB, so the kilobytes are
        // rounded up. Neither the text box nor a message box is reached.
        const QString big = put(QStringLiteral("big.txt"), QByteArray(40961, 'x'));
        m_dialogs.setNextFileName(big);
        QVERIFY(!load());
        QCOMPARE(m_tooLarge, QStringList{big + QStringLiteral(" is too large: 40,961 bytes (41 KB)")});
        QVERIFY(m_dialogs.boxes.isEmpty());
        QCOMPARE(m_text->toPlainText(), QStringLiteral("before"));
    }

    void saveWritesTheTextOrSaysWhyNot() {
        // An empty text box asks for no file.
        m_text->clear();
        // The only false result of saving. Once there is text, cancelling, saving and failing all
        // return true.
        QVERIFY(!SaveTextboxToFile(nullptr, m_dialogs, m_text));
        QCOMPARE(m_dialogs.last().text, QStringLiteral("The textbox is empty."));
        QCOMPARE(m_dialogs.last().title, QString());
        QCOMPARE(m_dialogs.last().icon, DialogIcon::Exclamation);
        QVERIFY(m_dialogs.fileDialogs.isEmpty());

        // Cancelled: nothing written, no message.
        m_dialogs.clear();
        m_text->setPlainText(QStringLiteral("Dear Ann,\nall well."));
        QVERIFY(SaveTextboxToFile(nullptr, m_dialogs, m_text));
        // The save dialog's record carries a third field, empty here.
        QCOMPARE(m_dialogs.fileDialogs, QStringList{QStringLiteral("Save textbox as|") + QDir::homePath() + u'|'});
        QVERIFY(m_dialogs.boxes.isEmpty());

        // Saved, and loaded again unchanged.
        const QString file = m_dir.filePath(QStringLiteral("saved.txt"));
        m_dialogs.setNextFileName(file);
        QVERIFY(SaveTextboxToFile(nullptr, m_dialogs, m_text));
        QVERIFY(m_dialogs.boxes.isEmpty());
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Lines are written with CRLF, including after the last line. Loading drops that final
        // line ending again, so the round trip gives back the original text.
        QCOMPARE(saved.readAll(), QByteArray("Dear Ann,\r\nall well.\r\n"));
        m_text->clear();
        m_dialogs.setNextFileName(file);
        QVERIFY(load());
        QCOMPARE(m_text->toPlainText(), QStringLiteral("Dear Ann,\nall well."));

        // A folder that is gone: the file and the system's description,
        // titled Error.
        m_dialogs.clear();
        const QString gone = m_dir.filePath(QStringLiteral("gone/saved.txt"));
        m_dialogs.setNextFileName(gone);
        // A failed write shows a box yet still returns true.
        QVERIFY(SaveTextboxToFile(nullptr, m_dialogs, m_text));
        QCOMPARE(m_dialogs.boxes.size(), 1);
        QCOMPARE(m_dialogs.last().text,
                 QStringLiteral("The file %1 could not be saved: No such file or directory").arg(gone));
        QCOMPARE(m_dialogs.last().title, QStringLiteral("Error"));
        QCOMPARE(m_dialogs.last().icon, DialogIcon::Exclamation);
    }
};

// QTEST_MAIN builds the application object and runs the private slots in order, each one wrapped
// by init and cleanup.
QTEST_MAIN(TextboxFilesTest)
#include "gui_textbox_files.moc"
