// The values of the engine's known-answer vector files, as bytes: hex values
// ("name_hex", lower-case digits) and text values (bytes as they stand, with
// \\ \r \n \t and \xHH). Shared by the engine tests and the Windows runner,
// which is built by a cross compiler without the test framework.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vector_values {

using Bytes = std::vector<uint8_t>;

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

inline std::optional<Bytes> FromHex(const std::string &s) {
    if (s.size() % 2 != 0) return std::nullopt;
    Bytes b;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = HexDigit(s[i]);
        const int lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        b.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return b;
}

inline std::optional<Bytes> FromText(const std::string &s) {
    Bytes b;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            b.push_back(static_cast<uint8_t>(s[i]));
            continue;
        }
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
        case '\\': b.push_back('\\'); break;
        case 'r': b.push_back('\r'); break;
        case 'n': b.push_back('\n'); break;
        case 't': b.push_back('\t'); break;
        case 'x': {
            if (i + 2 >= s.size()) return std::nullopt;
            const auto byte = FromHex(s.substr(i + 1, 2));
            if (!byte) return std::nullopt;
            b.push_back((*byte)[0]);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return b;
}

}  // namespace vector_values
