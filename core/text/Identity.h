// The program's identity strings: product code, publisher, display name,
// version and the settings key path. They are formed once at start-up, after
// the text table is loaded, and do not follow later language changes, so the
// settings are always found under the same key.
#pragma once

#include <string>
#include <string_view>

namespace tessaline {

inline constexpr std::u16string_view kProductCode = u"TSNL";

struct ProgramIdentity {
    std::u16string productCode;
    std::u16string publisherName;    // entry kPublisherName
    std::u16string displayName;      // entry kProductName followed by " Vesk"
    std::u16string versionText;      // ProgramVersionText()
    std::u16string settingsKeyPath;  // "Software\<publisher name>\<product code>"

    // The main window's caption: display name, one space, version text.
    std::u16string windowCaption() const;
};

// The identity for productCode, with the texts of the loaded table.
ProgramIdentity FormProgramIdentity(std::u16string_view productCode = kProductCode);

// Major number, ".", minor number, then "9": version 8.0 gives "8.09".
std::u16string ProgramVersionText(int major, int minor);

// ProgramVersionText of the project's own version.
std::u16string ProgramVersionText();

// The identity that start-up formed; all strings empty before. Program-wide
// state of the user-interface thread, like the current language.
const ProgramIdentity &CurrentProgramIdentity();
void SetProgramIdentity(ProgramIdentity identity);

}  // namespace tessaline
