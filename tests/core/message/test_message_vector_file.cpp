// The reader of the known-answer messages refuses what it does not know, so
// that a typo in a vector fails instead of going unread.
#include "tests/core/message/MessageVectorFile.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::vectors;

namespace {

// Each case fixes the exact error text, including the line number when a single line is at fault.
// A reworded message, or a check that stops firing, fails here.
TEST(MessageVectorFile, RefusesWhatItDoesNotKnow) {
    const struct {
        const char *contents;
        const char *error;
    } bad[] = {
        {"key: k\ntext: t\nmessage: m\nmesage: typo\n", "line 4: unknown name mesage"},
        {"key: k\nkey: twice\n", "line 2: key given twice"},
        {" continuation first\n", "line 1: continuation without a value before it"},
        {"key: k\r\n", "line 1: CR in a line end"},
        {"no colon here\n", "line 1: expected \"name: value\""},
        {"key: k\ntext: t\n", "missing message"},
        {"key: k\ntext: \\q\nmessage: m\n", "bad escape in text"},
        {"key: k\ntext: t\nmessage: m\nunmappable: 0\n", "unmappable must be a count above 0"},
        {"key: k\ntext: t\nmessage: m\ndecrypted: ?\n", "give decrypted exactly when characters are unmappable"},
    };
    for (const auto &c : bad) {
        std::string error;
        EXPECT_FALSE(ParseVector(c.contents, error).has_value()) << c.contents;
        EXPECT_EQ(error, c.error) << c.contents;
    }
    std::string error;
    // A line starting with # is skipped, and so is the empty line. The " c" line continues key
    // with its leading space dropped, so key is "a bc". \x20 is a space. decrypted is not given,
    // so it takes the text's value.
    const std::optional<MessageVector> good = ParseVector("# comment\nkey: a b\n c\n\ntext: x\\x20\nmessage: m\n", error);
    ASSERT_TRUE(good.has_value()) << error;
    EXPECT_EQ(good->key, u"a bc");
    EXPECT_EQ(good->text, u"x ");
    EXPECT_EQ(good->decrypted, u"x ");
}

TEST(MessageVectorFile, EscapesAreExact) {
    // \x needs exactly two lowercase hex digits: 7f is read, AB is refused. One digit, an unknown
    // \q and a backslash at the end are refused too.
    EXPECT_EQ(Unescape("a\\\\b\\r\\n\\t\\x7f"), std::optional<std::string>("a\\b\r\n\t\x7f"));
    for (const char *bad : {"\\q", "\\xAB", "\\x4", "ends in \\"}) EXPECT_FALSE(Unescape(bad).has_value()) << bad;
}

}  // namespace
