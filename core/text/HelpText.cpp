#include "core/text/HelpText.h"

#include "core/text/ProgramText.h"

namespace tessaline {

std::u16string HelpScreenText() {
    const int language = CurrentLanguage();
    if (language != kLanguageEnglish && language != kLanguageGerman) return {};
    std::u16string text;
    for (int i = 0; i < kHelpParagraphCount; ++i) {
        text += GetProgramText(entries::kHelpParagraph1 + i);
        text += u"\r\n\r\n";
    }
    return text;
}

}  // namespace tessaline
