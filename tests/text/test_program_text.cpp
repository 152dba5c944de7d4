/*
 * Checks the program text layer against the table shipped beside the test executable: how load
 * statuses become messages, where the table file is looked for, which entries the table holds in
 * English and German, and how access-key markers are removed. The current language is global state
 * that GetText, textIn and SetCurrentLanguage read and change, so the ShippedTable fixture loads
 * the table and sets English before each test and puts English back after it. LanguageSetting
 * builds on that fixture: it gives the application identity a settings key and keeps every read
 * and write inside a SettingsSandbox folder. A language change that really changes something must
 * post exactly one LanguageChange to the application object.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include "Caption.h"
#include "CoreStrings.h"
#include "Identity.h"
#include "ProgramText.h"
#include "SettingsSandbox.h"
#include "TextTable.h"
#include "core/text/Entries.h"

#include <iterator>

using namespace tessaline;

namespace {

// The texts fetched below come from the table shipped beside the executable,
// in a known language; tests that load other tables or switch the language
// leave it so for the next.
class ShippedTable : public ::testing::Test {
protected:
    // A failed load stops the test here and prints the table's own failure message, since every
    // check after it fetches texts from that table.
    void SetUp() override {
        const ProgramTextLoad load = LoadProgramText();
        ASSERT_TRUE(load.loaded()) << ToQString(load.failureMessage).toStdString();
        SetCurrentLanguage(kLanguageEnglish);
    }
    void TearDown() override {
        SetCurrentLanguage(kLanguageEnglish);
    }

    // The chosen language stays current after this returns; TearDown puts English back for the
    // next test.
    static QString textIn(int language, int number) {
        SetCurrentLanguage(language);
        return GetText(number);
    }
};

}  // namespace

TEST(ProgramText, LoadFailureMessages) {
    const QString path = QStringLiteral("/opt/tessaline/tsn_e.dat");
    const struct {
        int status;
        const char *message;
    } cases[] = {
        {0, "No program text was read."},
        {-1, "Cannot open file containing program text.\n/opt/tessaline/tsn_e.dat"},
        {-2, "Particular memory allocation error."},
        {-3, "Too much program text."},
        {-4, "Text not recovered."},
        {-5, "Error -5"},
        {-6, "File is empty."},
        {-7, "Error reading file."},
        {-8, "General memory allocation error."},
        {-9, "Error -9"},
        {-500, "Error -500"},
        {-501, "Missing string at line 1."},
        {-1000, "Missing string at line 500."},
        {-1001, "String too long at line 1."},
        {-1500, "String too long at line 500."},
        {-1501, "Duplicate in program text at line 1."},
        {-1520, "Duplicate in program text at line 20."},
        {-101500, "Duplicate in program text at line 100000."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LoadFailureMessage(c.status, path), QString::fromUtf8(c.message)) << c.status;
    }
    // Positive statuses count the entries read, so a successful load has no message.
    EXPECT_TRUE(LoadFailureMessage(1, path).isEmpty());
    EXPECT_TRUE(LoadFailureMessage(300, path).isEmpty());
    // The true line of a fault beyond what the status can hold.
    EXPECT_EQ(LoadFailureMessage(-1500, path, 601), QStringLiteral("String too long at line 601."));
    EXPECT_EQ(LoadFailureMessage(-1000, path, 701), QStringLiteral("Missing string at line 701."));
}

TEST(ProgramText, PathBesideTheApplication) {
    const QString name = QStringLiteral("tsn_e.dat");
    // The name is joined to the folder with '/' unless the folder already ends in a separator of
    // either kind, so a root or drive root gets no second one; an empty folder gives the bare
    // name.
    EXPECT_EQ(ProgramTextPath(QStringLiteral("/opt/tessaline"), name), QStringLiteral("/opt/tessaline/tsn_e.dat"));
    EXPECT_EQ(ProgramTextPath(QStringLiteral("/"), name), QStringLiteral("/tsn_e.dat"));
    EXPECT_EQ(ProgramTextPath(QStringLiteral("C:/"), name), QStringLiteral("C:/tsn_e.dat"));
    EXPECT_EQ(ProgramTextPath(QStringLiteral("C:\\"), name), QStringLiteral("C:\\tsn_e.dat"));
    EXPECT_EQ(ProgramTextPath(QString(), name), name);
}

TEST_F(ShippedTable, HoldsEveryEntryTheApplicationUsesInBothLanguages) {
    // Every entry the application fetches is named in the one table of names.
    const QSet<int> used(std::begin(entries::kAll), std::end(entries::kAll));
    for (int language : {kLanguageEnglish, kLanguageGerman}) {
        for (int number = 1; number <= kMaxTextNumber; ++number) {
            const QString text = textIn(language, number);
            if (!used.contains(number)) {
                EXPECT_TRUE(text.isEmpty()) << "entry " << number << " is not used";
                continue;
            }
            EXPECT_FALSE(text.isEmpty()) << "entry " << number << " language " << language;
            EXPECT_LE(text.size(), kTextBufferLength) << number;
            EXPECT_EQ(text, text.trimmed()) << "entry " << number << " has outer spaces";
            const qsizetype twos = text.count(u'2');
            // Entries 12 and 27 are counts whose digit 2 is replaced by the number shown, as the
            // next test does, so a second 2 in either would also be replaced.
            if (number == 12 || number == 27) {
                EXPECT_EQ(twos, 1) << "entry " << number << " needs one placeholder 2";
            }
        }
    }
}

TEST_F(ShippedTable, ControlsKeepTheirEstablishedEnglishWording) {
    const struct {
        int number;
        const char *english;
    } cases[] = {
        {1, "Encrypt message to be sent"},
        {2, "Decrypt message on clipboard"},
        {6, "Clear"},
        {7, "Copy from clipboard"},
        {8, "Load file into textbox"},
        {9, "Save textbox to file"},
        {10, "Enlarge textbox"},
        {24, "Encrypt message and copy to clipboard"},
        {25, "Copy message from clipboard and decrypt"},
        {28, "Help"},
        {36, "Quit"},
        {37, "Conceal characters typed"},
        {94, "Tessaline"},
        {101, "Close"},
        {110, "Key"},
        {187, "Language:"},
        {200, "English"},
        {201, "Deutsch"},
        {379, "Hide"},
        {380, "Show"},
        {382, "No key specified"},
    };
    // GetPlainText drops the access-key marker, so these compare with the captions as shown; entry
    // 850 must read the same as entry 6.
    for (const auto &c : cases) EXPECT_EQ(GetPlainText(c.number), QString::fromUtf8(c.english)) << c.number;
    EXPECT_EQ(GetPlainText(850), GetPlainText(6));
    // A message shows its ampersand as it is, also where a caption's is removed.
    EXPECT_TRUE(GetText(161).startsWith(QStringLiteral("The characters & < >")));
    EXPECT_EQ(GetPlainText(161), GetText(161));
    // The key prompt is assembled from entries 378 and 124 with " (" and "):", so both keep this
    // wording for the sentence to read whole.
    EXPECT_EQ(GetText(378) + QStringLiteral(" (") + GetText(124) + QStringLiteral("):"),
              QStringLiteral("Enter the encryption key (16-64 characters, spaces ignored, case not significant):"));
    // Counts replace every 2 of these two entries.
    EXPECT_EQ(GetText(12).replace(u'2', QStringLiteral("32,000")), QStringLiteral("Textbox has 32,000 characters."));
    EXPECT_EQ(textIn(kLanguageGerman, 27).replace(u'2', QStringLiteral("1.234")),
              QStringLiteral("Zwischenablage enthält 1.234 Bytes."));
}

TEST_F(ShippedTable, NamesAreTheSameInBothLanguages) {
    // These entries are names rather than words to translate, so the English and German columns
    // must match.
    for (int number : {94, 200, 201, 310}) {
        EXPECT_EQ(textIn(kLanguageEnglish, number), textIn(kLanguageGerman, number)) << number;
    }
    // The publisher's name becomes a folder or registry key of the settings.
    const QString publisher = GetText(entries::kPublisherName);
    // The settings key path separates its parts with backslashes, and the settings store refuses a
    // part containing a slash, so either sign here would break the key.
    EXPECT_FALSE(publisher.contains(u'/') || publisher.contains(u'\\')) << publisher.toStdString();
}

// The access-key marker goes, a literal ampersand stays, in captions and in
// the messages that show an ampersand as it is.
TEST(ProgramText, PlainCaption) {
    const struct {
        const char *caption;
        const char *plain;
    } cases[] = {
        {"&Help", "Help"},
        {"Enlar&ge textbox", "Enlarge textbox"},
        {"Textfeld ver&größern", "Textfeld vergrößern"},
        {"Save && &quit", "Save & quit"},
        {"&&&Key", "&Key"},
        {"The characters & < > \u00AB and \u00BB cannot be typed", "The characters & < > \u00AB and \u00BB cannot be typed"},
        {"R&&D", "R&D"},
        {"ends in &", "ends in &"},
        {"", ""},
    };
    // Worked case: in "&&&Key" the first pair gives one ampersand and the third ampersand marks K,
    // leaving "&Key"; an ampersand before a space or at the very end is kept.
    for (const auto &c : cases) EXPECT_EQ(PlainCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.plain)) << c.caption;
}

TEST_F(ShippedTable, TextsFollowTheCurrentLanguage) {
    EXPECT_EQ(PlainCaption(textIn(kLanguageEnglish, 110)), QStringLiteral("Key"));
    EXPECT_EQ(PlainCaption(textIn(kLanguageGerman, 110)), QStringLiteral("Schlüssel"));
    // Before start-up has chosen a language only English texts exist.
    for (int language : {kLanguageNotChosen, kLanguageReserved2, kLanguageReserved5}) {
        EXPECT_EQ(textIn(language, 173), textIn(kLanguageEnglish, 173)) << language;
    }
    // Numbers 0 and 999 have no entry and give an empty text rather than an error.
    EXPECT_TRUE(GetText(0).isEmpty());
    EXPECT_TRUE(GetText(999).isEmpty());
}

TEST_F(ShippedTable, LanguageListAndToggle) {
    // German is current here, yet the list keeps its order and shows each language in its own
    // name; data carries the constant that SetCurrentLanguage takes.
    SetCurrentLanguage(kLanguageGerman);
    const std::vector<LanguageListItem> items = LanguageListItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(ToQString(items[0].text), QStringLiteral("English"));
    EXPECT_EQ(items[0].data, kLanguageEnglish);
    EXPECT_EQ(ToQString(items[1].text), QStringLiteral("Deutsch"));
    EXPECT_EQ(items[1].data, kLanguageGerman);

    SetCurrentLanguage(kLanguageEnglish);
    EXPECT_EQ(ToggleLanguage(), kLanguageGerman);
    EXPECT_EQ(CurrentLanguage(), kLanguageGerman);
    EXPECT_EQ(ToggleLanguage(), kLanguageEnglish);
    EXPECT_EQ(CurrentLanguage(), kLanguageEnglish);
    // From any language other than English or German, toggling goes to English, not to German.
    for (int other : {kLanguageNotChosen, kLanguageReserved3}) {
        SetCurrentLanguage(other);
        EXPECT_EQ(ToggleLanguage(), kLanguageEnglish) << other;
    }
}

// Counts the language changes that reach the application object.
class LanguageChangeCounter : public QObject {
public:
    int count = 0;

protected:
    // Returns false so the event still reaches the application; only events aimed at the
    // application object itself are counted.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
};

TEST_F(ShippedTable, LanguageChangesReachTheApplicationOnce) {
    // Flushes any LanguageChange still posted by SetUp's SetCurrentLanguage, so the counter sees
    // only the changes made in this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    LanguageChangeCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    // Delivers the posted language changes now, returns how many reached the application and
    // resets the count for the next step.
    const auto deliver = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const int n = counter.count;
        counter.count = 0;
        return n;
    };

    SetCurrentLanguage(kLanguageGerman);
    EXPECT_EQ(deliver(), 1);
    SetCurrentLanguage(kLanguageGerman);  // no change, nothing to redraw
    EXPECT_EQ(deliver(), 0);
    ToggleLanguage();
    EXPECT_EQ(deliver(), 1);
    // The filter is removed before counter, a local, goes out of scope.
    QCoreApplication::instance()->removeEventFilter(&counter);
}

TEST_F(ShippedTable, FailedLoadReportsAndKeepsTheTable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsn_e.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("# a\n").repeated(599) + "1\tYes\tJa\n2\tNo\n");
    file.close();

    const ProgramTextLoad load = LoadProgramTextFile(path);
    EXPECT_FALSE(load.loaded());
    EXPECT_EQ(load.status, -1000);
    EXPECT_EQ(ToQString(load.path), path);
    EXPECT_EQ(ToQString(load.failureMessage), QStringLiteral("Missing string at line 601."));
    // The table loaded in SetUp stays in use after the failed load.
    EXPECT_EQ(GetPlainText(110), QStringLiteral("Key"));

    // The message for a file that cannot be opened ends with the path tried, which ends in the
    // given name.
    const ProgramTextLoad absent = LoadProgramText(QStringLiteral("no_such_table.dat"));
    EXPECT_EQ(absent.status, kTableCannotOpen);
    EXPECT_TRUE(ToQString(absent.failureMessage).startsWith(QStringLiteral("Cannot open file containing program text.\n")));
    EXPECT_TRUE(ToQString(absent.failureMessage).endsWith(QStringLiteral("no_such_table.dat")));
}

TEST_F(ShippedTable, IdentityStrings) {
    // VersionText writes the major number, a dot, the minor number and then a fixed 9, so major 8
    // and minor 0 give "8.09".
    EXPECT_EQ(VersionText(8, 0), QStringLiteral("8.09"));
    EXPECT_EQ(VersionText(), QString::number(TSN_VERSION_MAJOR) + u'.' + QString::number(TSN_VERSION_MINOR) + u'9');

    // The identity is the same with no language chosen and with German, so the settings key never
    // depends on the language.
    for (int language : {kLanguageNotChosen, kLanguageGerman}) {
        SetCurrentLanguage(language);
        const Identity identity = FormIdentity();
        EXPECT_EQ(identity.productCode, QStringLiteral("TSNL"));
        EXPECT_EQ(identity.publisherName, QStringLiteral("Tessaline Project"));
        EXPECT_EQ(identity.displayName, QStringLiteral("Tessaline Vesk"));
        EXPECT_EQ(identity.versionText, VersionText());
        // The settings key path is Software, the publisher name and the product code, joined by
        // backslashes.
        EXPECT_EQ(identity.settingsKeyPath, QStringLiteral("Software\\Tessaline Project\\TSNL"));
        EXPECT_EQ(identity.windowCaption(), QStringLiteral("Tessaline Vesk ") + VersionText());
    }
}

// The language setting, always in a temporary settings folder.
class LanguageSetting : public ShippedTable {
protected:
    // The identity supplies the settings key that ReadLanguageSetting and SaveLanguageSetting use;
    // TearDown clears it so no later test inherits it.
    void SetUp() override {
        ShippedTable::SetUp();
        SetApplicationIdentity(FormIdentity());
    }
    void TearDown() override {
        SetApplicationIdentity(Identity());
        ShippedTable::TearDown();
    }

    // Writes bytes straight into the file QSettings uses for this publisher and product, bypassing
    // SaveSetting, so a test can plant values the store would never write itself.
    void storeRaw(const QByteArray &contents) {
        const QString file = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Tessaline Project"), QStringLiteral("TSNL"))
                                 .fileName();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(contents);
    }

    // Members are built before SetUp runs, so the sandbox is in place before any setting is read
    // or written.
    SettingsSandbox m_sandbox;
};

TEST_F(LanguageSetting, SavedAndReadBack) {
    EXPECT_EQ(ReadLanguageSetting(), kLanguageEnglish) << "nothing stored yet";

    SetCurrentLanguage(kLanguageGerman);
    // The first save creates the key; its status starts with code 0 and the fixed wording, and
    // more text follows.
    EXPECT_TRUE(SaveLanguageSetting().startsWith(QStringLiteral("0 New key created.  ")));
    EXPECT_EQ(ReadLanguageSetting(), kLanguageGerman);
    EXPECT_EQ(CurrentLanguage(), kLanguageGerman);

    // Where the settings live: <settings folder>/<publisher>/TSNL.conf.
    QFile file(m_sandbox.path() + QStringLiteral("/Tessaline Project/TSNL.conf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // German is stored as the code DE under the name Language.
    EXPECT_TRUE(file.readAll().contains("Language=DE"));
    file.close();

    SetCurrentLanguage(kLanguageEnglish);
    // A second save finds the key that the first one created.
    EXPECT_TRUE(SaveLanguageSetting().startsWith(QStringLiteral("0 Key already exists.  ")));
    EXPECT_EQ(ReadLanguageSetting(), kLanguageEnglish);
}

TEST_F(LanguageSetting, OnlyExactlyDeGivesGerman) {
    // Only the exact value DE selects German: other case, a trailing space, other codes, an empty
    // value or another name all fall back to English. A damaged line after the value does not hide
    // it, because the store reads whatever it can.
    const struct {
        const char *what;
        QByteArray contents;
        int language;
    } cases[] = {
        {"DE", "[General]\nLanguage=DE\n", kLanguageGerman},
        {"lower case", "[General]\nLanguage=de\n", kLanguageEnglish},
        {"trailing space", "[General]\nLanguage=\"DE \"\n", kLanguageEnglish},
        {"EN", "[General]\nLanguage=EN\n", kLanguageEnglish},
        {"empty", "[General]\nLanguage=\n", kLanguageEnglish},
        {"other name", "[General]\nSprache=DE\n", kLanguageEnglish},
        {"damaged file", "[General]\nLanguage=DE\n[broken\n", kLanguageGerman},
        {"damaged, empty value", "[General]\nLanguage=\n[broken\n", kLanguageEnglish},
    };
    for (const auto &c : cases) {
        // A folder of its own per case: QSettings would not notice a rewrite
        // of the same size within the same millisecond.
        const SettingsSandbox sandbox;
        storeRaw(c.contents);
        EXPECT_EQ(ReadLanguageSetting(), c.language) << c.what;
    }
}

TEST_F(LanguageSetting, UnusableSettingsNeverStopTheApplication) {
    // The settings folder is a plain file, so nothing can be created under it.
    const QString blocker = m_sandbox.path() + QStringLiteral("/blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SettingsSandbox::pointSettingsAt(blocker);

    SetCurrentLanguage(kLanguageGerman);
    const QString status = SaveLanguageSetting();
    // A failed save returns a status whose first character is a nonzero code, followed by the
    // fixed failure wording.
    EXPECT_NE(status.front(), u'0') << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral(" Unable to create (or find) key.  "))) << status.toStdString();
    // Reading falls back to English, as if nothing were stored.
    EXPECT_EQ(ReadLanguageSetting(), kLanguageEnglish);

    // Without an identity (no table loaded) there is no key to read or write.
    SetApplicationIdentity(Identity());
    EXPECT_EQ(ReadLanguageSetting(), kLanguageEnglish);
    EXPECT_NE(SaveLanguageSetting().front(), u'0');
}
