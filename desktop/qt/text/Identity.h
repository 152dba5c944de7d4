// The application's identity strings: product code, publisher, display name,
// version and the settings key path. They are formed once at start-up, after
// the text table is loaded, and do not follow later language changes, so the
// settings are always found under the same key.
#pragma once

#include <QString>

namespace tessaline {

inline constexpr char kProductCode[] = "TSNL";

struct Identity {
    QString productCode;
    QString publisherName;    // entry 310
    QString displayName;      // entry 94 followed by " Vesk"
    QString versionText;      // VersionText()
    QString settingsKeyPath;  // "Software\<publisher name>\<product code>"

    // The main window's caption: display name, one space, version text.
    QString windowCaption() const;
};

// The identity for productCode, with the texts of the loaded table.
Identity FormIdentity(const QString &productCode = QString::fromLatin1(kProductCode));

// Major number, ".", minor number, then "9": version 8.0 gives "8.09".
QString VersionText(int major, int minor);

// VersionText of the project's own version.
QString VersionText();

// The identity the application formed at start-up; all strings empty before.
const Identity &ApplicationIdentity();
void SetApplicationIdentity(const Identity &identity);

}  // namespace tessaline
