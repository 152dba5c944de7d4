#include "core/text/ProgramText.h"

#include "core/text/Entries.h"
#include "core/text/LoadFailureMessage.h"
#include "core/text/TextTable.h"

#include <filesystem>
#include <utility>

namespace tessaline {

namespace {

TextTable &programText() {
    static TextTable table;
    return table;
}

int g_currentLanguage = kLanguageEnglish;

std::function<void()> &languageChangeHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

ProgramTextLoad LoadProgramTextFile(std::u16string_view path) {
    ProgramTextLoad result;
    result.path = path;
    // A UTF-16 name becomes the system's own form of it: UTF-16 on Windows,
    // UTF-8 elsewhere.
    result.status = programText().load(std::filesystem::path(result.path));
    result.failureMessage = LoadFailureMessage(result.status, path, programText().errorLine());
    return result;
}

std::u16string ProgramTextPath(std::u16string_view directory, std::u16string_view fileName) {
    std::u16string path(directory);
    if (path.empty()) return std::u16string(fileName);
    if (path.back() != u'/' && path.back() != u'\\') {
        const bool backslashes = path.find(u'\\') != std::u16string::npos && path.find(u'/') == std::u16string::npos;
        path += backslashes ? u'\\' : u'/';
    }
    path += fileName;
    return path;
}

std::u16string GetProgramText(int number) {
    return programText().text(number, GermanTexts() ? kLanguageGerman : kLanguageEnglish);
}

NumberFormat ProgramNumberFormat(const NumberFormat &locale) {
    std::u16string language = GetProgramText(entries::kLanguageCode);
    for (char16_t &c : language)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    NumberFormat format;
    if (!language.empty() && locale.language == language) {
        format = locale;
    } else {
        format.language = language;
        if (std::u16string separator = GetProgramText(entries::kDigitGroupSeparator); !separator.empty())
            format.groupSeparator = std::move(separator);
    }
    // A table without the units (an older one) leaves the English ones.
    if (std::u16string unit = GetProgramText(entries::kBytesUnit); !unit.empty()) format.bytesUnit = std::move(unit);
    if (std::u16string unit = GetProgramText(entries::kKilobytesUnit); !unit.empty())
        format.kilobytesUnit = std::move(unit);
    return format;
}

bool GermanTexts() { return g_currentLanguage == kLanguageGerman; }

int CurrentLanguage() { return g_currentLanguage; }

void SetCurrentLanguage(int language) {
    if (language == g_currentLanguage) return;
    g_currentLanguage = language;
    if (const std::function<void()> &handler = languageChangeHandler()) handler();
}

void SetLanguageChangeHandler(std::function<void()> handler) { languageChangeHandler() = std::move(handler); }

int ToggleLanguage() {
    SetCurrentLanguage(g_currentLanguage == kLanguageEnglish ? kLanguageGerman : kLanguageEnglish);
    return g_currentLanguage;
}

std::vector<LanguageListItem> LanguageListItems() {
    return {{GetProgramText(entries::kEnglishName), kLanguageEnglish}, {GetProgramText(entries::kGermanName), kLanguageGerman}};
}

}  // namespace tessaline
