/*
 * Builds the program's identity strings from the loaded text table and keeps one program-wide copy
 * of them. FormProgramIdentity joins the publisher and product entries with fixed suffixes, the
 * version text and the settings root. SetProgramIdentity moves the result into a function-local
 * static, which CurrentProgramIdentity returns; until it is set, every string is empty.
 */
#include "core/text/Identity.h"

#include "core/text/Entries.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"

#include <string>
#include <utility>

namespace tessaline {

namespace {

constexpr std::u16string_view kDisplayNameSuffix = u" Vesk";
constexpr std::u16string_view kVersionSuffix = u"9";
constexpr std::u16string_view kSettingsRoot = u"Software";
constexpr char16_t kKeySeparator = u'\\';

// A function-local static is built on first use, so the identity exists whatever order other
// globals are initialised in.
ProgramIdentity &programIdentity() {
    static ProgramIdentity identity;
    return identity;
}

std::u16string decimal(int n) { return FromAscii(std::to_string(n)); }

}  // namespace

std::u16string ProgramIdentity::windowCaption() const {
    return displayName + u' ' + versionText;
}

ProgramIdentity FormProgramIdentity(std::u16string_view productCode) {
    ProgramIdentity identity;
    identity.productCode = productCode;
    identity.publisherName = GetProgramText(entries::kPublisherName);
    identity.displayName = GetProgramText(entries::kProductName);
    identity.displayName += kDisplayNameSuffix;
    identity.versionText = ProgramVersionText();
    identity.settingsKeyPath = kSettingsRoot;
    identity.settingsKeyPath += kKeySeparator;
    identity.settingsKeyPath += identity.publisherName;
    identity.settingsKeyPath += kKeySeparator;
    identity.settingsKeyPath += productCode;
    return identity;
}

std::u16string ProgramVersionText(int major, int minor) {
    // The minor number is not padded: version 8.5 gives "8.59", and 8.12 gives "8.129".
    std::u16string text = decimal(major);
    text += u'.';
    text += decimal(minor);
    text += kVersionSuffix;
    return text;
}

std::u16string ProgramVersionText() {
    return ProgramVersionText(TSN_VERSION_MAJOR, TSN_VERSION_MINOR);
}

const ProgramIdentity &CurrentProgramIdentity() {
    return programIdentity();
}

void SetProgramIdentity(ProgramIdentity identity) {
    programIdentity() = std::move(identity);
}

}  // namespace tessaline
