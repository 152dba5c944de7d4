// The known-answer messages of tests/vectors/message/, read without the
// toolkit: "name: value" lines, a leading space continuing the value before,
// "#" comments; text values escape \\ \r \n \t and \xHH. The reader refuses
// an unknown or repeated name, a CR in a line end and a bad escape, so a typo
// in a vector fails the test instead of going unread.
#pragma once

#include <gtest/gtest.h>

#include "core/text/Unicode.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tessaline::vectors {

struct MessageVector {
    std::string name;
    std::u16string key;
    std::u16string text;
    std::u16string decrypted;  // the text as it comes back ("?" for what Windows-1252 lacks)
    std::string message;
    std::size_t unmappable = 0;
};

inline std::optional<std::string> Unescape(const std::string &value) {
    std::string bytes;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            bytes += value[i];
            continue;
        }
        if (++i == value.size()) return std::nullopt;
        switch (value[i]) {
        case '\\': bytes += '\\'; break;
        case 'r': bytes += '\r'; break;
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case 'x': {
            const std::string hex = value.substr(i + 1, 2);
            if (hex.size() != 2 || hex.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
            bytes += static_cast<char>(std::stoi(hex, nullptr, 16));
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return bytes;
}

// The vector in contents, or the reason it cannot be read in error.
inline std::optional<MessageVector> ParseVector(const std::string &contents, std::string &error) {
    static const char *const kNames[] = {"key", "text", "unmappable", "decrypted", "message"};
    std::map<std::string, std::string> values;
    std::string *last = nullptr;
    std::istringstream in(contents);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!line.empty() && line.back() == '\r') return error = where + "CR in a line end", std::nullopt;
        if (line.empty() || line[0] == '#') {
            last = nullptr;
            continue;
        }
        if (line[0] == ' ') {
            if (!last) return error = where + "continuation without a value before it", std::nullopt;
            *last += line.substr(1);
            continue;
        }
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) return error = where + "expected \"name: value\"", std::nullopt;
        const std::string name = line.substr(0, colon);
        if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
            return error = where + "unknown name " + name, std::nullopt;
        if (values.count(name)) return error = where + name + " given twice", std::nullopt;
        last = &(values[name] = line.substr(colon + 2));
    }
    for (const char *required : {"key", "text", "message"})
        if (!values.count(required)) return error = std::string("missing ") + required, std::nullopt;
    std::map<std::string, std::string> texts;
    for (const char *name : {"key", "text", "decrypted", "message"}) {
        if (!values.count(name)) continue;
        const std::optional<std::string> bytes = Unescape(values[name]);
        if (!bytes) return error = std::string("bad escape in ") + name, std::nullopt;
        texts[name] = *bytes;
    }
    MessageVector v;
    v.key = FromUtf8(texts["key"]);
    v.text = FromUtf8(texts["text"]);
    v.decrypted = texts.count("decrypted") ? FromUtf8(texts["decrypted"]) : v.text;
    v.message = texts["message"];
    if (values.count("unmappable")) {
        const std::string &count = values["unmappable"];
        if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos || std::stoul(count) == 0)
            return error = "unmappable must be a count above 0", std::nullopt;
        v.unmappable = std::stoul(count);
    }
    if ((v.unmappable > 0) != (texts.count("decrypted") > 0))
        return error = "give decrypted exactly when characters are unmappable", std::nullopt;
    return v;
}

// Every vector of the folder, in the order of their names; a file that cannot
// be read fails the test.
inline std::vector<MessageVector> ReadAllVectors() {
    const std::filesystem::path folder = std::filesystem::path(TSN_VECTORS_DIR) / "message";
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".vec") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty()) << "no vectors in " << folder;
    std::vector<MessageVector> vectors;
    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        std::optional<MessageVector> v = ParseVector(contents, error);
        EXPECT_TRUE(v.has_value()) << file << ": " << error;
        if (!v) continue;
        v->name = file.filename().string();
        vectors.push_back(std::move(*v));
    }
    return vectors;
}

}  // namespace tessaline::vectors
