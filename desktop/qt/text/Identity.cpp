/*
 * Converts the core's program identity to and from the Qt Identity struct, field by field, with
 * the fields in the same order both ways.
 */
#include "desktop/qt/text/Identity.h"

#include "desktop/qt/text/CoreStrings.h"

namespace tessaline {

namespace {

Identity fromCore(const ProgramIdentity &core) {
    return {ToQString(core.productCode), ToQString(core.publisherName), ToQString(core.displayName),
            ToQString(core.versionText), ToQString(core.settingsKeyPath)};
}

}  // namespace

QString Identity::windowCaption() const {
    // Joins the display name and version with one space: displayName "Name" and versionText "1.2"
    // give "Name 1.2".
    return displayName + u' ' + versionText;
}

Identity FormIdentity(const QString &productCode) {
    return fromCore(FormProgramIdentity(CoreView(productCode)));
}

QString VersionText(int major, int minor) { return ToQString(ProgramVersionText(major, minor)); }

QString VersionText() { return ToQString(ProgramVersionText()); }

const Identity &ApplicationIdentity() {
    // Read afresh, so that an identity the core was given directly shows too.
    static Identity identity;
    // Overwritten on every call, so a reference kept from an earlier call also sees the latest
    // identity. Being static keeps the returned reference valid.
    identity = fromCore(CurrentProgramIdentity());
    return identity;
}

void SetApplicationIdentity(const Identity &identity) {
    SetProgramIdentity({std::u16string(CoreView(identity.productCode)), std::u16string(CoreView(identity.publisherName)),
                        std::u16string(CoreView(identity.displayName)), std::u16string(CoreView(identity.versionText)),
                        std::u16string(CoreView(identity.settingsKeyPath))});
}

}  // namespace tessaline
