// The text table shipped beside the executables, loaded as the program's
// texts in English; a test that switches the language leaves it English.
#pragma once

#include "core/platform/ProgramTextSetup.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"

#include <string>

#include <gtest/gtest.h>

namespace tessaline {

class ShippedTable : public ::testing::Test {
protected:
    void SetUp() override {
        const ProgramTextLoad load = LoadProgramText();
        ASSERT_TRUE(load.loaded()) << ToUtf8(load.failureMessage);
        SetCurrentLanguage(kLanguageEnglish);
    }
    void TearDown() override { SetCurrentLanguage(kLanguageEnglish); }

    static std::u16string textIn(int language, int number) {
        SetCurrentLanguage(language);
        return GetProgramText(number);
    }
};

}  // namespace tessaline
