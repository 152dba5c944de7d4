/*
 * Checks the shipped two-language text table: every entry the program fetches is present in both
 * languages and no other, fixed wordings and names hold, and the program identity, version text
 * and help screen are formed from it. Raw entries are read per language through textIn, while
 * GetProgramText, GetPlainProgramText and HelpScreenText answer for the current language, so tests
 * that depend on it call SetCurrentLanguage first. The current language and the program identity
 * are shared state that these tests change.
 */
#include "core/text/Caption.h"
#include "core/text/Entries.h"
#include "core/text/HelpText.h"
#include "core/text/Identity.h"
#include "core/text/TextTable.h"
#include "tests/core/text/ShippedTable.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

using namespace tessaline;

namespace {

// Empty text counts as having no outer space, so an empty entry is reported only by the separate
// emptiness check.
bool hasOuterSpace(std::u16string_view text) {
    return !text.empty() && (IsSpace(text.front()) || IsSpace(text.back()));
}

TEST_F(ShippedTable, HoldsEveryEntryTheProgramUsesInBothLanguages) {
    // Every entry a window, notice or command fetches is named in the one
    // table of names, and the table holds no other.
    std::set<int> used(std::begin(entries::kAll), std::end(entries::kAll));
    // The language-name numbers added next and the loop over English and German both rely on
    // exactly two languages.
    ASSERT_EQ(LanguageCount(), 2);
    for (int language = 0; language < LanguageCount(); ++language) used.insert(entries::kLanguageNames + language);
    for (int language : {kLanguageEnglish, kLanguageGerman}) {
        for (int number = 1; number <= kMaxTextNumber; ++number) {
            const std::u16string text = textIn(language, number);
            // Numbers absent from the set must have no text in either language, so a stray entry
            // in the table fails here.
            if (!used.contains(number)) {
                EXPECT_TRUE(text.empty()) << "entry " << number << " is not used";
                continue;
            }
            EXPECT_FALSE(text.empty()) << "entry " << number << " language " << language;
            // size() counts UTF-16 units, the same unit the buffer limit is measured in.
            EXPECT_LE(text.size(), static_cast<std::size_t>(kTextBufferLength)) << number;
            EXPECT_FALSE(hasOuterSpace(text)) << "entry " << number << " has outer spaces";
            // Every '2' in the text is counted, not only one inside a placeholder, so a text with
            // a second 2 anywhere fails.
            if (number == entries::kTextboxCharacters || number == entries::kClipboardBytes) {
                EXPECT_EQ(std::count(text.begin(), text.end(), u'2'), 1) << "entry " << number << " needs one placeholder 2";
            }
        }
    }
}

TEST_F(ShippedTable, ControlsKeepTheirEstablishedEnglishWording) {
    const struct {
        int number;
        std::u16string_view english;
    } cases[] = {
        {1, u"Encrypt message to be sent"},
        {2, u"Decrypt message on clipboard"},
        {6, u"Clear"},
        {7, u"Copy from clipboard"},
        {8, u"Load file into textbox"},
        {9, u"Save textbox to file"},
        {10, u"Enlarge textbox"},
        {24, u"Encrypt message and copy to clipboard"},
        {25, u"Copy message from clipboard and decrypt"},
        {28, u"Help"},
        {36, u"Quit"},
        {37, u"Conceal characters typed"},
        {94, u"Tessaline"},
        {101, u"Close"},
        {110, u"Key"},
        {187, u"Language:"},
        {200, u"English"},
        {201, u"Deutsch"},
        {379, u"Hide"},
        {380, u"Show"},
        {382, u"No key specified"},
    };
    // These fetch in the current language; textIn returns the stored text with its ampersand, as
    // the German key entry "&Schlüssel" shows.
    for (const auto &c : cases) EXPECT_EQ(GetPlainProgramText(c.number), c.english) << c.number;
    EXPECT_EQ(GetPlainProgramText(entries::kClear), GetPlainProgramText(entries::kClearTextbox));
    EXPECT_EQ(textIn(kLanguageGerman, entries::kKey), u"&Schlüssel");
    SetCurrentLanguage(kLanguageEnglish);
    // A message shows its ampersand as it is, also where a caption's is removed.
    EXPECT_TRUE(GetProgramText(161).starts_with(u"The characters & < >"));
    EXPECT_EQ(GetPlainProgramText(161), GetProgramText(161));
    // Two entries joined with " (" and "):" must form the whole key prompt.
    EXPECT_EQ(GetProgramText(378) + u" (" + GetProgramText(124) + u"):",
              u"Enter the encryption key (16-64 characters, spaces ignored, case not significant):");
}

TEST_F(ShippedTable, NamesAreTheSameInBothLanguages) {
    for (int number : {entries::kProductName, entries::kLanguageNames, entries::kLanguageNames + 1,
                       entries::kPublisherName})
        EXPECT_EQ(textIn(kLanguageEnglish, number), textIn(kLanguageGerman, number)) << number;
    // The publisher's name becomes a folder or registry key of the settings.
    EXPECT_EQ(GetProgramText(entries::kPublisherName).find_first_of(u"/\\"), std::u16string::npos);
}

TEST_F(ShippedTable, IdentityIsFormedOnceAndKeptWhateverTheLanguage) {
    // The text is major, '.', minor, then a trailing '9': (8, 0) gives "8.0" plus "9", and (10,
    // 12) gives "10.12" plus "9".
    EXPECT_EQ(ProgramVersionText(8, 0), u"8.09");
    EXPECT_EQ(ProgramVersionText(10, 12), u"10.129");
    const std::u16string version = ProgramVersionText();
    EXPECT_EQ(version, FromAscii(std::to_string(TSN_VERSION_MAJOR) + '.' + std::to_string(TSN_VERSION_MINOR) + '9'));

    // The same fields come out whether no language is chosen or German is current, so the identity
    // does not depend on the language.
    for (int language : {kLanguageNotChosen, kLanguageGerman}) {
        SetCurrentLanguage(language);
        const ProgramIdentity identity = FormProgramIdentity();
        EXPECT_EQ(identity.productCode, u"TSNL");
        EXPECT_EQ(identity.publisherName, u"Tessaline Project");
        EXPECT_EQ(identity.displayName, u"Tessaline Vesk");
        EXPECT_EQ(identity.versionText, version);
        EXPECT_EQ(identity.settingsKeyPath, u"Software\\Tessaline Project\\TSNL");
        EXPECT_EQ(identity.windowCaption(), u"Tessaline Vesk " + version);
    }
    EXPECT_EQ(FormProgramIdentity(u"ABCD").settingsKeyPath, u"Software\\Tessaline Project\\ABCD");

    SetProgramIdentity(FormProgramIdentity());
    EXPECT_EQ(CurrentProgramIdentity().productCode, u"TSNL");
    // The identity set above is shared state read by CurrentProgramIdentity, so it is cleared
    // again with an empty one.
    SetProgramIdentity({});
}

TEST_F(ShippedTable, HelpScreenHoldsTheParagraphsOfTheCurrentLanguage) {
    // Counts each "\r\n\r\n" and resumes four units past it, so "\r\n\r\n\r\n" counts once;
    // because the text ends with a separator, the count equals the number of paragraphs.
    const auto paragraphs = [](const std::u16string &text) {
        std::size_t count = 0;
        for (std::size_t at = text.find(u"\r\n\r\n"); at != std::u16string::npos; at = text.find(u"\r\n\r\n", at + 4))
            ++count;
        return count;
    };
    const std::u16string english = HelpScreenText();
    EXPECT_TRUE(english.starts_with(u"This window may be resized or minimized.\r\n\r\nThis software is for"));
    EXPECT_TRUE(english.ends_with(u"\r\n\r\n"));
    EXPECT_EQ(paragraphs(english), static_cast<std::size_t>(kHelpParagraphCount));

    SetCurrentLanguage(kLanguageGerman);
    const std::u16string german = HelpScreenText();
    EXPECT_TRUE(german.starts_with(GetProgramText(entries::kHelpParagraph1) + u"\r\n\r\n"));
    EXPECT_EQ(paragraphs(german), static_cast<std::size_t>(kHelpParagraphCount));
    EXPECT_NE(german, english);

    // A language without texts of its own shows no other language's help.
    for (int language : {kLanguageNotChosen, kLanguageReserved2}) {
        SetCurrentLanguage(language);
        EXPECT_TRUE(HelpScreenText().empty()) << language;
    }
}

}  // namespace
