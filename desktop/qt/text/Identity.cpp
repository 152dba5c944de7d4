#include "Identity.h"

#include "ProgramText.h"
#include "core/text/Entries.h"

namespace tessaline {

namespace {

constexpr char kDisplayNameSuffix[] = " Vesk";
constexpr char kVersionSuffix[] = "9";
constexpr char kSettingsRoot[] = "Software";
constexpr QChar kKeySeparator = u'\\';

Identity &applicationIdentity() {
    static Identity identity;
    return identity;
}

}  // namespace

QString Identity::windowCaption() const {
    return displayName + u' ' + versionText;
}

Identity FormIdentity(const QString &productCode) {
    Identity identity;
    identity.productCode = productCode;
    identity.publisherName = GetText(entries::kPublisherName);
    identity.displayName = GetText(entries::kProductName) + QLatin1String(kDisplayNameSuffix);
    identity.versionText = VersionText();
    identity.settingsKeyPath =
        QLatin1String(kSettingsRoot) + kKeySeparator + identity.publisherName + kKeySeparator + productCode;
    return identity;
}

QString VersionText(int major, int minor) {
    return QString::number(major) + u'.' + QString::number(minor) + QLatin1String(kVersionSuffix);
}

QString VersionText() {
    return VersionText(TSN_VERSION_MAJOR, TSN_VERSION_MINOR);
}

const Identity &ApplicationIdentity() {
    return applicationIdentity();
}

void SetApplicationIdentity(const Identity &identity) {
    applicationIdentity() = identity;
}

}  // namespace tessaline
