/*
 * Exercises SaveSetting and ReadSetting, which keep values under a backslash-separated key path in
 * the per-user settings file for the publisher and product. Both return a status text that starts
 * with a number, where 0 means success. A global environment turns on Qt's test mode for standard
 * paths before any test runs, and each test's SettingsSandbox keeps the settings file in a
 * temporary folder; settingsFile locates that file and writeRaw plants bytes in it. The tests
 * cover creating and finding keys, values that must read back exactly, failed reads that leave the
 * caller's value alone, unusable paths and names, and damaged or unwritable files, where a damaged
 * file is first copied beside itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include "SettingsSandbox.h"
#include "SettingsStore.h"

using namespace tessaline;

namespace {

// Before any test: even a test that forgets its sandbox never reaches the
// user's real settings.
class TestModeSettings : public ::testing::Environment {
public:
    void SetUp() override { QStandardPaths::setTestModeEnabled(true); }
};
// AddGlobalTestEnvironment takes the environment and runs its SetUp before the first test; the
// constant only makes the registration happen during static initialisation.
[[maybe_unused]] ::testing::Environment *const kTestModeSettings =
    ::testing::AddGlobalTestEnvironment(new TestModeSettings);

const QString kKeyPath = QStringLiteral("Software\\Tessaline Project\\TSNL");
const QString kName = QStringLiteral("Language");

// A write failure is a nonzero number, the fixed wording, two spaces and at least one more
// character.
bool isWriteFailure(const QString &status) {
    static const QRegularExpression pattern(QStringLiteral("^[1-9][0-9]* Unable to create \\(or find\\) key\\.  .+$"));
    return pattern.match(status).hasMatch();
}

class SettingsStore : public ::testing::Test {
protected:
    // The file QSettings uses for organisation "Tessaline Project" and application "TSNL"; the
    // first test checks that the store's key path writes here, inside the sandbox.
    QString settingsFile() const {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessaline Project"),
                         QStringLiteral("TSNL"))
            .fileName();
    }

    static QByteArray contentsOf(const QString &path) {
        QFile file(path);
        // A file that cannot be opened yields a marker instead of empty bytes, so a missing copy
        // never equals the expected contents.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    void writeRaw(const QByteArray &contents) {
        // The folder may not exist yet in a fresh sandbox, so it is created before the file is
        // opened.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    SettingsSandbox m_sandbox;
};

}  // namespace

TEST_F(SettingsStore, FirstWriteCreatesTheKeyAndLaterWritesFindIt) {
    const QString created = SaveSetting(kKeyPath, kName, QStringLiteral("DE"));
    ASSERT_TRUE(created.startsWith(QStringLiteral("0 New key created.  "))) << created.toStdString();
    EXPECT_GT(created.size(), QStringLiteral("0 New key created.  ").size()) << "the system's text follows";
    EXPECT_TRUE(settingsFile().startsWith(m_sandbox.path()));

    const QString existing = SaveSetting(kKeyPath, QStringLiteral("Other"), QStringLiteral("x"));
    EXPECT_TRUE(existing.startsWith(QStringLiteral("0 Key already exists.  "))) << existing.toStdString();
    // Both statuses carry the same text after their first double space, so only the leading words
    // tell a new key from an existing one.
    EXPECT_EQ(existing.mid(existing.indexOf(QStringLiteral("  "))), created.mid(created.indexOf(QStringLiteral("  "))));

    // A group below an existing key is a key of its own.
    const QString sub = QStringLiteral("Software\\Tessaline Project\\TSNL\\Window");
    EXPECT_TRUE(SaveSetting(sub, QStringLiteral("Left"), QStringLiteral("0")).startsWith(QStringLiteral("0 New key created.")));
    EXPECT_TRUE(SaveSetting(sub, QStringLiteral("Top"), QStringLiteral("0")).startsWith(QStringLiteral("0 Key already exists.")));
}

TEST_F(SettingsStore, ValuesReadBackAsWritten) {
    // Outer spaces, an empty value, commas, INI punctuation, non-ASCII letters, a line break and a
    // backslash must each come back unchanged, not trimmed or unescaped.
    const QString values[] = {QStringLiteral("DE"), QStringLiteral("DE "), QStringLiteral(" lead"), QString(),
                              QStringLiteral("a, b"), QStringLiteral("x=y;[z] #c"), QStringLiteral("Schlüssel €"),
                              QStringLiteral("two\nlines"), QStringLiteral("back\\slash")};
    for (const QString &written : values) {
        ASSERT_EQ(SaveSetting(kKeyPath, kName, written).front(), u'0');
        // Starts as something else, so an empty written value is shown to be really read and not
        // simply left over.
        QString read = QStringLiteral("unchanged");
        EXPECT_EQ(ReadSetting(kKeyPath, kName, read), QStringLiteral("0 OK"));
        EXPECT_EQ(read, written);
    }
    QString read;
    const QString sub = QStringLiteral("Software\\Tessaline Project\\TSNL\\Window");
    ASSERT_EQ(SaveSetting(sub, kName, QStringLiteral("in a group")).front(), u'0');
    EXPECT_EQ(ReadSetting(sub, kName, read), QStringLiteral("0 OK"));
    EXPECT_EQ(read, QStringLiteral("in a group"));
}

TEST_F(SettingsStore, FailedReadsLeaveTheValueAlone) {
    QString value = QStringLiteral("caller's");
    // Status 1 when nothing at all is stored; through every failure below the value keeps the
    // caller's text.
    EXPECT_EQ(ReadSetting(kKeyPath, kName, value), QStringLiteral("1 Key not found or is empty.")) << "nothing stored";

    ASSERT_EQ(SaveSetting(kKeyPath, QStringLiteral("Other"), QStringLiteral("x")).front(), u'0');
    // With the key present but this name absent the status is 3; an empty name gives 2.
    EXPECT_EQ(ReadSetting(kKeyPath, kName, value), QStringLiteral("3 Name not found."));
    EXPECT_EQ(ReadSetting(kKeyPath, QString(), value), QStringLiteral("2 Name not specified."));
    EXPECT_EQ(ReadSetting(kKeyPath + QStringLiteral("\\Absent"), kName, value),
              QStringLiteral("1 Key not found or is empty."));
    // Another publisher's key has no file in the sandbox, so it reads as not found.
    EXPECT_EQ(ReadSetting(QStringLiteral("Software\\Someone Else\\TSNL"), kName, value),
              QStringLiteral("1 Key not found or is empty."));
    EXPECT_EQ(value, QStringLiteral("caller's"));
}

TEST_F(SettingsStore, KeyPathsAndNamesThatCannotBeUsed) {
    // Each path lacks what a usable one has: Software followed by at least a publisher and a
    // product, with no empty part, no trailing backslash and no slash inside a part.
    const QString badPaths[] = {QString(),
                                QStringLiteral("Software"),
                                QStringLiteral("Software\\Tessaline Project"),
                                QStringLiteral("Hardware\\Tessaline Project\\TSNL"),
                                QStringLiteral("Software\\\\TSNL"),
                                QStringLiteral("Software\\Tessaline Project\\TSNL\\"),
                                QStringLiteral("Software\\Tessaline/Project\\TSNL")};
    for (const QString &path : badPaths) {
        QString value = QStringLiteral("caller's");
        EXPECT_EQ(ReadSetting(path, kName, value), QStringLiteral("1 Key not found or is empty."))
            << path.toStdString();
        EXPECT_EQ(value, QStringLiteral("caller's"));
        EXPECT_TRUE(isWriteFailure(SaveSetting(path, kName, QStringLiteral("EN")))) << path.toStdString();
    }
    // An empty name is refused with status 2 even on a good path.
    EXPECT_EQ(SaveSetting(kKeyPath, QString(), QStringLiteral("EN")), QStringLiteral("2 Name not specified."));
    EXPECT_FALSE(QFileInfo::exists(m_sandbox.path() + QStringLiteral("/Tessaline Project"))) << "nothing was written";
}

// A file with lines that cannot be read still gives every value that can;
// a write keeps the file as it was beside it before putting the readable
// lines back with the new value, and never overwrites an earlier copy.
TEST_F(SettingsStore, DamagedFileGivesWhatCanBeReadAndIsKeptBeforeAWrite) {
    // A readable value in a damaged file gives status 0 with "OK probably". An empty value gives
    // status 4, whose further text is not fixed here, and like a missing name it leaves the
    // caller's value.
    const struct {
        const char *what;
        QByteArray contents;
        const char *status;
        const char *value;
    } cases[] = {
        {"bad line after the value", "[General]\nLanguage=DE\n[broken\n", "0 OK probably", "DE"},
        {"bad line before the value", "[General\nLanguage=DE\n", "0 OK probably", "DE"},
        {"empty value", "[General]\nLanguage=\n[broken\n", "4 ", "caller's"},
        {"value missing", "[General]\nOther=1\n[broken\n", "3 Name not found.", "caller's"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own per case: QSettings would not notice a rewrite
        // of the same size within the same millisecond.
        const SettingsSandbox sandbox;
        writeRaw(c.contents);
        QString value = QStringLiteral("caller's");
        EXPECT_TRUE(ReadSetting(kKeyPath, kName, value).startsWith(QLatin1String(c.status)));
        EXPECT_EQ(value, QLatin1String(c.value));
    }
    // Each per-case sandbox pointed the settings elsewhere; this points them back at the fixture's
    // folder for the write checks.
    SettingsSandbox::pointSettingsAt(m_sandbox.path());

    const QByteArray damaged = "[General]\nLanguage=DE\nOther=kept\n[broken\n";
    writeRaw(damaged);
    // The copy's name is the settings file name with .damaged appended.
    const QString copy = settingsFile() + QStringLiteral(".damaged");
    // The save keeps the old bytes in the copy, then rewrites the file from its readable lines
    // plus the new value, as the two reads below show.
    EXPECT_TRUE(SaveSetting(kKeyPath, kName, QStringLiteral("EN")).startsWith(QStringLiteral("0 Key already exists.")));
    EXPECT_EQ(contentsOf(copy), damaged);
    QString value;
    EXPECT_EQ(ReadSetting(kKeyPath, kName, value), QStringLiteral("0 OK"));
    EXPECT_EQ(value, QStringLiteral("EN"));
    EXPECT_EQ(ReadSetting(kKeyPath, QStringLiteral("Other"), value), QStringLiteral("0 OK"));
    EXPECT_EQ(value, QStringLiteral("kept"));

    // A sound file is written without a copy; a second damage gets a copy
    // of its own.
    EXPECT_EQ(SaveSetting(kKeyPath, kName, QStringLiteral("DE")).front(), u'0');
    // No -2 copy exists, so the sound file was rewritten without making one.
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-2")));
    writeRaw("[General\nLanguage=EN\n");
    EXPECT_EQ(SaveSetting(kKeyPath, kName, QStringLiteral("DE")).front(), u'0');
    // The first copy is left as it was, and the second damage goes to the next free name,
    // .damaged-2.
    EXPECT_EQ(contentsOf(copy), damaged);
    EXPECT_EQ(contentsOf(copy + QStringLiteral("-2")), "[General\nLanguage=EN\n");
}

// Without room for the copy the damaged file is not rewritten either.
TEST_F(SettingsStore, DamagedFileIsNotRewrittenWhenNoCopyCanBeKept) {
    const QByteArray damaged = "[General]\nLanguage=DE\n[broken\n";
    writeRaw(damaged);
    // Every name a copy could take is taken.
    QDir().mkpath(settingsFile() + QStringLiteral(".damaged"));
    // Folders take .damaged-2 through .damaged-99, so no copy can be written under any of those
    // names.
    for (int n = 2; n <= 99; ++n) QDir().mkpath(settingsFile() + QStringLiteral(".damaged-%1").arg(n));
    const QString status = SaveSetting(kKeyPath, kName, QStringLiteral("EN"));
    EXPECT_TRUE(isWriteFailure(status)) << status.toStdString();
    EXPECT_EQ(contentsOf(settingsFile()), damaged);
}

TEST_F(SettingsStore, SettingsThatCannotBeWrittenOrRead) {
    // The settings file is a folder: it can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(settingsFile()));
    QString value = QStringLiteral("caller's");
    // A folder standing where the file belongs reads as having no key.
    EXPECT_EQ(ReadSetting(kKeyPath, kName, value), QStringLiteral("1 Key not found or is empty."));
    const QString status = SaveSetting(kKeyPath, kName, QStringLiteral("EN"));
    EXPECT_TRUE(isWriteFailure(status)) << status.toStdString();

    // The settings folder is a plain file: nothing can be created under it.
    const QString blocker = m_sandbox.path() + QStringLiteral("/blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SettingsSandbox::pointSettingsAt(blocker);
    const QString blocked = SaveSetting(kKeyPath, kName, QStringLiteral("EN"));
    EXPECT_TRUE(isWriteFailure(blocked)) << blocked.toStdString();
    // With the folder blocked, reads also find nothing, and the caller's value stays.
    EXPECT_EQ(ReadSetting(kKeyPath, kName, value), QStringLiteral("1 Key not found or is empty."));
    EXPECT_EQ(value, QStringLiteral("caller's"));
}
