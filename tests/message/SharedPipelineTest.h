// A test suite that shares one engine pipeline, as the application keeps one
// for its whole run: the storage is obtained before the suite's first test
// and released after its last.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "CoreStringComparisons.h"
#include "MessagePipeline.h"

namespace tessaline {

class SharedPipelineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pipeline = new MessagePipeline;
        ASSERT_EQ(s_pipeline->AllocateEngineStorage(), 1);
    }
    static void TearDownTestSuite() {
        s_pipeline->ReleaseEngineStorage();
        delete s_pipeline;
        s_pipeline = nullptr;
    }

    static MessagePipeline &pipeline() { return *s_pipeline; }

    // The message for text under key; a refused encryption fails the test.
    static QString encryptWith(const QString &text, const QString &key) {
        const EncryptOutcome outcome = pipeline().EncryptMessage(text, key);
        EXPECT_TRUE(outcome.succeeded) << outcome.notice.textEntry << " " << outcome.result;
        return QString::fromLatin1(outcome.messageText);
    }

private:
    static inline MessagePipeline *s_pipeline = nullptr;
};

}  // namespace tessaline
