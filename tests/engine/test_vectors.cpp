// Known-answer vectors: the engine must turn each key, salt and text into
// exactly the recorded bytes and printable lines, and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "VectorValues.h"
#include "state.h"
#include "tsn.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One vector file: "name: value" lines, '#' comments, blank lines, and
// continuation lines that start with one space and extend the value before.
struct VectorFile {
    std::map<std::string, std::string> values;
    std::string error;  // empty when the file was read cleanly
};

VectorFile parseVector(std::istream &in, const std::set<std::string> &known) {
    VectorFile v;
    std::string line;
    std::string *last = nullptr;
    int number = 0;
    auto fail = [&](const std::string &why) {
        v.error = "line " + std::to_string(number) + ": " + why;
        return v;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') return fail("CR in a line end; use \\r in values");
        if (line.empty() || line[0] == '#') {
            last = nullptr;
            continue;
        }
        if (line[0] == ' ') {
            if (last == nullptr) return fail("continuation without a value before it");
            *last += line.substr(1);
            continue;
        }
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) return fail("expected \"name: value\"");
        const std::string name = line.substr(0, colon);
        if (known.count(name) == 0) return fail("unknown name \"" + name + "\"");
        if (v.values.count(name) != 0) return fail("\"" + name + "\" given twice");
        last = &(v.values[name] = line.substr(colon + 2));
    }
    return v;
}

using vector_values::FromHex;
using vector_values::FromText;

const std::set<std::string> kEngineNames = {"key",       "key_hex",        "salt",
                                            "plaintext", "plaintext_hex", "ciphertext_hex",
                                            "printable"};

struct EngineVector {
    Bytes key;
    int32_t salt = 0;
    Bytes plaintext;
    Bytes ciphertext;
    std::optional<Bytes> printable;
};

// Either the text form or the _hex form of a value, exactly one of them.
std::optional<Bytes> bytesOf(const VectorFile &v, const std::string &name, std::string &error) {
    const auto text = v.values.find(name);
    const auto hex = v.values.find(name + "_hex");
    if ((text == v.values.end()) == (hex == v.values.end())) {
        error = "give exactly one of \"" + name + "\" and \"" + name + "_hex\"";
        return std::nullopt;
    }
    auto bytes = text != v.values.end() ? FromText(text->second) : FromHex(hex->second);
    if (!bytes) error = "bad " + (text != v.values.end() ? name : name + "_hex");
    return bytes;
}

std::optional<EngineVector> engineVector(const VectorFile &v, std::string &error) {
    EngineVector e;
    const auto key = bytesOf(v, "key", error);
    const auto plaintext = bytesOf(v, "plaintext", error);
    if (!key || !plaintext) return std::nullopt;
    if (key->size() != static_cast<std::size_t>(tsn::kKeySize)) {
        error = "the key must be 64 bytes";
        return std::nullopt;
    }
    const auto salt = v.values.find("salt");
    const auto cipher = v.values.find("ciphertext_hex");
    if (salt == v.values.end() || cipher == v.values.end()) {
        error = "\"salt\" and \"ciphertext_hex\" are required";
        return std::nullopt;
    }
    e.salt = std::stoi(salt->second);
    if (e.salt == 0) {
        error = "the salt must not be 0: only a salt seeds the filler";
        return std::nullopt;
    }
    const auto c = FromHex(cipher->second);
    if (!c) {
        error = "bad ciphertext_hex";
        return std::nullopt;
    }
    e.key = *key;
    e.plaintext = *plaintext;
    e.ciphertext = *c;
    if (const auto p = v.values.find("printable"); p != v.values.end()) {
        e.printable = FromText(p->second);
        if (!e.printable) {
            error = "bad printable";
            return std::nullopt;
        }
    }
    return e;
}

std::vector<std::filesystem::path> vectorFiles(const std::string &folder) {
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(std::string(TSN_VECTORS_DIR) + "/" + folder)) {
        if (entry.path().extension() == ".vec") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(VectorReader, ReadsValuesEscapesAndContinuations) {
    std::istringstream in(
        "# a comment\n"
        "key: abc\\x20\n"
        " def\\\\\\r\\n\\t\n"
        "\n"
        "plaintext_hex: 00ff\n"
        " 7f\n");
    const VectorFile v = parseVector(in, kEngineNames);
    ASSERT_EQ(v.error, "");
    EXPECT_EQ(FromText(v.values.at("key")), (Bytes{'a', 'b', 'c', ' ', 'd', 'e', 'f', '\\', '\r', '\n', '\t'}));
    EXPECT_EQ(FromHex(v.values.at("plaintext_hex")), (Bytes{0x00, 0xff, 0x7f}));
}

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
        EXPECT_EQ(parseVector(in, kEngineNames).error, c.error) << c.text;
    }
    for (const char *bad : {"\\q", "\\x4", "\\xZZ", "trailing\\"}) {
        EXPECT_FALSE(FromText(bad).has_value()) << bad;
    }
    EXPECT_FALSE(FromHex("abc").has_value());
    EXPECT_FALSE(FromHex("AB").has_value());
}

// The application's order: oi, eb, cob with no oi between, so cob continues
// the filler sequence of eb; to read: oi, dcob, oi, db.
TEST(EngineVectors, EncipherAndDecipherExactly) {
    const auto files = vectorFiles("engine");
    ASSERT_FALSE(files.empty()) << "no vectors in " << TSN_VECTORS_DIR << "/engine";
    ASSERT_EQ(alb(), 1);
    for (const auto &file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const VectorFile v = parseVector(in, kEngineNames);
        ASSERT_EQ(v.error, "");
        std::string error;
        const auto e = engineVector(v, error);
        ASSERT_TRUE(e.has_value()) << error;

        oi(e->key.data(), 1, e->salt);
        Bytes source = e->plaintext;
        Bytes cipher(std::max<std::size_t>(source.size() * 3 / 2, 9000) + 5);
        const int32_t n = eb(source.data(), static_cast<uint32_t>(source.size()), cipher.data(),
                             static_cast<uint32_t>(cipher.size()));
        ASSERT_GE(n, 0);
        cipher.resize(static_cast<std::size_t>(n));
        EXPECT_TRUE(cipher == e->ciphertext) << "ciphertext differs";

        if (e->printable) {
            Bytes armour(cipher.size() * 2 + 64);
            cipher.resize(cipher.size() + 5);  // cob's fill and trailer
            const int32_t c = cob(cipher.data(), static_cast<uint32_t>(n), armour.data(),
                                  static_cast<uint32_t>(armour.size()));
            ASSERT_GT(c, 0);
            armour.resize(static_cast<std::size_t>(c));
            EXPECT_TRUE(armour == *e->printable) << "printable text differs";

            Bytes lines = *e->printable;
            Bytes decoded(lines.size());
            oi(e->key.data(), 0, 0);
            const int32_t d = dcob(lines.data(), static_cast<uint32_t>(lines.size()), decoded.data(),
                                   static_cast<uint32_t>(decoded.size()));
            ASSERT_EQ(d, static_cast<int32_t>(e->ciphertext.size()));
            decoded.resize(static_cast<std::size_t>(d));
            EXPECT_TRUE(decoded == e->ciphertext);
        }

        Bytes stored = e->ciphertext;
        Bytes plain(e->plaintext.size() + 1);
        oi(e->key.data(), 1, static_cast<int32_t>(stored.size()));
        const int32_t p = db(stored.data(), static_cast<uint32_t>(stored.size()), plain.data(),
                             static_cast<uint32_t>(plain.size()));
        ASSERT_EQ(p, static_cast<int32_t>(e->plaintext.size()));
        plain.resize(static_cast<std::size_t>(p));
        EXPECT_TRUE(plain == e->plaintext);
    }
    dalb();
}

}  // namespace
