// The vector files: the engine must turn each key, salt and text into
// exactly the recorded bytes and printable lines, and back; and each damaged
// or wrongly keyed message must fail exactly as recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/VectorFile.h"
#include "tests/engine/VectorValues.h"
#include "tsn.h"

namespace {

using Bytes = std::vector<uint8_t>;
using vector_file::EngineNames;
using vector_file::ParseVector;
using vector_file::VectorFile;
using vector_values::FromHex;
using vector_values::FromText;

// Sorted so that files run in the same name order everywhere, which the single engine session
// below relies on.
std::vector<std::filesystem::path> vectorFiles(const std::string &folder) {
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(std::string(TSN_VECTORS_DIR) + "/" + folder)) {
        if (entry.path().extension() == ".vec") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A continuation line's leading space is dropped and nothing is inserted, so the space in "abc
// def" comes only from \x20. Blank and # lines are skipped.
TEST(VectorReader, ReadsValuesEscapesAndContinuations) {
    std::istringstream in(
        "# a comment\n"
        "key: abc\\x20\n"
        " def\\\\\\r\\n\\t\n"
        "\n"
        "plaintext_hex: 00ff\n"
        " 7f\n");
    const VectorFile v = ParseVector(in, EngineNames());
    ASSERT_EQ(v.error, "");
    EXPECT_EQ(FromText(v.values.at("key")), (Bytes{'a', 'b', 'c', ' ', 'd', 'e', 'f', '\\', '\r', '\n', '\t'}));
    EXPECT_EQ(FromHex(v.values.at("plaintext_hex")), (Bytes{0x00, 0xff, 0x7f}));
}

// Reader errors carry the line number. FromText rejects an unknown escape, a short or non-hex \x,
// and a trailing backslash; FromHex rejects odd lengths and uppercase digits.
TEST(VectorReader, RefusesWhatItDoesNotKnow) {
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"key: a\nexpect: success\n", "line 2: unknown name \"expect\""},
        {"key: a\nkey: b\n", "line 2: \"key\" given twice"},
        {" lonely\n", "line 1: continuation without a value before it"},
        {"salt 1\n", "line 1: expected \"name: value\""},
        {"salt: 1\r\n", "line 1: CR in a line end; use \\r in values"},
    };
    for (const auto &c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(ParseVector(in, EngineNames()).error, c.error) << c.text;
    }
    for (const char *bad : {"\\q", "\\x4", "\\xZZ", "trailing\\"}) {
        EXPECT_FALSE(FromText(bad).has_value()) << bad;
    }
    EXPECT_FALSE(FromHex("abc").has_value());
    EXPECT_FALSE(FromHex("AB").has_value());
}

// The file's name and its values must agree on its kind, so that a failure
// vector cannot pass as a known answer or the other way round.
TEST(VectorReader, FileNameAndValuesAgreeOnTheKind) {
    // Exactly 64 bytes, since the last case shows any other key length is refused.
    const std::string key = "key: " + std::string(64, 'k') + "\n";
    const std::string failure = key + "printable: AbCd\\r\\n\ndcob_result: 0\ndb_result: -9\n";
    const struct {
        const char *name;
        std::string text;
        const char *error;
    } cases[] = {
        {"fail_x.vec", failure, ""},
        {"x.vec", failure, "results of a failure in a file whose name does not start with \"fail_\""},
        {"fail_x.vec", key + "salt: 1\nplaintext: a\nciphertext_hex: 00\n", "a failure vector has no \"salt\""},
        {"fail_x.vec", key + "printable: AbCd\\r\\n\ndcob_result: 0\n",
         "\"printable\", \"dcob_result\" and \"db_result\" are required"},
        {"fail_x.vec", key + "printable: AbCd\\r\\n\ndcob_result: 4\ndb_result: 4\n", "db_result must be negative"},
        {"fail_x.vec", key + "printable: AbCd\\r\\n\ndcob_result: -9x\ndb_result: -9\n", "bad dcob_result"},
        {"x.vec", "key: short\nsalt: 1\nplaintext: a\nciphertext_hex: 00\n", "the key must be 64 bytes"},
    };
    for (const auto &c : cases) {
        std::istringstream in(c.text);
        std::string error;
        // The vector must be present exactly when the error is empty.
        const auto v = vector_file::ReadEngineVector(in, c.name, error);
        EXPECT_EQ(error, c.error) << c.name << "\n" << c.text;
        EXPECT_EQ(v.has_value(), error.empty());
    }
}

// The application's order: oi, eb, cob with no oi between, so cob continues
// the filler sequence of eb; to read: oi, dcob, oi, db.
void checkKnownAnswer(const vector_file::KnownAnswer &e) {
    // oi with mode 1 and the recorded salt must come first; eb's result is the ciphertext length,
    // and the buffer is trimmed to it.
    oi(e.key.data(), 1, e.salt);
    Bytes source = e.plaintext;
    Bytes cipher(std::max<std::size_t>(source.size() * 3 / 2, 9000) + 5);
    const int32_t n = eb(source.data(), static_cast<uint32_t>(source.size()), cipher.data(),
                         static_cast<uint32_t>(cipher.size()));
    ASSERT_GE(n, 0);
    cipher.resize(static_cast<std::size_t>(n));
    EXPECT_TRUE(cipher == e.ciphertext) << "ciphertext differs";

    if (e.printable) {
        Bytes armour(cipher.size() * 2 + 64);
        // The buffer grows by TSN_CODEC_SOURCE_RESERVE past the n bytes that cob is told about,
        // leaving spare bytes after its source.
        cipher.resize(cipher.size() + TSN_CODEC_SOURCE_RESERVE);
        const int32_t c = cob(cipher.data(), static_cast<uint32_t>(n), armour.data(),
                              static_cast<uint32_t>(armour.size()));
        ASSERT_GT(c, 0);
        armour.resize(static_cast<std::size_t>(c));
        EXPECT_TRUE(armour == *e.printable) << "printable text differs";

        // Decoding starts from the recorded lines rather than cob's output, so the file's text is
        // checked directly, with oi reset to mode 0 first.
        Bytes lines = *e.printable;
        Bytes decoded(lines.size());
        oi(e.key.data(), 0, 0);
        const int32_t d = dcob(lines.data(), static_cast<uint32_t>(lines.size()), decoded.data(),
                               static_cast<uint32_t>(decoded.size()));
        ASSERT_EQ(d, static_cast<int32_t>(e.ciphertext.size()));
        decoded.resize(static_cast<std::size_t>(d));
        EXPECT_TRUE(decoded == e.ciphertext);
    }

    // db gets a copy of the recorded ciphertext, after oi with mode 1 and the stored length, and
    // must give back exactly the plaintext.
    Bytes stored = e.ciphertext;
    Bytes plain(e.plaintext.size() + 1);
    oi(e.key.data(), 1, static_cast<int32_t>(stored.size()));
    const int32_t p = db(stored.data(), static_cast<uint32_t>(stored.size()), plain.data(),
                         static_cast<uint32_t>(plain.size()));
    ASSERT_EQ(p, static_cast<int32_t>(e.plaintext.size()));
    plain.resize(static_cast<std::size_t>(p));
    EXPECT_TRUE(plain == e.plaintext);
}

// The reading order with the recorded lines; db is given what dcob decoded,
// nothing when dcob found nothing.
void checkFailure(const vector_file::Failure &f) {
    Bytes lines = f.printable;
    Bytes decoded(lines.size());
    oi(f.key.data(), 0, 0);
    const int32_t d = dcob(lines.data(), static_cast<uint32_t>(lines.size()), decoded.data(),
                           static_cast<uint32_t>(decoded.size()));
    EXPECT_EQ(d, f.dcobResult) << "dcob";
    // A zero or negative dcob result means db is given zero bytes.
    const uint32_t n = d > 0 ? static_cast<uint32_t>(d) : 0;
    // The buffer has one byte more than the room db is told it has.
    Bytes plain(n * vector_file::kDbDestinationPerByte + 1);
    oi(f.key.data(), 1, static_cast<int32_t>(n));
    EXPECT_EQ(db(decoded.data(), n, plain.data(), static_cast<uint32_t>(n * vector_file::kDbDestinationPerByte)),
              f.dbResult)
        << "db";
}

// All files in one engine session, in name order, so that failures and
// successes alternate: a failure must leave nothing behind that changes the
// next message.
TEST(EngineVectors, EveryFileGivesItsRecordedResult) {
    const auto files = vectorFiles("engine");
    int knownAnswers = 0;
    int failures = 0;
    // Storage must be ready before any vector runs; dalb closes the session only after every file
    // has run.
    ASSERT_EQ(alb(), TSN_STORAGE_READY);
    for (const auto &file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        std::string error;
        const auto v = vector_file::ReadEngineVector(in, file.filename().string(), error);
        // A file the reader refuses stops the test, with the reader's message.
        ASSERT_TRUE(v.has_value()) << error;
        if (v->knownAnswer) {
            ++knownAnswers;
            checkKnownAnswer(*v->knownAnswer);
        } else {
            ++failures;
            checkFailure(*v->failure);
        }
    }
    dalb();
    // Both kinds must be present, so a folder with none of one kind fails instead of passing
    // silently.
    EXPECT_GT(knownAnswers, 0) << "no known-answer vectors in " << TSN_VECTORS_DIR << "/engine";
    EXPECT_GT(failures, 0) << "no failure vectors in " << TSN_VECTORS_DIR << "/engine";
}

}  // namespace
