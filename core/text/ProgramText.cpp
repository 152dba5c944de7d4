/*
 * Keeps one program-wide text table and the current language index, and answers text,
 * language-code and number-format questions from them. LoadProgramTextFile fills the table.
 * Lookups go through textLanguage, so an index the table has no column for reads column 0.
 * SetCurrentLanguage alone changes the index and calls the handler set with
 * SetLanguageChangeHandler. ToggleLanguage changes it through SetCurrentLanguage.
 */
#include "core/text/ProgramText.h"

#include "core/text/Entries.h"
#include "core/text/LoadFailureMessage.h"
#include "core/text/TextTable.h"
#include "core/text/Unicode.h"

#include <filesystem>
#include <iterator>
#include <utility>

namespace tessaline {

namespace {

TextTable &programText() {
    static TextTable table;
    return table;
}

int g_currentLanguage = kLanguageEnglish;

// A table that does not name its languages (one from before they were
// named) holds English and German, in this order.
constexpr std::u16string_view kUnnamedLanguageCodes[] = {u"EN", u"DE"};

// The column texts are taken from: the current language's, or the first.
int textLanguage() {
    // kLanguageNotChosen, or any index while no table is loaded (count 0), reads column 0.
    return g_currentLanguage >= 0 && g_currentLanguage < programText().languageCount() ? g_currentLanguage
                                                                                       : kLanguageEnglish;
}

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
    // This runs on success too, where the message is empty. errorLine is 0 unless the failure was
    // at a line.
    result.failureMessage = LoadFailureMessage(result.status, path, programText().errorLine());
    return result;
}

std::u16string ProgramTextPath(std::u16string_view directory, std::u16string_view fileName) {
    std::u16string path(directory);
    if (path.empty()) return std::u16string(fileName);
    if (path.back() != u'/' && path.back() != u'\\') {
        // A backslash is used only when the folder has backslashes and no slash: "C:\Apps" gives
        // "C:\Apps\tsn_e.dat", while "C:/Apps" or a mixed "C:\a/b" gets '/'.
        const bool backslashes = path.find(u'\\') != std::u16string::npos && path.find(u'/') == std::u16string::npos;
        path += backslashes ? u'\\' : u'/';
    }
    path += fileName;
    return path;
}

std::u16string GetProgramText(int number) {
    return programText().text(number, textLanguage());
}

NumberFormat ProgramNumberFormat(const NumberFormat &locale) {
    std::u16string language = LanguageCode(textLanguage());
    for (char16_t &c : language) c = AsciiLower(c);
    NumberFormat format;
    // The code is lower-cased because the table keeps "DE" while a locale names "de". With no
    // table loaded the code is empty and no locale matches.
    if (!language.empty() && locale.language == language) {
        format = locale;
    } else {
        // Otherwise the English defaults stay, grouping 3, 3, 1 included, and only the separator
        // is taken from the table.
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

int CurrentLanguage() { return g_currentLanguage; }

void SetCurrentLanguage(int language) {
    // Setting the same index again does not call the handler, so a front-end's handler runs only
    // on a real change.
    if (language == g_currentLanguage) return;
    g_currentLanguage = language;
    if (const std::function<void()> &handler = languageChangeHandler()) handler();
}

void SetLanguageChangeHandler(std::function<void()> handler) { languageChangeHandler() = std::move(handler); }

int LanguageCount() { return programText().languageCount(); }

std::u16string LanguageCode(int language) {
    if (language < 0 || language >= LanguageCount()) return {};
    std::u16string code = programText().text(entries::kLanguageCode, language);
    // The fallback covers columns 0 and 1 only. An unnamed third column has no code, and
    // LanguageOfCode cannot find it.
    if (code.empty() && language < static_cast<int>(std::size(kUnnamedLanguageCodes)))
        code = kUnnamedLanguageCodes[language];
    return code;
}

std::optional<int> LanguageOfCode(std::u16string_view code, bool anyCase) {
    for (int language = 0; language < LanguageCount(); ++language) {
        const std::u16string own = LanguageCode(language);
        // An empty code never matches, even a column whose code is empty, and the first column in
        // order wins.
        if (!code.empty() && (anyCase ? EqualsIgnoringAsciiCase(own, code) : own == code)) return language;
    }
    return std::nullopt;
}

int ToggleLanguage() {
    // From 0 this goes to 1, or stays 0 with a single column. From any other index,
    // kLanguageNotChosen included, it goes to 0.
    const int second = LanguageCount() > 1 ? kLanguageEnglish + 1 : kLanguageEnglish;
    SetCurrentLanguage(g_currentLanguage == kLanguageEnglish ? second : kLanguageEnglish);
    return g_currentLanguage;
}

std::vector<LanguageListItem> LanguageListItems() {
    std::vector<LanguageListItem> items;
    for (int language = 0; language < LanguageCount(); ++language)
        items.push_back({GetProgramText(entries::kLanguageNames + language), language});
    return items;
}

}  // namespace tessaline
