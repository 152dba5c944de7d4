/*
 * Ties the text table and the settings store together. The table is loaded from the executable's
 * folder, and the language is kept as its code under kLanguageValueName of a settings key.
 */
#include "core/platform/ProgramTextSetup.h"

#include "core/platform/ProgramFolder.h"
#include "core/platform/Settings.h"

namespace tessaline {

ProgramTextLoad LoadProgramText(std::u16string_view fileName) {
    return LoadProgramTextFile(ProgramTextPath(ExecutableFolder(), fileName));
}

int ReadLanguageSetting(std::u16string_view keyPath, std::u16string_view folder) {
    return SavedLanguage(keyPath, folder).value_or(kLanguageEnglish);
}

std::optional<int> SavedLanguage(std::u16string_view keyPath, std::u16string_view folder) {
    std::u16string value;
    const std::u16string status = ReadSetting(keyPath, kLanguageValueName, value, folder);
    // Only a status starting with "0" counts as a read; any other leaves value unused and gives
    // nothing.
    if (status.empty() || status.front() != u'0') return std::nullopt;
    return LanguageOfCode(value);
}

std::u16string SaveLanguageSetting(std::u16string_view keyPath, std::u16string_view folder) {
    // A language the table has no column for is shown as the first.
    std::u16string value = LanguageCode(CurrentLanguage());
    // A language without a code is saved as kLanguageEnglish's.
    if (value.empty()) value = LanguageCode(kLanguageEnglish);
    return SaveSetting(keyPath, kLanguageValueName, value, folder);
}

}  // namespace tessaline
