// The program's identity (core/text/Identity.h) as the toolkit's strings,
// for the windows that show it.
#pragma once

#include "core/text/Identity.h"

#include <QString>

namespace tessaline {

struct Identity {
    QString productCode;
    QString publisherName;
    QString displayName;
    QString versionText;
    QString settingsKeyPath;

    QString windowCaption() const;
};

// FormProgramIdentity, converted.
Identity FormIdentity(const QString &productCode = QString::fromUtf16(kProductCode.data(), kProductCode.size()));

QString VersionText(int major, int minor);
QString VersionText();

// The core's identity (CurrentProgramIdentity) converted; setting it sets the
// core's, which the language setting is kept under.
const Identity &ApplicationIdentity();
void SetApplicationIdentity(const Identity &identity);

}  // namespace tessaline
