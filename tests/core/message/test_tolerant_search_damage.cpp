// Decryption of real messages that real programs damaged: markup converters,
// HTML shown as source, tools that number or stamp lines, mail bodies copied
// without their header, word processors' line separators, and text laid out
// anew. The fixtures in damage/ were made by make-fixtures there, each with
// the program it names; every family holds messages that must come back
// exactly, and two that must not come back at all: a message for another key
// and the message with one symbol of its digest changed, damaged alike.
#include "tests/core/message/SharedRoutinesTest.h"

#include "core/message/MessageRoutines.h"
#include "core/text/Entries.h"
#include "core/text/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

struct DamageFixture {
    std::string name;
    std::string family;
    std::string madeBy;
    std::u16string key;
    std::u16string text;
    // What the fixture must give: the text, a message that does not decrypt
    // (another key, or damage), or no message at all.
    enum class Expect { Decrypts, Fails, NoMessage } expect = Expect::Fails;
    bool decrypts = false;
    std::u16string mail;
};

// "name: value" lines, "#" comments, an empty line, then the damaged mail
// as UTF-8. An unknown or missing name is an error, so a typo is no silent row.
std::optional<DamageFixture> ParseFixture(const std::string &contents, std::string &error) {
    static const char *const kNames[] = {"family", "made-by", "key", "text", "expect"};
    std::map<std::string, std::string> values;
    std::istringstream in(contents);
    std::string line;
    while (std::getline(in, line) && !line.empty()) {
        if (line[0] == '#') continue;
        const std::size_t colon = line.find(": ");
        const std::string name = colon == std::string::npos ? line : line.substr(0, colon);
        if (colon == std::string::npos || std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
            return error = "unknown header line: " + line, std::nullopt;
        values[name] = line.substr(colon + 2);
    }
    for (const char *name : kNames)
        if (values.count(name) == 0) return error = std::string("missing ") + name, std::nullopt;
    static const std::map<std::string, DamageFixture::Expect> kExpects = {
        {"decrypts", DamageFixture::Expect::Decrypts},
        {"fails", DamageFixture::Expect::Fails},
        {"no message", DamageFixture::Expect::NoMessage}};
    const auto expect = kExpects.find(values["expect"]);
    if (expect == kExpects.end()) return error = "expect must be decrypts, fails or no message", std::nullopt;
    const std::string mail = in.eof() ? std::string() : contents.substr(static_cast<std::size_t>(in.tellg()));
    if (!IsValidUtf8(mail)) return error = "the mail is not UTF-8", std::nullopt;
    DamageFixture f;
    f.family = values["family"];
    f.madeBy = values["made-by"];
    f.key = FromUtf8(values["key"]);
    f.text = FromUtf8(values["text"]);
    f.expect = expect->second;
    f.decrypts = f.expect == DamageFixture::Expect::Decrypts;
    f.mail = FromUtf8(mail);
    return f;
}

std::vector<DamageFixture> FixturesOf(const std::string &family) {
    std::vector<DamageFixture> fixtures;
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(TSN_DAMAGE_FIXTURES_DIR))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path &file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        std::optional<DamageFixture> f = ParseFixture(contents, error);
        EXPECT_TRUE(f.has_value()) << file << ": " << error;
        if (!f || f->family != family) continue;
        f->name = file.stem().string();
        fixtures.push_back(std::move(*f));
    }
    return fixtures;
}

class DamagedMailTest : public SharedRoutinesTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(DamagedMailTest, SentTextComesBackAndNothingElse) {
    const std::vector<DamageFixture> fixtures = FixturesOf(GetParam());
    const auto failing = std::count_if(fixtures.begin(), fixtures.end(), [](const auto &f) { return !f.decrypts; });
    EXPECT_GE(failing, 2) << "a family needs its other-key and changed-symbol rows";
    EXPECT_GT(fixtures.size(), static_cast<std::size_t>(failing));
    for (const DamageFixture &f : fixtures) {
        SCOPED_TRACE(f.name + " (" + f.madeBy + ")");
        const DecryptOutcome outcome = routines().DecryptMessage(f.mail, f.key);
        if (f.decrypts) {
            EXPECT_TRUE(outcome.succeeded) << outcome.notice.textEntry << " " << outcome.engineCode;
            EXPECT_EQ(ToUtf8(outcome.text), ToUtf8(f.text));
        } else {
            EXPECT_FALSE(outcome.succeeded);
            EXPECT_FALSE(outcome.textRead);
            EXPECT_FALSE(outcome.recoveredTolerantly);
            // A message is there: the person must hear that it does not
            // decrypt with this key, not that there is none.
            EXPECT_TRUE(outcome.reason == OutcomeReason::FoundNotDecrypted ||
                        outcome.reason == OutcomeReason::WrongKeyOrDamage)
                << static_cast<int>(outcome.reason);
        }
    }
}

// Texts without a message stay "no message" under any key: prose, a mail of
// prose, an image in base64, a table of numbers, another tool's armour.
TEST_F(DamagedMailTest, TextWithoutAMessageIsToldSo) {
    const std::vector<DamageFixture> fixtures = FixturesOf("no-message");
    EXPECT_GE(fixtures.size(), 5u);
    for (const DamageFixture &f : fixtures) {
        SCOPED_TRACE(f.name + " (" + f.madeBy + ")");
        EXPECT_EQ(f.expect, DamageFixture::Expect::NoMessage);
        const DecryptOutcome outcome = routines().DecryptMessage(f.mail, f.key);
        EXPECT_EQ(outcome.reason, OutcomeReason::NoBlock);
        EXPECT_EQ(outcome.notice.textEntry, entries::kNoMessageBlock);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, DamagedMailTest,
                         ::testing::Values("markup", "escapes", "html", "prefixes", "bare-bodies", "separators",
                                           "structure", "typography", "transport", "pagers", "columns",
                                           "hyphenation", "page-break", "icalendar", "rtf"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
