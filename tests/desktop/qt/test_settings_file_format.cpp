// The settings file the core writes is the one QSettings wrote before it and
// reads still: each reads what the other wrote, and the same writes give the
// same bytes, so that a person's saved language survives the change.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringView>
#include <QTemporaryDir>

#include "core/platform/Settings.h"

using namespace tessaline;

namespace {

// The key path the core is given; with the temporary folder as its settings folder, it must land
// in "Tessaline Project/TSNL.conf" under that folder, which is the file QSettings is pointed at
// below.
const QString kKeyPath = QStringLiteral("Software\\Tessaline Project\\TSNL");

// Borrows the QString's UTF-16 units without copying, so the view is only good while the string
// lives; a temporary such as kKeyPath plus a suffix lives until the end of the call's full
// expression.
std::u16string_view view(const QString &s) { return std::u16string_view(QStringView(s).utf16(), s.size()); }
QString fromCore(const std::u16string &s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// The one file both sides must meet in, whichever of them wrote it.
QString settingsFile(const QTemporaryDir &dir) { return dir.filePath(QStringLiteral("Tessaline Project/TSNL.conf")); }

// A file that can't be opened gives a marker instead of empty bytes, so it never compares equal to
// a file that is merely empty.
QByteArray contentsOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Values that stress the file's quoting and escaping: leading and trailing spaces, an empty
// string, a comma, the INI punctuation = ; [ ] #, non-ASCII letters, a line break, a backslash, a
// leading @ (which QSettings reserves for typed values), quotes, a control character and a
// surrogate pair.
const QString kValues[] = {QStringLiteral("DE"),          QStringLiteral("DE "),         QStringLiteral(" lead"),
                           QString(),                     QStringLiteral("a, b"),        QStringLiteral("x=y;[z] #c"),
                           QStringLiteral("Schlüssel €"), QStringLiteral("two\nlines"), QStringLiteral("back\\slash"),
                           QStringLiteral("@at"),         QStringLiteral("say \"hi\""),  QStringLiteral("\x01" "a\t"),
                           QString::fromUtf8("\xF0\x9F\x98\x80 emoji")};

}  // namespace

// Each value goes into a fresh folder; the subkey ending in "\Window" must come out as the
// QSettings group "Window", in the same file.
TEST(SettingsFileFormat, QSettingsReadsWhatTheCoreWrites) {
    for (const QString &value : kValues) {
        SCOPED_TRACE(value.toStdString());
        const QTemporaryDir dir;
        // A status starting with '0' is success; the message text after it differs between a new
        // key and an existing one.
        ASSERT_EQ(SaveSetting(view(kKeyPath), u"Language", view(value), view(dir.path())).front(), u'0');
        ASSERT_EQ(SaveSetting(view(kKeyPath + QStringLiteral("\\Window")), u"Left", u"0", view(dir.path())).front(), u'0');
        QSettings settings(settingsFile(dir), QSettings::IniFormat);
        EXPECT_EQ(settings.status(), QSettings::NoError);
        EXPECT_EQ(settings.value(QStringLiteral("Language")).toString(), value);
        EXPECT_EQ(settings.value(QStringLiteral("Window/Left")).toString(), QStringLiteral("0"));
    }
}

TEST(SettingsFileFormat, TheCoreReadsWhatQSettingsWrote) {
    for (const QString &value : kValues) {
        SCOPED_TRACE(value.toStdString());
        const QTemporaryDir dir;
        {
            // Scoped to the block so that QSettings' destructor writes the file before the core
            // opens it.
            QSettings settings(settingsFile(dir), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Language"), value);
            settings.setValue(QStringLiteral("Window/Left"), QStringLiteral("0"));
        }
        // Preset so that a read which reports success but leaves the string alone fails the
        // comparison; the second read reuses it and must overwrite the value.
        std::u16string read = u"unchanged";
        EXPECT_EQ(ReadSetting(view(kKeyPath), u"Language", read, view(dir.path())), u"0 OK");
        EXPECT_EQ(fromCore(read), value);
        EXPECT_EQ(ReadSetting(view(kKeyPath + QStringLiteral("\\Window")), u"Left", read, view(dir.path())), u"0 OK");
        EXPECT_EQ(read, u"0");
    }
}

// Top-level and grouped keys, a group named General, which QSettings keeps apart from its section
// for top-level keys, a value replaced in place (Language DE then EN), a non-ASCII name, and a
// name that sorts before the earlier ones.
TEST(SettingsFileFormat, SameWritesGiveTheSameBytes) {
    const struct {
        QString group;
        QString name;
        QString value;
    } writes[] = {
        {QString(), QStringLiteral("Language"), QStringLiteral("DE")},
        {QStringLiteral("Window"), QStringLiteral("Left"), QStringLiteral("0")},
        {QStringLiteral("General"), QStringLiteral("Odd name"), QStringLiteral(" spaced, \"quoted\"\n")},
        {QString(), QStringLiteral("Language"), QStringLiteral("EN")},
        {QString(), QStringLiteral("Zählung"), QStringLiteral("\x01" "1")},
        {QStringLiteral("Aaa"), QStringLiteral("B"), QStringLiteral("2")},
        {QString(), QStringLiteral("Alpha"), QStringLiteral("first by name")},
    };
    // QSettings keeps what it parsed for the rest of the process, and orders
    // what it added there by name; each write goes to a copy of its own, as
    // when the application starts afresh for each change of language.
    const QTemporaryDir byCore;
    // The bytes QSettings has produced so far. Each round seeds a fresh folder with them, so
    // QSettings parses them as a newly started program would and then adds a single write.
    QByteArray qtBytes;
    for (const auto &w : writes) {
        const QTemporaryDir byQt;
        const QString qtFile = settingsFile(byQt);
        {
            // The publisher folder doesn't exist yet in a new temporary folder; the first round
            // writes an empty file into it.
            QDir().mkpath(QFileInfo(qtFile).path());
            QFile file(qtFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(qtBytes);
        }
        {
            QSettings settings(qtFile, QSettings::IniFormat);
            settings.setValue(w.group.isEmpty() ? w.name : w.group + u'/' + w.name, w.value);
        }
        qtBytes = contentsOf(qtFile);
        // A group becomes a subkey of the program's key, joined with a backslash.
        const QString keyPath = w.group.isEmpty() ? kKeyPath : kKeyPath + u'\\' + w.group;
        // The core's writes all pile up in one folder, unlike QSettings' fresh copy per round.
        ASSERT_EQ(SaveSetting(view(keyPath), view(w.name), view(w.value), view(byCore.path())).front(), u'0');
        // After every write the two files must match byte for byte, not just parse alike.
        EXPECT_EQ(contentsOf(settingsFile(byCore)), qtBytes) << w.name.toStdString();
    }
}
