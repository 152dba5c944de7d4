#include "core/platform/ProgramTextSetup.h"

#include "core/platform/ProgramFolder.h"
#include "core/platform/Settings.h"

namespace tessaline {

ProgramTextLoad LoadProgramText(std::u16string_view fileName) {
    return LoadProgramTextFile(ProgramTextPath(ExecutableFolder(), fileName));
}

int ReadLanguageSetting(std::u16string_view keyPath, std::u16string_view folder) {
    std::u16string value;
    const std::u16string status = ReadSetting(keyPath, kLanguageValueName, value, folder);
    if (!status.empty() && status.front() == u'0' && value == kLanguageValueGerman) return kLanguageGerman;
    return kLanguageEnglish;
}

std::u16string SaveLanguageSetting(std::u16string_view keyPath, std::u16string_view folder) {
    const std::u16string_view value = GermanTexts() ? kLanguageValueGerman : kLanguageValueEnglish;
    return SaveSetting(keyPath, kLanguageValueName, value, folder);
}

}  // namespace tessaline
