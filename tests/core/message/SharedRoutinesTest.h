// A test suite that shares one set of message routines over the engine library
// built beside the tests, as the program keeps one for its whole run: the
// storage is obtained before the suite's first test and released after its
// last.
#pragma once

#include <gtest/gtest.h>

#include "core/message/MessageRoutines.h"

#include <string>
#include <string_view>

namespace tessaline {

class SharedRoutinesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_routines = new MessageRoutines;
        ASSERT_EQ(s_routines->AllocateEngineStorage(), TSN_STORAGE_READY);
    }
    static void TearDownTestSuite() {
        s_routines->ReleaseEngineStorage();
        delete s_routines;
        s_routines = nullptr;
    }

    static MessageRoutines &routines() { return *s_routines; }

    // The message for text under key; a refused encryption fails the test.
    static std::string encryptWith(std::u16string_view text, std::u16string_view key) {
        const EncryptOutcome outcome = routines().EncryptMessage(text, key);
        EXPECT_TRUE(outcome.succeeded) << outcome.notice.textEntry << " " << outcome.result;
        return outcome.messageText;
    }

private:
    static inline MessageRoutines *s_routines = nullptr;
};

// A message as clipboard text: its symbols and line ends are ASCII.
inline std::u16string AsText(std::string_view bytes) { return std::u16string(bytes.begin(), bytes.end()); }

}  // namespace tessaline
