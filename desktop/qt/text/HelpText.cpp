#include "HelpText.h"

#include "ProgramText.h"

namespace tessaline {

QString HelpText() {
    const int language = CurrentLanguage();
    if (language != kLanguageEnglish && language != kLanguageGerman) return {};
    QString text;
    for (int i = 0; i < kHelpParagraphCount; ++i) {
        text += GetText(entries::kHelpParagraph1 + i);
        text += QStringLiteral("\r\n\r\n");
    }
    return text;
}

}  // namespace tessaline
