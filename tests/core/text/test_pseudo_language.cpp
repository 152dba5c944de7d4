// A third language needs nothing but the table: the tests' pseudo-language,
// one more column that a script makes from the English texts, is offered,
// kept, shown and written in as English and German are.
#include "core/platform/ProgramTextSetup.h"
#include "core/text/Entries.h"
#include "core/text/HelpText.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"
#include "tests/core/platform/TemporaryFolder.h"
#include "tests/support/PseudoLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessaline;

namespace {

class PseudoLanguageTable : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadProgramText(kPseudoTableFile).loaded()) << "the pseudo-language's table beside the tests";
        SetCurrentLanguage(kLanguageEnglish);
    }
    void TearDown() override {
        SetCurrentLanguage(kLanguageEnglish);
        ASSERT_TRUE(LoadProgramText().loaded());
    }
};

TEST_F(PseudoLanguageTable, IsOfferedAndKeptAsTheOthersAre) {
    ASSERT_EQ(LanguageCount(), 3);
    const std::optional<int> pseudo = LanguageOfCode(kPseudoLanguageCode);
    ASSERT_EQ(pseudo, kLanguageReserved2);
    EXPECT_EQ(LanguageOfCode(u"qps", true), pseudo) << "as the command line and a locale write it";
    EXPECT_FALSE(LanguageOfCode(u"qps").has_value()) << "the settings keep it exactly";
    EXPECT_EQ(LanguageOfCode(u"DE"), kLanguageGerman);

    const std::vector<LanguageListItem> items = LanguageListItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].text, u"Pseudo");
    EXPECT_EQ(items[2].data, *pseudo);

    // The double click on the label goes back to the first language.
    SetCurrentLanguage(*pseudo);
    EXPECT_EQ(ToggleLanguage(), kLanguageEnglish);
    EXPECT_EQ(ToggleLanguage(), kLanguageGerman);

#ifndef _WIN32
    const TemporaryFolder folder;
    const std::u16string place = FromUtf8(folder.path().string());
    const std::u16string key = u"Software\\Tessaline Project\\TSNL";
    SetCurrentLanguage(*pseudo);
    EXPECT_EQ(SaveLanguageSetting(key, place).substr(0, 1), u"0");
    EXPECT_EQ(ReadLanguageSetting(key, place), *pseudo);
#endif
}

// Every entry the program uses is there, bracketed and a third longer where
// it has words; the help and the sizes too.
TEST_F(PseudoLanguageTable, EveryTextIsBracketedAndLonger) {
    const int pseudo = *LanguageOfCode(kPseudoLanguageCode);
    for (int number : entries::kAll) {
        // The language's code is kept, not shown.
        if (number == entries::kLanguageCode) continue;
        SetCurrentLanguage(kLanguageEnglish);
        const std::u16string english = GetProgramText(number);
        SetCurrentLanguage(pseudo);
        const std::u16string text = GetProgramText(number);
        ASSERT_FALSE(text.empty()) << number;
        EXPECT_FALSE(ShowsUnbracketedLetters(text)) << number << ": " << ToUtf8(text);
        const bool words = std::any_of(english.begin(), english.end(),
                                       [](char16_t c) { return c >= u'A' && c <= u'z' && IsLetterOrNumber(c); });
        if (words) {
            EXPECT_GE(text.size() * 3, english.size() * 4) << number << ": " << ToUtf8(text);
        }
    }
    SetCurrentLanguage(pseudo);
    EXPECT_FALSE(HelpScreenText().empty());
    EXPECT_FALSE(ShowsUnbracketedLetters(HelpScreenText()));
    const NumberFormat numbers = ProgramNumberFormat({});
    EXPECT_FALSE(ShowsUnbracketedLetters(FormatSizeText(2048, numbers))) << ToUtf8(FormatSizeText(2048, numbers));
}

// What the tests judge a window's texts by.
TEST(PseudoLanguageCheck, LettersOutsideBracketsAreNotTheTables) {
    const struct {
        std::u16string_view text;
        bool unbracketed;
    } cases[] = {
        {u"[Éñçŕýþţ ·····]", false},
        {u"(526 [ƀýţéš ··]) [ĥåš ƀééñ ····]", false},
        {u"© 2026", false},
        {u"[ţéššåļîñé-çļî [-ķ ƑÎĻÉ] ····]", false},
        {u"Message too large", true},
        {u"[Ţéxţƀöx ·] bytes", true},
        {u"Textfeld", true},
    };
    for (const auto &c : cases) EXPECT_EQ(ShowsUnbracketedLetters(c.text), c.unbracketed) << ToUtf8(c.text);
}

}  // namespace
