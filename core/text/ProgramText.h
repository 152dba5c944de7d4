// The program's numbered texts and its language.
//
// Every caption, label, button text and message that depends on the user's
// language is fetched by number with GetText, in the current language, from
// the one text table that start-up has loaded at start-up. All of this
// is program-wide state for the user-interface thread. A front-end learns of
// a change of language through the handler it has set, and applies its
// captions there.
#pragma once

#include "core/text/SizeText.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// A language is an index of the loaded table's columns, from 0: the table
// says how many there are, what each is called and which code the settings
// keep for it (LanguageListItems, LanguageCode), so that another language is
// another column of the table and nothing else. The first is the one the
// program starts in and falls back to: English in the shipped table, which
// holds German second.
inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageGerman = 1;
// The other indexes a table may use (kMaxTableLanguages in all).
inline constexpr int kLanguageReserved2 = 2;
inline constexpr int kLanguageReserved3 = 3;
inline constexpr int kLanguageReserved4 = 4;
inline constexpr int kLanguageReserved5 = 5;

// A language index that names no language; GetText treats it like a language
// the table has no column for. The current language is the first from the
// start, until start-up sets the saved one.
inline constexpr int kLanguageNotChosen = -1;

// The name of the text table file beside the executables.
inline constexpr std::u16string_view kProgramTextFile = u"tsn_e.dat";

// The settings value that remembers the language, as its code.
inline constexpr std::u16string_view kLanguageValueName = u"Language";

// Outcome of loading the text table.
struct ProgramTextLoad {
    int status = 0;               // a TextTable status: 1 or more is success
    std::u16string path;          // the file that was read
    std::u16string failureMessage; // empty on success; else the text to show before the program ends

    bool loaded() const { return status >= 1; }
};

// Loads the table at path, written as the person knows it: the failure
// message names it so. On failure the previously loaded table, if any, stays
// in force; the caller shows failureMessage with the critical icon and an
// empty title, and ends the program. (LoadProgramText, ProgramTextSetup.h,
// finds the table beside the executable.)
ProgramTextLoad LoadProgramTextFile(std::u16string_view path);

// directory and fileName joined with one separator, also when directory
// already ends in one (a root folder); the separator is the one the folder is
// written with, "\" for a folder written with backslashes only.
std::u16string ProgramTextPath(std::u16string_view directory, std::u16string_view fileName);

// Entry number in the current language; in the first language while the
// current one has no column (for example before start-up has chosen it). Empty
// when the table has no such entry: a missing text is not an error. (A
// front-end fetches it as its own string type under the name GetText.)
std::u16string GetProgramText(int number);

// How the current language writes numbers and sizes, from how the person's
// locale writes them: the locale's digits when the locale is of the current
// language (a Swiss or Indian grouping stays), the language's own otherwise,
// so that a German window writes "2.048" in any locale; the units are always
// the language's.
NumberFormat ProgramNumberFormat(const NumberFormat &locale);

int CurrentLanguage();
// Makes language the current language; when that is a change, calls the
// language-change handler.
void SetCurrentLanguage(int language);

// Called after every change of the current language; none by default.
void SetLanguageChangeHandler(std::function<void()> handler);

// How many languages the loaded table holds.
int LanguageCount();

// The code of a language of the table ("EN", "DE"): what the settings keep
// for it, and lower-cased its ISO 639 code, which the command line takes and
// a locale names; empty for an index the table has no column for.
std::u16string LanguageCode(int language);

// The language whose code is code, if the table has one: exactly so (as the
// settings keep it), or in any case of its ASCII letters (as a person or a
// locale writes it: "de").
std::optional<int> LanguageOfCode(std::u16string_view code, bool anyCase = false);

// The double click on the language label: the first language becomes the
// second and any other the first; the result becomes the current language,
// as SetCurrentLanguage makes it, and is returned. Nothing is saved.
int ToggleLanguage();

// The items of the language list, one per language of the table, in its
// order: the language's name (entry kLanguageNames plus its index) with the
// index as data.
struct LanguageListItem {
    std::u16string text;
    int data;
};
std::vector<LanguageListItem> LanguageListItems();

}  // namespace tessaline
