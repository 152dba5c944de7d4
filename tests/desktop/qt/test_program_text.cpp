#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>

#include "desktop/qt/support/CoreStrings.h"
#include "core/platform/ProgramTextSetup.h"
#include "core/text/Entries.h"
#include "core/text/Identity.h"
#include "desktop/qt/support/ProgramText.h"
#include "desktop/qt/support/SettingsStore.h"
#include "tests/desktop/qt/SettingsSandbox.h"

using namespace tessaline;

namespace {

// What the toolkit's side adds to the program's texts: a change of language
// reaches the application object as the toolkit's event, and the language is
// kept in the settings folder the toolkit names. The texts, the identity and
// the language rules themselves are the core's, and its tests hold them.
// The table shipped beside the executable is loaded, in a known language;
// tests that switch the language leave it so for the next.
class ShippedTable : public ::testing::Test {
protected:
    void SetUp() override {
        const ProgramTextLoad load = LoadProgramText();
        ASSERT_TRUE(load.loaded()) << ToQString(load.failureMessage).toStdString();
        SetCurrentLanguage(kLanguageEnglish);
    }
    void TearDown() override {
        SetCurrentLanguage(kLanguageEnglish);
    }
};

}  // namespace

// Counts the language changes that reach the application object, and keeps
// a caption as a window reading its captions on the event would find it.
class LanguageChangeCounter : public QObject {
public:
    int count = 0;
    QString caption;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange) {
            ++count;
            caption = GetText(entries::kClose);
        }
        return false;
    }
};

TEST_F(ShippedTable, LanguageChangesReachTheApplicationOnce) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    LanguageChangeCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    const auto deliver = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const int n = counter.count;
        counter.count = 0;
        return n;
    };

    const QString english = GetText(entries::kClose);
    SetCurrentLanguage(kLanguageGerman);
    EXPECT_EQ(deliver(), 1);
    EXPECT_NE(counter.caption, english) << "the event came before the texts changed";
    SetCurrentLanguage(kLanguageGerman);  // no change, nothing to redraw
    EXPECT_EQ(deliver(), 0);
    ToggleLanguage();
    EXPECT_EQ(deliver(), 1);
    QCoreApplication::instance()->removeEventFilter(&counter);
}

// The toolkit's own dialogs follow the language where the system has the
// toolkit's translation of it; where it has none they stay English, and the
// windows still hear of the change once.
TEST_F(ShippedTable, TheToolkitsOwnTextsFollowTheLanguage) {
    const bool installed =
        QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm"));
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
    EXPECT_EQ(ToolkitLanguageCode(), QStringLiteral("en"));

    SetCurrentLanguage(kLanguageGerman);
    EXPECT_EQ(ToolkitLanguageCode(), QStringLiteral("de"));
    if (installed)
        EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
    else
        EXPECT_EQ(cancel(), QStringLiteral("Cancel")) << "no translation installed";
    SetCurrentLanguage(kLanguageEnglish);
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// The language setting, always in a temporary settings folder.
class LanguageSetting : public ShippedTable {
protected:
    void SetUp() override {
        ShippedTable::SetUp();
        SetProgramIdentity(FormProgramIdentity());
    }
    void TearDown() override {
        SetProgramIdentity({});
        ShippedTable::TearDown();
    }

    SettingsSandbox m_sandbox;
};

namespace {

// The language setting where the windows keep it: under the identity's key,
// in the settings folder the toolkit uses.
int readSetting() { return ReadLanguageSetting(CurrentProgramIdentity().settingsKeyPath, CoreView(SettingsFolder())); }
QString saveSetting() {
    return ToQString(SaveLanguageSetting(CurrentProgramIdentity().settingsKeyPath, CoreView(SettingsFolder())));
}

}  // namespace

TEST_F(LanguageSetting, SavedAndReadBack) {
    EXPECT_EQ(readSetting(), kLanguageEnglish) << "nothing stored yet";

    SetCurrentLanguage(kLanguageGerman);
    EXPECT_TRUE(saveSetting().startsWith(QStringLiteral("0 New key created.  ")));
    EXPECT_EQ(readSetting(), kLanguageGerman);
    EXPECT_EQ(CurrentLanguage(), kLanguageGerman);

    // Where the settings live: <settings folder>/<publisher>/TSNL.conf.
    QFile file(m_sandbox.path() + QStringLiteral("/Tessaline Project/TSNL.conf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Language=DE"));
    file.close();

    SetCurrentLanguage(kLanguageEnglish);
    EXPECT_TRUE(saveSetting().startsWith(QStringLiteral("0 Key already exists.  ")));
    EXPECT_EQ(readSetting(), kLanguageEnglish);
}

TEST_F(LanguageSetting, UnusableSettingsNeverStopTheApplication) {
    // The settings folder is a plain file, so nothing can be created under it.
    const QString blocker = m_sandbox.path() + QStringLiteral("/blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SettingsSandbox::pointSettingsAt(blocker);

    SetCurrentLanguage(kLanguageGerman);
    const QString status = saveSetting();
    EXPECT_NE(status.front(), u'0') << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral(" Unable to create (or find) key.  "))) << status.toStdString();
    EXPECT_EQ(readSetting(), kLanguageEnglish);

    // Without an identity (no table loaded) there is no key to read or write.
    SetProgramIdentity({});
    EXPECT_EQ(readSetting(), kLanguageEnglish);
    EXPECT_NE(saveSetting().front(), u'0');
}
