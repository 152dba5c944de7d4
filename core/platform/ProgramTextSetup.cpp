#include "core/platform/ProgramTextSetup.h"

#include "core/platform/ProgramFolder.h"
#include "core/platform/Settings.h"

namespace tessaline {

ProgramTextLoad LoadProgramText(std::u16string_view fileName) {
    return LoadProgramTextFile(ProgramTextPath(ExecutableFolder(), fileName));
}

int ReadLanguageSetting(std::u16string_view keyPath, std::u16string_view folder) {
    return SavedLanguage(keyPath, folder) == kLanguageGerman ? kLanguageGerman : kLanguageEnglish;
}

std::optional<int> SavedLanguage(std::u16string_view keyPath, std::u16string_view folder) {
    std::u16string value;
    const std::u16string status = ReadSetting(keyPath, kLanguageValueName, value, folder);
    if (status.empty() || status.front() != u'0') return std::nullopt;
    if (value == kLanguageValueGerman) return kLanguageGerman;
    if (value == kLanguageValueEnglish) return kLanguageEnglish;
    return std::nullopt;
}

std::u16string SaveLanguageSetting(std::u16string_view keyPath, std::u16string_view folder) {
    const std::u16string_view value = GermanTexts() ? kLanguageValueGerman : kLanguageValueEnglish;
    return SaveSetting(keyPath, kLanguageValueName, value, folder);
}

}  // namespace tessaline
