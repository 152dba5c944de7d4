// The engine's vector files, read strictly: "name: value" lines, '#'
// comments, blank lines, and continuation lines that start with one space and
// extend the value before; a name the reader does not know, or one given
// twice, fails the file. Shared by the engine tests, the program that made
// the failure vectors and the Windows runner, which is built by a cross
// compiler without the test framework.
#pragma once

#include <charconv>
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "tests/engine/VectorValues.h"
#include "tsn.h"

namespace vector_file {

using vector_values::Bytes;
using vector_values::FromHex;
using vector_values::FromText;

struct VectorFile {
    std::map<std::string, std::string> values;
    std::string error;  // empty when the file was read cleanly
};

inline VectorFile ParseVector(std::istream &in, const std::set<std::string> &known) {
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

inline const std::set<std::string> &EngineNames() {
    static const std::set<std::string> names = {
        "key",       "key_hex",   "salt",     "plaintext", "plaintext_hex", "ciphertext_hex",
        "printable", "dcob_result", "db_result"};
    return names;
}

// A known-answer vector: what eb and cob write for a key, salt and text.
struct KnownAnswer {
    Bytes key;
    int32_t salt = 0;
    Bytes plaintext;
    Bytes ciphertext;
    std::optional<Bytes> printable;
};

// A failure vector: printable lines that do not decrypt with the key, and
// what dcob and db return for them.
struct Failure {
    Bytes key;
    Bytes printable;
    int32_t dcobResult = 0;
    int32_t dbResult = 0;
};

struct EngineVector {
    std::optional<KnownAnswer> knownAnswer;  // exactly one of the two is set
    std::optional<Failure> failure;
};

// The prefix that names a failure vector's file, and only a failure vector's.
inline constexpr const char *kFailurePrefix = "fail_";

inline std::optional<int32_t> DecimalOf(const std::string &s) {
    int32_t n = 0;
    const auto [end, problem] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (problem != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

namespace detail {

// Either the text form or the _hex form of a value, exactly one of them.
inline std::optional<Bytes> BytesOf(const VectorFile &v, const std::string &name, std::string &error) {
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

inline std::optional<KnownAnswer> KnownAnswerOf(const VectorFile &v, Bytes key, std::string &error) {
    KnownAnswer e;
    e.key = std::move(key);
    const auto plaintext = BytesOf(v, "plaintext", error);
    if (!plaintext) return std::nullopt;
    const auto salt = v.values.find("salt");
    const auto cipher = v.values.find("ciphertext_hex");
    if (salt == v.values.end() || cipher == v.values.end()) {
        error = "\"salt\" and \"ciphertext_hex\" are required";
        return std::nullopt;
    }
    const auto saltValue = DecimalOf(salt->second);
    if (!saltValue) {
        error = "bad salt";
        return std::nullopt;
    }
    if (*saltValue == 0) {
        error = "the salt must not be 0: only a salt seeds the filler";
        return std::nullopt;
    }
    const auto c = FromHex(cipher->second);
    if (!c) {
        error = "bad ciphertext_hex";
        return std::nullopt;
    }
    e.salt = *saltValue;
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

inline std::optional<Failure> FailureOf(const VectorFile &v, Bytes key, std::string &error) {
    for (const char *name : {"salt", "plaintext", "plaintext_hex", "ciphertext_hex"}) {
        if (v.values.count(name) != 0) {
            error = std::string("a failure vector has no \"") + name + "\"";
            return std::nullopt;
        }
    }
    const auto printable = v.values.find("printable");
    const auto dcob = v.values.find("dcob_result");
    const auto db = v.values.find("db_result");
    if (printable == v.values.end() || dcob == v.values.end() || db == v.values.end()) {
        error = "\"printable\", \"dcob_result\" and \"db_result\" are required";
        return std::nullopt;
    }
    Failure f;
    f.key = std::move(key);
    const auto lines = FromText(printable->second);
    const auto dcobResult = DecimalOf(dcob->second);
    const auto dbResult = DecimalOf(db->second);
    if (!lines || !dcobResult || !dbResult) {
        error = !lines ? "bad printable" : !dcobResult ? "bad dcob_result" : "bad db_result";
        return std::nullopt;
    }
    // A failure vector whose db succeeds would pin no failure at all.
    if (*dbResult >= 0) {
        error = "db_result must be negative";
        return std::nullopt;
    }
    f.printable = *lines;
    f.dcobResult = *dcobResult;
    f.dbResult = *dbResult;
    return f;
}

}  // namespace detail

// Reads one engine vector. The file's name decides its kind: a name that
// starts with "fail_" is a failure vector (key, printable, dcob_result,
// db_result), any other a known-answer vector (key, salt, plaintext,
// ciphertext_hex, and printable if wanted).
inline std::optional<EngineVector> ReadEngineVector(std::istream &in, const std::string &fileName,
                                                    std::string &error) {
    const VectorFile v = ParseVector(in, EngineNames());
    if (!v.error.empty()) {
        error = v.error;
        return std::nullopt;
    }
    const bool isFailure = fileName.rfind(kFailurePrefix, 0) == 0;
    if (!isFailure && (v.values.count("dcob_result") != 0 || v.values.count("db_result") != 0)) {
        error = "results of a failure in a file whose name does not start with \"fail_\"";
        return std::nullopt;
    }
    auto key = detail::BytesOf(v, "key", error);
    if (!key) return std::nullopt;
    if (key->size() != TSN_KEY_SIZE) {
        error = "the key must be 64 bytes";
        return std::nullopt;
    }
    EngineVector e;
    if (isFailure) {
        e.failure = detail::FailureOf(v, std::move(*key), error);
        if (!e.failure) return std::nullopt;
    } else {
        e.knownAnswer = detail::KnownAnswerOf(v, std::move(*key), error);
        if (!e.knownAnswer) return std::nullopt;
    }
    return e;
}

// The destination that db is given in a failure vector: 40 bytes for every
// source byte holds whatever a genuine or damaged ciphertext deciphers to,
// so no failure vector depends on the destination being short.
inline constexpr std::size_t kDbDestinationPerByte = 40;

}  // namespace vector_file
