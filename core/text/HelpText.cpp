#include "core/text/HelpText.h"

#include "core/text/ProgramText.h"

namespace tessaline {

std::u16string HelpScreenText() {
    // A language the table has no texts of shows no other language's help.
    const int language = CurrentLanguage();
    if (language < 0 || language >= LanguageCount()) return {};
    std::u16string text;
    for (int i = 0; i < kHelpParagraphCount; ++i) {
        text += GetProgramText(entries::kHelpParagraph1 + i);
        text += u"\r\n\r\n";
    }
    return text;
}

}  // namespace tessaline
