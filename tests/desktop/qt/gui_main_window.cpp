// The main window with the real key dialog, the real engine library and the
// scripted dialogs: modes, the text box limit, the status lines, Copy from
// clipboard, Encrypt and Decrypt with their messages, received files, the
// language, start-up and quit.
#include "desktop/qt/main/BusyWork.h"
#include "desktop/qt/main/ClipboardMonitor.h"
#include "tests/support/CoreStringComparisons.h"
#include "core/text/Identity.h"
#include "core/keys/KeyRules.h"
#include "core/message/OutgoingFiles.h"
#include "core/text/Entries.h"
#include "desktop/qt/support/CoreStrings.h"
#include "desktop/qt/support/ProgramText.h"
#include "tests/desktop/qt/MainWindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace tessaline;

namespace {

// Two different keys: the tests make messages under kKey, and kOtherKey must fail to decrypt them,
// which the refusal and tolerant-search tests rely on.
const QString kKey = QStringLiteral("Correct Horse Battery Staple");
const QString kOtherKey = QStringLiteral("Another Horse Battery Staple");
// The line break between the paragraphs of the dialog texts compared here, and the one each
// clipboard message ends with.
const QString kCrLf = QStringLiteral("\r\n");
// The help's paragraph on a wrong key.
constexpr int kHelpWrongKeyEntry = 811;

// The clipboard as a string, which can be made to refuse reads and writes and
// counts how often it was read.
class FakeClipboard final : public ClipboardPort {
public:
    // Assigning text directly changes the content silently; set() also calls the window's change
    // handler, as a change made by another program would.
    QString text;
    // failReads and failWrites stay in force until a test clears them, so a lasting failure can be
    // simulated over several clock ticks.
    bool failReads = false;
    bool failWrites = false;
    // Counts every readText call, failed ones included, so a test can tell whether the window read
    // the clipboard at all during a tick.
    int reads = 0;

    // The counter goes up before the failure check, so a refused read still counts; on failure out
    // is left as it was and the fixed reason is what the error box must show.
    bool readText(QString &out, Failure &failure) override {
        ++reads;
        if (failReads) {
            failure = {false, QStringLiteral("held by another program")};
            return false;
        }
        out = text;
        return true;
    }
    // A successful write goes through set(), so a message the window puts on the clipboard itself
    // also fires the change handler and is read back on the next tick.
    bool writeText(const QString &in, Failure &failure) override {
        if (failWrites) {
            failure = {false, QStringLiteral("refused")};
            return false;
        }
        set(in);
        return true;
    }
    // Only one handler is held; a later registration replaces the earlier one.
    void setChangeHandler(std::function<void()> handler) override { m_changed = std::move(handler); }

    // Stores the text first and then notifies, so the handler always sees the new content.
    void set(const QString &in) {
        text = in;
        if (m_changed)
            m_changed();
    }

private:
    std::function<void()> m_changed;
};

// dalb of the real library, counted, to see the storage given back.
int g_released = 0;
// CountingDalb forwards to this pointer, so it must be taken from the real exports before the
// counting routines can call CountingDalb.
decltype(&::dalb) g_realDalb = nullptr;
// Counts every release of the engine's storage and then performs the real one, so the quit test
// can check it happened exactly once.
void CountingDalb() {
    ++g_released;
    g_realDalb();
}

// dcob of the real library, held back until the test lets it go, to see the
// window while a long decryption runs.
std::atomic<bool> g_released_decode{false};
// Counts the calls that reach the held dcob; one call after a stop shows that the tolerant search
// tried no further candidate.
std::atomic<int> g_dcobCalls{0};
decltype(&::dcob) g_realDcob = nullptr;
// Polls every 5 ms until g_released_decode is set, then runs the real dcob; the 20-second limit
// lets a run whose gesture never comes still end instead of hanging.
std::int32_t HeldDcob(unsigned char *source, std::uint32_t length, unsigned char *destination,
                      std::uint32_t capacity) {
    ++g_dcobCalls;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!g_released_decode && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return g_realDcob(source, length, destination, capacity);
}

}  // namespace

// Qt Test runs each private slot as a test function, with init before and cleanup after each one,
// and a slot's _data companion supplies its rows through QFETCH.
class MainWindowTest : public QObject, private MainWindowFixture<FakeClipboard> {
    Q_OBJECT

private:
    // Looks the label up by object name in whichever window the fixture currently holds, so it
    // also works on windows swapped in by a test.
    QLabel *label(const char *name) { return Child<QLabel>(window(), name); }

    // Sets the key through the key button and the key dialog, as a user does.
    void setKey(const QString &key) {
        // The queued lambda runs only once an event loop turns; the click below opens the key
        // dialog, whose loop runs it, and the click returns after Yes is pressed, so the
        // comparison sees the new key.
        QTimer::singleShot(0, this, [this, key] {
            auto *dialog = window().findChild<QDialog *>(QStringLiteral("KeyDialog"));
            QVERIFY(dialog && dialog->isVisible());
            dialog->findChild<QLineEdit *>(QStringLiteral("txbKey"))->setText(key);
            dialog->findChild<QPushButton *>(QStringLiteral("cmdYes"))->click();
        });
        button("cmdQuickKey")->click();
        QCOMPARE(window().strQuickKey(), key);
    }

    // Compares against the entries in the current language, so a check holds whichever language is
    // active.
    void expectBox(const ShownBox &box, int textEntry, int titleEntry, DialogIcon icon) {
        QCOMPARE(box.text, GetText(textEntry));
        QCOMPARE(box.title, GetText(titleEntry));
        QCOMPARE(box.icon, icon);
    }

    // A message from any record, as another program might have made it.
    QString messageFromRecord(const QByteArray &record) {
        std::string ciphertext;
        // A result of zero or less stops the whole run, since no test that needs a message could
        // go on without one.
        if (m_routines.RunEngine(CoreView(record), ciphertext, EngineKey(CoreView(kKey)), true) <= 0)
            qFatal("the engine did not encrypt");
        // The ciphertext is copied into an unsigned byte buffer because cob takes unsigned char
        // pointers; both buffers are larger than the ciphertext.
        std::vector<unsigned char> source(static_cast<std::size_t>(ciphertext.size()) + 5);
        std::copy(ciphertext.begin(), ciphertext.end(), source.begin());
        std::vector<unsigned char> lines(static_cast<std::size_t>(ciphertext.size()) * 2 + 9000);
        // cob turns the ciphertext into the message lines and returns how many bytes it wrote;
        // exactly that many bytes are taken as Latin-1, one character per byte.
        const int n = m_routines.engineLibrary().exports().cob(source.data(),
                                                              static_cast<std::uint32_t>(ciphertext.size()),
                                                              lines.data(), static_cast<std::uint32_t>(lines.size()));
        return QString::fromLatin1(reinterpret_cast<const char *>(lines.data()), n);
    }

private slots:
    void initTestCase() { QVERIFY(prepareApplication()); }

    void init() {
        // A fresh fake per test drops the failure flags, the read counter and the previous
        // window's change handler before the new window is opened.
        m_clipboard = FakeClipboard();
        QVERIFY(openWindow());
    }

    void cleanup() { closeWindow(); }

    // What each mode offers, after start-up and after every switch.
    void modes_data() {
        // Each row applies its switches in order; the mode reached by the last one, or encrypt at
        // start-up, is the expected one.
        QTest::addColumn<QList<bool>>("switches");  // true: encrypt
        QTest::addColumn<bool>("encrypt");
        QTest::newRow("start-up") << QList<bool>{} << true;
        QTest::newRow("decrypt") << QList<bool>{false} << false;
        QTest::newRow("decrypt, encrypt") << QList<bool>{false, true} << true;
        QTest::newRow("decrypt twice") << QList<bool>{false, false} << false;
    }
    void modes() {
        QFETCH(QList<bool>, switches);
        QFETCH(bool, encrypt);
        for (bool mode : switches)
            setMode(mode);
        // The model's encrypt flag and every widget below must agree, also after switching to the
        // mode already active.
        QCOMPARE(window().model().view().encrypt, encrypt);
        QCOMPARE(text()->isReadOnly(), !encrypt);
        QCOMPARE(button("cmdCopyFromClipboard")->isEnabled(), encrypt);
        QCOMPARE(button("cmdEncryptMessage")->isEnabled(), encrypt);
        QCOMPARE(button("cmdDecryptMessage")->isEnabled(), !encrypt);
        QCOMPARE(Child<QRadioButton>(window(), "optEncrypt")->font().bold(), encrypt);
        QCOMPARE(Child<QRadioButton>(window(), "optDecrypt")->font().bold(), !encrypt);
        // Load goes with the mode; Save and Enlarge wait for text in the box.
        QCOMPARE(button("cmdLoadSaveTextbox0")->isEnabled(), encrypt);
        QVERIFY(!button("cmdLoadSaveTextbox1")->isEnabled());
        QVERIFY(!button("cmdEnlargeTextbox")->isEnabled());
        QVERIFY(button("cmdHelp")->isEnabled());
        // Frame6 shows received files; with none received it stays hidden in both modes.
        QVERIFY(!Child<QFrame>(window(), "Frame6")->isVisible());
        // No mode switch may raise a dialog.
        QVERIFY(m_dialogs.boxes.isEmpty());
    }

    void startupShowsNoKeyAndTheCaption() {
        QVERIFY(window().model().startupCompleted());
        QVERIFY(window().strQuickKey().isEmpty());
        QVERIFY(label("lblNoKeySpecified")->isVisible());
        // The caption comes from the program identity and starts with the product name in the
        // current language.
        QCOMPARE(window().windowTitle(), ToQString(CurrentProgramIdentity().windowCaption()));
        QVERIFY(window().windowTitle().startsWith(GetText(entries::kProductName)));
    }

    void eachModeKeepsItsText() {
        QTest::keyClicks(text(), QStringLiteral("to be sent"));
        setMode(false);
        // Decrypt mode has a text box of its own, which starts empty rather than showing what was
        // typed for encrypting.
        QVERIFY(text()->toPlainText().isEmpty());
        // In each record built in this file the leading number equals the length of the text
        // between the first two tabs, here 8 for "received".
        m_clipboard.set(messageFromRecord("8\treceived\t"));
        setKey(kKey);
        button("cmdDecryptMessage")->click();
        QCOMPARE(text()->toPlainText(), QStringLiteral("received"));
        setMode(true);
        QCOMPARE(text()->toPlainText(), QStringLiteral("to be sent"));
        // Choosing encrypt while already in it must not clear or swap the box.
        setMode(true);
        QCOMPARE(text()->toPlainText(), QStringLiteral("to be sent"));
        setMode(false);
        QCOMPARE(text()->toPlainText(), QStringLiteral("received"));
    }

    // One character too many is the one just typed; more was pasted.
    void textBoxLimit_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        // full holds exactly kMaxMessageSize characters, 40,960 as the expected box says, so any
        // further character is over the limit.
        const QString full(kMaxMessageSize, u'a');
        QTest::newRow("typed in the middle") << full << 100 << QStringLiteral("b") << full << 100;
        QTest::newRow("typed at the start") << full << 0 << QStringLiteral("b") << full << 0;
        QTest::newRow("typed at the end") << full << kMaxMessageSize << QStringLiteral("b") << full << kMaxMessageSize;
        // The emoji is one character of the record but two units in the box; with size 2 the test
        // below sends it as a single key stroke.
        QTest::newRow("typed outside the BMP") << full << 7 << QStringLiteral("\U0001F600") << full << 7;
        // Return brings a line break, which the record holds as CR LF.
        const QString nearlyFull(kMaxMessageSize - 1, u'a');
        // 40,959 characters plus Return's CR LF make 40,961, one over, so the Return is refused
        // and the caret stays at 9.
        QTest::newRow("Return one short of the limit") << nearlyFull << 9 << QStringLiteral("\n") << nearlyFull << 9;
        // 50,000 pasted characters are cut to 40,960, and the caret ends just after the last one
        // kept.
        QTest::newRow("pasted 50,000") << QString() << 0 << QString(50000, u'c') << QString(kMaxMessageSize, u'c')
                                       << kMaxMessageSize;
        // A character outside the BMP is one character of the record, two
        // units in the text box; the cut never splits it.
        const QString pairAtLimit = QString(kMaxMessageSize - 1, u'd') + QStringLiteral("\U0001F600") + u'e' + u'e';
        // 40,959 'd' plus the emoji make 40,960 record characters, so both 'e' are dropped and the
        // emoji stays whole, while the caret lands at 40,961 because the emoji takes two units in
        // the box.
        QTest::newRow("pasted, a pair at the limit")
            << QString() << 0 << pairAtLimit << pairAtLimit.chopped(2) << kMaxMessageSize + 1;
        // Each "a\n" is three record characters: 40,960 / 3 gives 13,653 lines holding 40,959, one
        // more 'a' reaches 40,960, and in the box the caret sits at 2 × 13,653 + 1 = 27,307.
        QTest::newRow("pasted lines, each break counting two")
            << QString() << 0 << QStringLiteral("a\n").repeated(20000)
            << QStringLiteral("a\n").repeated(kMaxMessageSize / 3) + u'a' << 2 * (kMaxMessageSize / 3) + 1;
    }
    void textBoxLimit() {
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        text()->setPlainText(before);
        QVERIFY(m_dialogs.boxes.isEmpty());
        QTextCursor cursor = text()->textCursor();
        cursor.setPosition(caret);
        text()->setTextCursor(cursor);
        // Only input longer than two units goes in as a paste; two units may still be one key
        // stroke carrying a surrogate pair.
        if (typed.size() > 2) {
            text()->insertPlainText(typed);
        } else if (typed == u"\n") {
            QTest::keyClick(text(), Qt::Key_Return);
        } else {
            // One key stroke, which may bring a character outside the BMP.
            QKeyEvent stroke(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(text(), &stroke);
        }
        // Every row goes over the limit, so each expects exactly one Information box, in English,
        // the language the tests leave active.
        QCOMPARE(m_dialogs.boxes.size(), 1);
        QCOMPARE(m_dialogs.last().text, QStringLiteral("The message cannot exceed 40,960 bytes."));
        QCOMPARE(m_dialogs.last().title, QStringLiteral("Message too large"));
        QCOMPARE(m_dialogs.last().icon, DialogIcon::Information);
        QCOMPARE(text()->toPlainText(), after);
        // A refused key stroke leaves the caret where it was; a cut paste leaves it after the last
        // character kept.
        QCOMPARE(text()->textCursor().position(), caretAfter);
    }

    void statusLines_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("textbox");
        QTest::addColumn<QString>("clipboard");
        // Zero is the only count that changes the clipboard wording; the text box line keeps its
        // plural form, and 32,000 shows the locale's grouping.
        QTest::newRow("0") << 0 << "Textbox has 0 characters." << "The clipboard is empty.";
        QTest::newRow("1") << 1 << "Textbox has 1 character." << "Clipboard has 1 byte.";
        QTest::newRow("2") << 2 << "Textbox has 2 characters." << "Clipboard has 2 bytes.";
        QTest::newRow("32,000") << 32000 << "Textbox has 32,000 characters." << "Clipboard has 32,000 bytes.";
    }
    void statusLines() {
        QFETCH(int, n);
        QFETCH(QString, textbox);
        QFETCH(QString, clipboard);
        // Both are set before a single tick, which refreshes both labels.
        text()->setPlainText(QString(n, u'x'));
        m_clipboard.set(QString(n, u'y'));
        window().Clock_Tick();
        QCOMPARE(label("lblTextbox")->text(), textbox);
        QCOMPARE(label("lblClipboard")->text(), clipboard);
        // Clear is enabled exactly when the box holds text.
        QCOMPARE(button("cmdClearTextbox")->isEnabled(), n > 0);
    }

    // The clipboard is read when it changed, not on every tick, and a lasting
    // failure is reported once, again only after a successful read.
    void clipboardIsReadOnChangeAndItsFailuresReportedOnce() {
        m_clipboard.set(QStringLiteral("abc"));
        window().Clock_Tick();
        // The reads after the first tick are the baseline; five ticks without a change must not
        // add to it.
        const int reads = m_clipboard.reads;
        for (int i = 0; i < 5; ++i)
            window().Clock_Tick();
        QCOMPARE(m_clipboard.reads, reads);
        QCOMPARE(label("lblClipboard")->text(), QStringLiteral("Clipboard has 3 bytes."));

        m_clipboard.failReads = true;
        // set() on a failing clipboard still notifies, so the next tick tries a read and fails.
        m_clipboard.set(QString());
        for (int i = 0; i < 3; ++i)
            window().Clock_Tick();
        // Three failing ticks bring a single box: the same failure is not reported again while it
        // lasts, and the label stays blank meanwhile.
        QCOMPARE(m_dialogs.boxes.size(), 1);
        QCOMPARE(m_dialogs.last().text, QStringLiteral("held by another program"));
        QCOMPARE(m_dialogs.last().title, GetText(entries::kErrorTitle));
        QCOMPARE(m_dialogs.last().icon, DialogIcon::Exclamation);
        QVERIFY(label("lblClipboard")->text().isEmpty());

        m_clipboard.failReads = false;
        // A successful read shows the empty clipboard and rearms the report, so the next lasting
        // failure brings a second box.
        window().Clock_Tick();
        QCOMPARE(label("lblClipboard")->text(), GetText(entries::kClipboardEmpty));
        m_clipboard.failReads = true;
        m_clipboard.set(QString());
        window().Clock_Tick();
        window().Clock_Tick();
        QCOMPARE(m_dialogs.boxes.size(), 2);
    }

    void copyFromClipboard_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("message");
        QTest::addColumn<DialogIcon>("icon");
        // The one-over row shows the byte count with two kilobyte figures: 40,961 bytes rounds up
        // to 41 KB, while the maximum of 40,960 is exactly 40 KB.
        QTest::newRow("empty") << 0 << false << "The clipboard is empty." << DialogIcon::None;
        QTest::newRow("one") << 1 << true << "" << DialogIcon::None;
        QTest::newRow("exactly the maximum") << kMaxMessageSize << true << "" << DialogIcon::None;
        QTest::newRow("one over") << kMaxMessageSize + 1 << false
                                  << "The clipboard text is too long: 40,961 bytes (41 KB)\r\n\r\n"
                                     "The maximum is 40,960 bytes (40 KB)."
                                  << DialogIcon::Information;
    }
    void copyFromClipboard() {
        QFETCH(int, n);
        QFETCH(bool, copied);
        QFETCH(QString, message);
        QFETCH(DialogIcon, icon);
        // The box holds "before" so that a refused copy can be seen to leave it untouched.
        text()->setPlainText(QStringLiteral("before"));
        m_clipboard.set(QString(n, u'z'));
        button("cmdCopyFromClipboard")->click();
        QCOMPARE(text()->toPlainText(), copied ? QString(n, u'z') : QStringLiteral("before"));
        // Rows with no message expect a successful copy with no box at all.
        if (message.isEmpty()) {
            QVERIFY(m_dialogs.boxes.isEmpty());
            return;
        }
        QCOMPARE(m_dialogs.boxes.size(), 1);
        QCOMPARE(m_dialogs.last().text, message);
        QCOMPARE(m_dialogs.last().title, QStringLiteral("Copy from clipboard"));
        QCOMPARE(m_dialogs.last().icon, icon);
    }

    // Every refusal of the two buttons, with its entry, title and icon.
    void refusals_data() {
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<QString>("input");  // the text box, or the clipboard
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("titleEntry");
        QTest::addColumn<DialogIcon>("icon");
        // prose is 300 characters, one more than the row refused as too short, and holds no
        // message block, so its refusal is the missing block.
        const QString prose = QString(30, u' ') + QString(270, u'x');
        QTest::newRow("encrypt, empty") << true << true << "" << GetText(entries::kEmptyText)
                                        << entries::kEncryptTitle << DialogIcon::Exclamation;
        // A text of only spaces is refused as empty, like an empty one.
        QTest::newRow("encrypt, only spaces") << true << true << "    " << GetText(entries::kEmptyText)
                                              << entries::kEncryptTitle << DialogIcon::Exclamation;
        // A missing key brings the entry's text with "!" and no icon, titled by the button's mode;
        // the clipboard refusals are titled as message refusals.
        QTest::newRow("encrypt, no key") << true << false << "hello" << GetText(entries::kNoKey) + u'!'
                                         << entries::kEncryptTitle << DialogIcon::None;
        QTest::newRow("decrypt, empty clipboard") << false << true << "" << GetText(entries::kClipboardEmpty)
                                                  << entries::kMessageTitle << DialogIcon::Exclamation;
        QTest::newRow("decrypt, 299 characters") << false << true << QString(299, u'A')
                                                 << GetText(entries::kClipboardTooShort) << entries::kMessageTitle
                                                 << DialogIcon::Exclamation;
        QTest::newRow("decrypt, no key") << false << false << QString(300, u'A') << GetText(entries::kNoKey) + u'!'
                                         << entries::kDecryptTitle << DialogIcon::None;
        QTest::newRow("decrypt, prose") << false << true << prose << GetText(entries::kNoMessageBlock)
                                        << entries::kMessageTitle << DialogIcon::Exclamation;
    }
    void refusals() {
        QFETCH(bool, encrypt);
        QFETCH(bool, withKey);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QFETCH(int, titleEntry);
        QFETCH(DialogIcon, icon);
        if (withKey)
            setKey(kKey);
        // In encrypt mode the clipboard holds a marker that a refusal must leave; in decrypt mode
        // it holds the input itself.
        m_clipboard.set(encrypt ? QStringLiteral("untouched") : input);
        setMode(encrypt);
        if (encrypt)
            text()->setPlainText(input);
        button(encrypt ? "cmdEncryptMessage" : "cmdDecryptMessage")->click();
        QCOMPARE(m_dialogs.boxes.size(), 1);
        QCOMPARE(m_dialogs.last().text, expected);
        QCOMPARE(m_dialogs.last().title, GetText(titleEntry));
        QCOMPARE(m_dialogs.last().icon, icon);
        if (encrypt)
            QCOMPARE(m_clipboard.text, QStringLiteral("untouched"));
        else
            QVERIFY(text()->toPlainText().isEmpty());
    }

    // A typed text goes onto the clipboard as exactly the lines the engine
    // wrote, and the core reads it back.
    void encryptPutsTheMessageOnTheClipboard() {
        setKey(kKey);
        // Tab leaves the text box, so the tab character comes in pasted.
        text()->insertPlainText(QStringLiteral("  Hi there\tfriend  "));
        button("cmdEncryptMessage")->click();
        // Spaces at both ends are trimmed and the box shows the trimmed text, while the tab inside
        // stays.
        QCOMPARE(text()->toPlainText(), QStringLiteral("Hi there\tfriend"));
        const QString message = m_clipboard.text;
        QVERIFY(message.endsWith(kCrLf));
        QVERIFY(message.size() > kMinClipboardSize);
        // Two boxes in order: the confirmation of encryption, then the size notice naming the
        // message's length with the locale's grouping, the same figure the clipboard label shows.
        QCOMPARE(m_dialogs.boxes.size(), 2);
        expectBox(m_dialogs.boxes[0], entries::kEncrypted, entries::kEncryptTitle, DialogIcon::None);
        QCOMPARE(m_dialogs.boxes[1].title, GetText(entries::kMessageSizeTitle));
        QVERIFY2(m_dialogs.boxes[1].text.contains(QStringLiteral(" (%1 bytes) ").arg(QLocale().toString(message.size()))),
                 qPrintable(m_dialogs.boxes[1].text));
        QCOMPARE(label("lblClipboard")->text(), QStringLiteral("Clipboard has %1 bytes.").arg(QLocale().toString(message.size())));

        // Decrypting through the core with the same key shows that the clipboard holds a whole,
        // readable message.
        const DecryptOutcome back = m_routines.DecryptMessage(CoreView(message), CoreView(kKey));
        QVERIFY(back.succeeded);
        QCOMPARE(ToQString(back.text), QStringLiteral("Hi there\tfriend"));

        // The same text and key give the same message again.
        button("cmdEncryptMessage")->click();
        // Encryption is repeatable for the same text and key, which the line-break test relies on
        // when it compares with a reference message.
        QCOMPARE(m_clipboard.text, message);
    }

    void encryptAsksBeforeCharactersBecomeQuestionMarks() {
        setKey(kKey);
        text()->setPlainText(QStringLiteral("Grüße aus \u6771\u4eac"));
        m_clipboard.set(QStringLiteral("untouched"));
        // Answering No puts nothing on the clipboard and shows no further box.
        m_dialogs.setNextAnswer(DialogAnswer::No);
        button("cmdEncryptMessage")->click();
        QCOMPARE(m_dialogs.boxes.size(), 1);
        QVERIFY2(m_dialogs.last().text.startsWith(QStringLiteral("2 characters")), qPrintable(m_dialogs.last().text));
        QCOMPARE(m_dialogs.last().buttons, DialogButtons::YesNo);
        QCOMPARE(m_clipboard.text, QStringLiteral("untouched"));

        m_dialogs.setNextAnswer(DialogAnswer::Yes);
        button("cmdEncryptMessage")->click();
        // The second click adds the question again plus the two boxes of a finished encryption: 1
        // + 3 = 4.
        QCOMPARE(m_dialogs.boxes.size(), 4);
        QCOMPARE(ToQString(m_routines.DecryptMessage(CoreView(m_clipboard.text), CoreView(kKey)).text),
                 QStringLiteral("Grüße aus ??"));
    }

    // The question names the characters that would become "?", each once,
    // in both languages.
    void unmappableCharactersAreNamed_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // 東 appears twice, so three characters are counted, but each distinct one is named only
        // once.
        QTest::newRow("English") << kLanguageEnglish << QStringLiteral("Grüße aus \u6771\u4eac \u6771")
                                 << QStringLiteral("3 characters of the text cannot be carried by a message and will "
                                                   "reach the recipient as \"?\": “\u6771” (U+6771), “\u4eac” "
                                                   "(U+4EAC). Encrypt anyway?");
        // The zero-width space and the seven Cyrillic letters make eight; the first five are named
        // and the remaining three summed up, and the plain space between them is carried.
        QTest::newRow("German, more than five")
            << kLanguageGerman << QStringLiteral("\u200B абвгдеж")
            << QStringLiteral("8 Zeichen des Textes kann eine Nachricht nicht übertragen; sie kommen beim "
                              "Empfänger als „?“ an. Betroffen: „“ (U+200B), „а“ (U+0430), „б“ (U+0431), "
                              "„в“ (U+0432), „г“ (U+0433) und 3 weitere. Trotzdem verschlüsseln?");
    }
    void unmappableCharactersAreNamed() {
        QFETCH(int, language);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        auto *combo = Child<QComboBox>(window(), "cboLanguage");
        combo->setCurrentIndex(combo->findData(language));
        // setCurrentIndex does not emit activated, so the test emits it as a user's choice would.
        emit combo->activated(combo->currentIndex());
        setKey(kKey);
        text()->setPlainText(typed);
        m_dialogs.setNextAnswer(DialogAnswer::No);
        button("cmdEncryptMessage")->click();
        QCOMPARE(m_dialogs.boxes.size(), 1);
        QCOMPARE(m_dialogs.last().text, expected);
        // The language is kept for the next start, so it is set back for the tests that follow.
        SetCurrentLanguage(kLanguageEnglish);
    }

    // Every way into the text box gives the message whose record holds CR LF
    // for each line break, as the text box of a Windows peer does; the count
    // shown is the record's.
    void lineBreaksReachTheMessageAsCrLf_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QByteArray>("source");  // for the clipboard or a file
        QTest::newRow("typed") << "typed" << QByteArray();
        QTest::newRow("pasted") << "pasted" << QByteArray("one\r\ntwo");
        QTest::newRow("copied from a clipboard with LF") << "copied" << QByteArray("one\ntwo");
        QTest::newRow("copied from a clipboard with CR LF") << "copied" << QByteArray("one\r\ntwo");
        QTest::newRow("copied from a clipboard with CR") << "copied" << QByteArray("one\rtwo");
        QTest::newRow("loaded, CR LF") << "loaded" << QByteArray("one\r\ntwo\r\n");
        QTest::newRow("loaded, LF") << "loaded" << QByteArray("one\ntwo\n");
        QTest::newRow("enlarged") << "enlarged" << QByteArray();
    }
    void lineBreaksReachTheMessageAsCrLf() {
        QFETCH(QString, way);
        QFETCH(QByteArray, source);
        setKey(kKey);
        // The folder lives until the test ends, so a loaded file exists while the window reads it.
        QTemporaryDir dir;
        if (way == u"typed") {
            text()->setFocus();
            QTest::keyClicks(text(), QStringLiteral("one"));
            QTest::keyClick(text(), Qt::Key_Return);
            QTest::keyClicks(text(), QStringLiteral("two"));
        } else if (way == u"pasted") {
            text()->insertPlainText(QString::fromLatin1(source));
        } else if (way == u"copied") {
            m_clipboard.set(QString::fromLatin1(source));
            button("cmdCopyFromClipboard")->click();
        } else if (way == u"loaded") {
            const QString path = dir.filePath(QStringLiteral("letter.txt"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(source) == source.size());
            file.close();
            // The scripted dialogs answer the next file dialog with this path.
            m_dialogs.setNextFileName(path);
            button("cmdLoadSaveTextbox0")->click();
        } else {
            text()->setPlainText(QStringLiteral("one"));
            // Enlarge follows the text box on the clock's tick.
            window().Clock_Tick();
            // The lambda runs inside the enlarged box's modal loop, adds the line there and closes
            // it, so the click below can return.
            QTimer::singleShot(0, this, [] {
                QWidget *large = QApplication::activeModalWidget();
                QVERIFY(large != nullptr);
                auto *box = large->findChild<QPlainTextEdit *>(QStringLiteral("txbText"));
                box->moveCursor(QTextCursor::End);
                QTest::keyClick(box, Qt::Key_Return);
                QTest::keyClicks(box, QStringLiteral("two"));
                large->close();
            });
            button("cmdEnlargeTextbox")->click();
        }
        // On failure the message shows the text of the last box.
        QVERIFY2(m_dialogs.boxes.isEmpty(), qPrintable(m_dialogs.boxes.isEmpty() ? QString() : m_dialogs.last().text));
        QCOMPARE(text()->toPlainText(), QStringLiteral("one\ntwo"));
        window().Clock_Tick();
        // The box holds "one\ntwo", seven units, but the count is the record's "one\r\ntwo", eight
        // characters.
        QCOMPARE(label("lblTextbox")->text(), QStringLiteral("Textbox has 8 characters."));

        button("cmdEncryptMessage")->click();
        // The reference is made straight from the CR LF text; an identical clipboard shows that
        // every way into the box gave the same record.
        const EncryptOutcome reference = m_routines.EncryptMessage(u"one\r\ntwo", CoreView(kKey));
        QVERIFY(reference.succeeded);
        QCOMPARE(m_clipboard.text, QString::fromLatin1(reference.messageText));
    }

    // A decrypted text shows its lines whichever line ends its record holds.
    void decryptedLineEndsShowAsLineBreaks_data() {
        QTest::addColumn<QByteArray>("record");
        // The numbers differ because CR LF adds one character to the text, 8 against 7.
        QTest::newRow("CR LF") << QByteArray("8\tone\r\ntwo\t");
        QTest::newRow("LF") << QByteArray("7\tone\ntwo\t");
        QTest::newRow("CR") << QByteArray("7\tone\rtwo\t");
    }
    void decryptedLineEndsShowAsLineBreaks() {
        QFETCH(QByteArray, record);
        m_clipboard.set(messageFromRecord(record));
        setMode(false);
        setKey(kKey);
        button("cmdDecryptMessage")->click();
        expectBox(m_dialogs.last(), entries::kDecrypted, entries::kDecryptTitle, DialogIcon::None);
        // All three endings give two blocks, "one" and "two", with no stray CR left in either.
        QCOMPARE(text()->document()->blockCount(), 2);
        QCOMPARE(text()->document()->firstBlock().text(), QStringLiteral("one"));
        QCOMPARE(text()->document()->lastBlock().text(), QStringLiteral("two"));
    }

    void encryptReportsAClipboardThatRefusesTheText() {
        setKey(kKey);
        text()->setPlainText(QStringLiteral("hello"));
        m_clipboard.failWrites = true;
        button("cmdEncryptMessage")->click();
        // The last of the two boxes is the write failure, whose text ends with the port's reason
        // after a CR LF.
        QCOMPARE(m_dialogs.boxes.size(), 2);
        QCOMPARE(m_dialogs.last().title, GetText(entries::kClipboardWriteTitle));
        QCOMPARE(m_dialogs.last().icon, DialogIcon::Exclamation);
        QVERIFY(m_dialogs.last().text.endsWith(kCrLf + QStringLiteral("refused")));
    }

    // A received mail, with prose around the message, is decrypted; with
    // another key the text box keeps what it had.
    void decryptAMailOnTheClipboard() {
        // The message sits between prose lines on both sides; decryption has to find the block
        // inside the mail.
        const QString mail = QStringLiteral("Hello,\r\n\r\nhere it is:\r\n\r\n") +
                             messageFromRecord("14\tLine 1\r\nLine 2\t") + QStringLiteral("\r\n\r\nRegards\r\n");
        m_clipboard.set(mail);
        setMode(false);
        setKey(kOtherKey);
        button("cmdDecryptMessage")->click();
        QCOMPARE(m_dialogs.boxes.size(), 1);
        // With the wrong key one error box appears, and the box stays empty because nothing was
        // decrypted before.
        expectBox(m_dialogs.last(), entries::kDecipherFailed, entries::kErrorTitle, DialogIcon::Exclamation);
        QVERIFY(text()->toPlainText().isEmpty());

        m_dialogs.clear();
        setKey(kKey);
        button("cmdDecryptMessage")->click();
        QCOMPARE(m_dialogs.boxes.size(), 1);
        expectBox(m_dialogs.last(), entries::kDecrypted, entries::kDecryptTitle, DialogIcon::None);
        QCOMPARE(text()->toPlainText(), QStringLiteral("Line 1\nLine 2"));

        // The text box keeps the earlier message, as the help says.
        m_dialogs.clear();
        setKey(kOtherKey);
        button("cmdDecryptMessage")->click();
        expectBox(m_dialogs.last(), entries::kDecipherFailed, entries::kErrorTitle, DialogIcon::Exclamation);
        QCOMPARE(text()->toPlainText(), QStringLiteral("Line 1\nLine 2"));
        // The wrong-key paragraph of the help promises this behaviour; the phrase is checked in
        // English, the active language.
        QVERIFY(GetText(kHelpWrongKeyEntry).contains(QStringLiteral("keeps what it showed before")));
    }

    // A decryption that lasts shows the busy panel and pointer over a window
    // whose controls wait, and Esc, the panel's Cancel or a close request
    // stops it: the tolerant search tries no further candidate, nothing is
    // shown, the text stays, and after a close request the window closes
    // once the decryption has stopped. The decryption is held in the engine
    // until the test has made its gesture, so that nothing depends on time.
    void aLongDecryptionCanBeStopped_data() {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("Esc") << QStringLiteral("esc");
        QTest::newRow("the panel's Cancel") << QStringLiteral("cancel");
        QTest::newRow("the close box") << QStringLiteral("close");
        QTest::newRow("Quit") << QStringLiteral("quit");
    }
    void aLongDecryptionCanBeStopped() {
        QFETCH(QString, gesture);
        // The fixture's window goes first; this test builds its own over routines whose dcob is
        // held.
        m_window.reset();
        EngineExports exports = m_routines.engineLibrary().exports();
        g_realDcob = exports.dcob;
        exports.dcob = HeldDcob;
        MessageRoutines held(exports);
        MainWindow window(m_dialogs, held, m_clipboard);
        QVERIFY(window.Startup());
        // m_window takes the stack window so the fixture's helpers act on it; the guard releases
        // the pointer without deleting it before the stack window is destroyed.
        m_window.reset(&window);
        const auto giveBack = qScopeGuard([this] { (void)m_window.release(); });
        setMode(false);
        setKey(kKey);
        // The engine runs free for the first decryption, which leaves "first" in the box to check
        // after the stop.
        g_released_decode = true;
        m_clipboard.set(messageFromRecord("5\tfirst\t"));
        button("cmdDecryptMessage")->click();
        QCOMPARE(text()->toPlainText(), QStringLiteral("first"));

        // A quoted reply under another key: the tolerant search has several
        // candidates to try, none of which decrypts.
        QString quoted;
        // Every non-empty line of the message is quoted with "> ", as a mail program's reply would
        // do.
        for (const QString &line : messageFromRecord("6\tsecond\t").split(kCrLf, Qt::SkipEmptyParts))
            quoted += QStringLiteral("> ") + line + kCrLf;
        m_clipboard.set(QStringLiteral("On Monday you wrote:\r\n") + quoted);
        setKey(QStringLiteral("Another Horse Battery Staple"));
        m_dialogs.clear();
        // Holding dcob and zeroing the counter before the click makes the first candidate wait
        // until the gesture.
        g_released_decode = false;
        g_dcobCalls = 0;

        auto *panel = Child<QWidget>(window, "BusyPanel");
        QVERIFY(!panel->isVisible());
        bool sawPanel = false;
        QTimer gesturer;
        // The timer keeps firing while the Decrypt click below is still running and acts once, on
        // first seeing the panel.
        connect(&gesturer, &QTimer::timeout, this, [&] {
            if (!panel->isVisible()) return;
            gesturer.stop();
            // Records the busy state: wait cursor, text box, Decrypt and key buttons disabled,
            // while Quit and the panel's Cancel stay usable.
            sawPanel = window.cursor().shape() == Qt::WaitCursor && !text()->isEnabled() &&
                       !button("cmdDecryptMessage")->isEnabled() && !button("cmdQuickKey")->isEnabled() &&
                       button("cmdQuit")->isEnabled() && button("cmdCancelDecryption")->isEnabled();
            if (gesture == QLatin1String("esc"))
                QTest::keyClick(button("cmdCancelDecryption"), Qt::Key_Escape);
            else if (gesture == QLatin1String("cancel"))
                button("cmdCancelDecryption")->click();
            else if (gesture == QLatin1String("close"))
                window.close();
            else
                button("cmdQuit")->click();
            // Until the decryption has stopped, the window stays.
            sawPanel = sawPanel && window.isVisible();
            // The engine is released only after the gesture, so every gesture lands while dcob is
            // still held.
            g_released_decode = true;
        });
        gesturer.start(5);
        // The click returns once the decryption has ended, so the checks below see its outcome.
        button("cmdDecryptMessage")->click();
        QVERIFY(g_released_decode);
        QVERIFY(sawPanel);
        QCOMPARE(g_dcobCalls.load(), 1);
        QVERIFY(m_dialogs.boxes.isEmpty());
        QCOMPARE(text()->toPlainText(), QStringLiteral("first"));
        QVERIFY(!panel->isVisible());
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        const bool closing = gesture == QLatin1String("close") || gesture == QLatin1String("quit");
        // Close and Quit close the window after the decryption stopped; Esc and Cancel leave it
        // open with its controls enabled again.
        QCOMPARE(window.isVisible(), !closing);
        if (!closing) {
            QVERIFY(text()->isEnabled());
            QVERIFY(button("cmdDecryptMessage")->isEnabled());
            QCOMPARE(window.model().view().focus, MainControl::DecryptButton);
        }
    }

    // A message that only the tolerant search finds (every line quoted by the
    // mail program) decrypts, and the confirmation says how it was found.
    void decryptAQuotedMessageSaysItWasRecovered() {
        QString quoted;
        for (const QString &line : messageFromRecord("5\tquote\t").split(kCrLf, Qt::SkipEmptyParts))
            quoted += QStringLiteral("> ") + line + kCrLf;
        m_clipboard.set(QStringLiteral("On Monday you wrote:\r\n") + quoted);
        setMode(false);
        setKey(kKey);
        button("cmdDecryptMessage")->click();
        QCOMPARE(text()->toPlainText(), QStringLiteral("quote"));
        QCOMPARE(m_dialogs.boxes.size(), 1);
        // The tolerant recovery is reported after the usual confirmation, separated by an empty
        // line.
        QCOMPARE(m_dialogs.last().text, GetText(entries::kDecrypted) + QStringLiteral("\r\n\r\n") +
                                            GetText(entries::kRecoveredTolerantly));
        QCOMPARE(m_dialogs.last().title, GetText(entries::kDecryptTitle));
    }

    // Files that arrive with a message are shown in decrypt mode and saved
    // under a safe name, never over an existing file unasked.
    void receivedFilesAreShownAndSaved() {
        QByteArray contents(2048, 'q');
        // The record holds the text "note", then the file "../../evil.txt" with size 2048 and 2048
        // bytes, then "b.bin" with size 3 and "xyz".
        const QByteArray record = "4\tnote../../evil.txt\t2048\t" + contents + "b.bin\t3\txyz\t";
        m_clipboard.set(messageFromRecord(record));
        setKey(kKey);
        setMode(false);
        auto *frame = Child<QFrame>(window(), "Frame6");
        QVERIFY(!frame->isVisible());
        button("cmdDecryptMessage")->click();
        QCOMPARE(text()->toPlainText(), QStringLiteral("note"));
        QVERIFY(frame->isVisible());
        QCOMPARE(Child<QLineEdit>(window(), "txbFile0")->text(), QStringLiteral("../../evil.txt"));
        // Sizes are rounded up to whole kilobytes: 2048 bytes show as 2 KB, 3 bytes as 1 KB.
        QCOMPARE(label("lblFilesize0")->text(), QStringLiteral("2 KB"));
        QCOMPARE(label("lblFilesize1")->text(), QStringLiteral("1 KB"));
        // Two files arrived, so rows 0 and 1 are shown and the third row stays hidden.
        QVERIFY(button("cmdAppendSaveFile1")->isVisible());
        QVERIFY(!button("cmdAppendSaveFile2")->isVisible());
        QVERIFY(!Child<QLineEdit>(window(), "txbFile2")->isVisible());

        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("chosen.txt"));
        m_dialogs.setNextFileName(target);
        button("cmdAppendSaveFile0")->click();
        QCOMPARE(m_dialogs.fileDialogs.size(), 1);
        // The file dialog is offered "evil.txt" alone, without the "../../" that would lead out of
        // the chosen folder.
        QVERIFY2(m_dialogs.fileDialogs[0].endsWith(QStringLiteral("|evil.txt")), qPrintable(m_dialogs.fileDialogs[0]));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), contents);
        QCOMPARE(label("lblSaved0")->text(), GetText(entries::kFileSaved));

        // Cancelled: nothing written.
        button("cmdAppendSaveFile1")->click();
        QVERIFY(label("lblSaved1")->text().isEmpty());

        setMode(true);
        QVERIFY(!frame->isVisible());
        setMode(false);
        QVERIFY(frame->isVisible());
    }

    // Encrypt mode's files: attached through the open-file dialog, listed
    // with name and size, refused beyond the limit with both sizes, refused
    // before a fourth is chosen, removed again, kept across a look at decrypt
    // mode, and carried by the message.
    void attachedFilesTravelWithTheMessage() {
        // Lists each row as "name|size" so one comparison checks both columns.
        const auto names = [this] {
            auto *list = Child<QTreeWidget>(window(), "lstAttachedFiles");
            QStringList shown;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                shown << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
            return shown;
        };
        auto *panel = Child<QFrame>(window(), "fraAttachFiles");
        QVERIFY(!panel->isHidden());
        // The list stays hidden while nothing is attached, and Remove is disabled.
        QVERIFY(Child<QTreeWidget>(window(), "lstAttachedFiles")->isHidden());
        QCOMPARE(label("lblAttachedTotal")->text(), QStringLiteral("Attached: 0 KB of at most 2,048 KB, up to 3 files"));
        QVERIFY(!button("cmdRemoveFile")->isEnabled());

        // 1500 bytes are listed and totalled as 2 KB, rounded up.
        m_dialogs.setNextFileName(put(QStringLiteral("notes.txt"), QByteArray(1500, 'n')));
        button("cmdAttachFile")->click();
        QVERIFY(m_dialogs.boxes.isEmpty());
        QCOMPARE(names(), QStringList{QStringLiteral("notes.txt|2 KB")});
        QCOMPARE(label("lblAttachedTotal")->text(), QStringLiteral("Attached: 2 KB of at most 2,048 KB, up to 3 files"));
        QVERIFY(button("cmdRemoveFile")->isEnabled());

        // big plus notes.txt exceed the limit by 1500 − 1000 = 500 bytes, which the refusal shows
        // as 2,049 KB.
        const QString big = put(QStringLiteral("big.bin"), QByteArray(kMaxAttachedTotal - 1000, 'b'));
        m_dialogs.setNextFileName(big);
        button("cmdAttachFile")->click();
        QCOMPARE(m_dialogs.last().text, QDir::toNativeSeparators(big) +
                                            QStringLiteral(" cannot be attached: the attached files would then hold "
                                                           "2,049 KB, and a message carries at most 2,048 KB so that "
                                                           "mail servers accept it."));
        QCOMPARE(m_dialogs.last().title, QStringLiteral("Attach file"));
        QCOMPARE(m_dialogs.last().icon, DialogIcon::Exclamation);
        QCOMPARE(names().size(), 1);

        m_dialogs.setNextFileName(put(QStringLiteral("b.bin"), QByteArray("\x00\x01\x02", 3)));
        button("cmdAttachFile")->click();
        m_dialogs.setNextFileName(put(QStringLiteral("c.txt"), "c"));
        button("cmdAttachFile")->click();
        QCOMPARE(names().size(), 3);
        m_dialogs.clear();
        // With three files attached the fourth is refused before any file dialog opens.
        button("cmdAttachFile")->click();
        QVERIFY(m_dialogs.fileDialogs.isEmpty());
        QCOMPARE(m_dialogs.last().text, QStringLiteral("A message can carry at most 3 attached files."));

        auto *list = Child<QTreeWidget>(window(), "lstAttachedFiles");
        // Selects b.bin, the middle row.
        list->setCurrentItem(list->topLevelItem(1));
        // The chosen row outlives the clock's tick, which shows the mode again.
        window().Clock_Tick();
        button("cmdRemoveFile")->click();
        // Removing b.bin leaves notes.txt and c.txt in their order; the total still rounds to 2
        // KB.
        QCOMPARE(names(), (QStringList{QStringLiteral("notes.txt|2 KB"), QStringLiteral("c.txt|1 KB")}));
        QCOMPARE(label("lblAttachedTotal")->text(), QStringLiteral("Attached: 2 KB of at most 2,048 KB, up to 3 files"));

        setMode(false);
        // Decrypt mode hides the panel but keeps the list, which comes back whole in encrypt mode.
        QVERIFY(panel->isHidden());
        setMode(true);
        QVERIFY(!panel->isHidden());
        QCOMPARE(names().size(), 2);

        text()->setPlainText(QStringLiteral("See the files."));
        setKey(kKey);
        button("cmdEncryptMessage")->click();
        const DecryptOutcome received = m_routines.DecryptMessage(CoreView(m_clipboard.text), CoreView(kKey));
        QVERIFY(received.succeeded);
        QCOMPARE(ToQString(received.text), QStringLiteral("See the files."));
        // Both remaining files arrive with the message, in their listed order and with their exact
        // contents.
        QCOMPARE(received.files.size(), 2);
        QCOMPARE(ToQString(received.files[0].name), QStringLiteral("notes.txt"));
        QCOMPARE(ToQByteArray(received.files[0].contents), QByteArray(1500, 'n'));
        QCOMPARE(ToQString(received.files[1].name), QStringLiteral("c.txt"));
        QCOMPARE(ToQByteArray(received.files[1].contents), QByteArray("c"));
    }

    // Every caption follows the language at once; the choice is kept for the
    // next start.
    void languageSwitchChangesEveryCaption() {
        // Each pair links a control's object name to the entry its caption must show.
        const QList<QPair<const char *, int>> captions = {
            {"optEncrypt", 1}, {"optDecrypt", 2}, {"lblLanguage", 187}, {"cmdClearTextbox", 6},
            {"cmdCopyFromClipboard", 7}, {"cmdLoadSaveTextbox0", 8}, {"cmdLoadSaveTextbox1", 9},
            {"cmdEnlargeTextbox", 10}, {"cmdEncryptMessage", 24}, {"cmdDecryptMessage", 25}, {"cmdHelp", 28},
            {"cmdQuit", 36}, {"cmdQuickKey", 110}, {"lblNoKeySpecified", 382}};
        const auto check = [&](int language) {
            QCOMPARE(CurrentLanguage(), language);
            for (const auto &[name, entry] : captions) {
                QWidget *control = window().findChild<QWidget *>(QLatin1String(name));
                const QString shown = control->property("text").toString();
                QVERIFY2(shown == GetText(entry), name);
            }
            QCOMPARE(label("lblTextbox")->text(), GetText(12).replace(u'2', u'0'));
        };
        auto *combo = Child<QComboBox>(window(), "cboLanguage");
        QCOMPARE(combo->currentData().toInt(), kLanguageEnglish);
        combo->setCurrentIndex(combo->findData(kLanguageGerman));
        emit combo->activated(combo->currentIndex());
        check(kLanguageGerman);
        // Only two languages are offered, and German keeps the buttons' font sizes.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(button("cmdClearTextbox")->font().pointSizeF(), 8.0);
        QCOMPARE(button("cmdEncryptMessage")->font().pointSizeF(), 10.0);

        // The next start comes up in German.
        QVERIFY(startWindow());
        check(kLanguageGerman);
        combo = Child<QComboBox>(window(), "cboLanguage");
        QCOMPARE(combo->currentData().toInt(), kLanguageGerman);

        // A double click on "Language:" toggles back.
        QTest::mouseDClick(label("lblLanguage"), Qt::LeftButton);
        check(kLanguageEnglish);
        QCOMPARE(combo->currentData().toInt(), kLanguageEnglish);

        // A change made elsewhere reaches the window as an event.
        // (The application hands the event on to each window in a posted
        // event of its own.)
        SetCurrentLanguage(kLanguageGerman);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        check(kLanguageGerman);
        SetCurrentLanguage(kLanguageEnglish);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        check(kLanguageEnglish);

        // After switching back to English the next start comes up in English as well.
        QVERIFY(startWindow());
        check(kLanguageEnglish);
    }

    // A library that cannot be used ends the start with a box of its own:
    // what is wrong with which file, and that the application now closes.
    void unusableEngineLibraryEndsStartup_data() {
        // A null array means no file is written at all; an empty but non-null array writes a file
        // of zero bytes.
        QTest::addColumn<QByteArray>("contents");  // of a libtsn.so made here; empty name: none
        QTest::addColumn<bool>("useQtCore");        // a real library without the engine's exports
        QTest::addColumn<QString>("detail");        // %1 the file
        QTest::newRow("missing") << QByteArray() << false
                                 << QStringLiteral("The file %1 could not be loaded: No such file or directory");
        QTest::newRow("empty file") << QByteArray("") << false
                                    << QStringLiteral("The file %1 could not be loaded: file too short");
        QTest::newRow("no exports") << QByteArray() << true
                                    << QStringLiteral("The file %1 lacks the functions alb, dalb, oi, eb, db, cob, dcob.");
    }
    void unusableEngineLibraryEndsStartup() {
        QFETCH(QByteArray, contents);
        QFETCH(bool, useQtCore);
        QFETCH(QString, detail);
        m_window.reset();
        QTemporaryDir dir;
        QString library = dir.filePath(QStringLiteral("libtsn.so"));
        if (!contents.isNull()) {
            QFile file(library);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        if (useQtCore)
            library = QDir(QLibraryInfo::path(QLibraryInfo::LibrariesPath)).filePath(QStringLiteral("libQt6Core.so.6"));
        MessageRoutines unusable(std::u16string(CoreView(library)));
        m_dialogs.clear();
        MainWindow window(m_dialogs, unusable, m_clipboard);
        // A failed start shows no window and exactly one Critical box.
        QVERIFY(!window.Startup());
        QVERIFY(!window.isVisible());
        QCOMPARE(m_dialogs.boxes.size(), 1);
        QCOMPARE(m_dialogs.last().icon, DialogIcon::Critical);
        QCOMPARE(m_dialogs.last().title, GetText(entries::kEngineUnusableTitle));
        const QString text = m_dialogs.last().text;
        // The box joins the load failure, the detail naming the file and the notice of closing,
        // each pair separated by an empty line.
        QCOMPARE(text, GetText(entries::kEngineNotLoaded) + kCrLf + kCrLf + detail.arg(library) + kCrLf + kCrLf +
                           GetText(entries::kApplicationWillClose));
    }

    // A settings file with a line that cannot be read: the saved language
    // still counts, and the file as it was stays beside the one written.
    void damagedSettingsKeepTheSavedLanguage() {
        m_window.reset();
        const QString file = m_settings->settingsFile(QStringLiteral("Tessaline Project"), QStringLiteral("TSNL"));
        // The unclosed section header is the line that cannot be read; the Language line before it
        // is intact.
        const QByteArray damaged = "[General]\nLanguage=DE\n[broken\n";
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(damaged);
        out.close();

        QVERIFY(startWindow());
        // The guard restores English even when a check below fails.
        const auto english = qScopeGuard([] { SetCurrentLanguage(kLanguageEnglish); });
        QCOMPARE(CurrentLanguage(), kLanguageGerman);
        QFile kept(file + QStringLiteral(".damaged"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The damaged file is kept byte for byte beside the rewritten one.
        QCOMPARE(kept.readAll(), damaged);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray written = out.readAll();
        // The rewritten file keeps the saved language and drops the line that could not be read.
        QVERIFY2(written.contains("Language=DE") && !written.contains("[broken"), written.constData());
    }

    // Quit and the close box both give the engine's storage back, once.
    void quitAndCloseReleaseTheEngineStorage_data() {
        QTest::addColumn<bool>("quitButton");
        QTest::newRow("Quit") << true;
        QTest::newRow("close box") << false;
    }
    void quitAndCloseReleaseTheEngineStorage() {
        QFETCH(bool, quitButton);
        m_window.reset();
        EngineExports exports = m_routines.engineLibrary().exports();
        g_realDalb = exports.dalb;
        exports.dalb = CountingDalb;
        MessageRoutines counted(exports);
        // Zeroed before the window starts, so the count covers only this window.
        g_released = 0;
        MainWindow window(m_dialogs, counted, m_clipboard);
        QVERIFY(window.Startup());
        if (quitButton)
            window.findChild<QPushButton *>(QStringLiteral("cmdQuit"))->click();
        else
            window.close();
        QVERIFY(!window.isVisible());
        // Quit and the close box each release the storage exactly once.
        QCOMPARE(g_released, 1);
    }
};

// Creates the application and runs every test slot of MainWindowTest.
QTEST_MAIN(MainWindowTest)
#include "gui_main_window.moc"
