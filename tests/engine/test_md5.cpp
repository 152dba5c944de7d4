#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "md5.h"

namespace {

std::string hex(const uint8_t *p, std::size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += kDigits[p[i] >> 4];
        s += kDigits[p[i] & 15];
    }
    return s;
}

std::string digestOf(const std::string &text) {
    uint8_t d[16];
    tsn::md5(reinterpret_cast<const uint8_t *>(text.data()), text.size(), d);
    return hex(d, 16);
}

// The digest of text given to way in two pieces, the first split bytes long.
std::string digestOf(const std::string &text, const tsn::Md5Way &way, std::size_t split) {
    tsn::Md5Context ctx;
    tsn::md5_init(ctx, way.transform);
    const auto *p = reinterpret_cast<const uint8_t *>(text.data());
    tsn::md5_update(ctx, p, split);
    tsn::md5_update(ctx, p + split, text.size() - split);
    uint8_t d[16];
    tsn::md5_final(ctx, d);
    return hex(d, 16);
}

// The test suite of RFC 1321, appendix A.5, by one-shot md5 and by every
// transform this processor can run.
TEST(Md5, Rfc1321TestSuite) {
    const struct {
        const char *input;
        const char *digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890"
         "123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(digestOf(c.input), c.digest) << '"' << c.input << '"';
        for (const auto &way : tsn::md5_ways()) {
            EXPECT_EQ(digestOf(c.input, way, 0), c.digest) << way.name << ", \"" << c.input << '"';
        }
    }
}

// Every transform agrees with one-shot md5 on every length up to 300 and
// across many blocks, whichever piece the padding boundaries fall in.
TEST(Md5, PiecewiseUpdatesMatchOneShot) {
    std::string text(1000, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + 3);
    for (const auto &way : tsn::md5_ways()) {
        for (std::size_t split : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 999u}) {
            EXPECT_EQ(digestOf(text, way, split), digestOf(text)) << way.name << ", split at " << split;
        }
        for (std::size_t n = 0; n <= 300; ++n) {
            const std::string part = text.substr(n % 64, n);
            EXPECT_EQ(digestOf(part, way, n / 2), digestOf(part)) << way.name << ", " << n << " bytes";
        }
    }
}

// Lanes of lengths on both sides of every padding boundary, and lanes that
// end several blocks apart, each digested as if alone, by every way of the
// lanes that this processor can run. Beside the hand-picked rows, each
// length up to 300 comes in every lane, at every alignment within a block,
// beside lanes that end up to four blocks before or after it.
TEST(Md5, LanesMatchOneShot) {
    constexpr std::size_t kLongest = 400;
    std::string text(kLongest + 64, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 13 + 5);
    const auto *p = reinterpret_cast<const uint8_t *>(text.data());
    struct Row {
        std::size_t offset[tsn::kMd5Lanes];
        std::size_t length[tsn::kMd5Lanes];
    };
    std::vector<Row> rows;
    const std::size_t picked[][tsn::kMd5Lanes] = {
        {0, 1, 55, 56, 63}, {64, 65, 119, 120, 127}, {128, 246, 6, 300, 0}, {kLongest, 0, 0, 0, 0}, {120, 121, 122, 123, 124},
    };
    for (const auto &lengths : picked) {
        Row row;
        for (int m = 0; m < tsn::kMd5Lanes; ++m) row.offset[m] = static_cast<std::size_t>(m), row.length[m] = lengths[m];
        rows.push_back(row);
    }
    for (std::size_t n = 0; n <= 300; ++n) {
        Row row;
        for (std::size_t m = 0; m < tsn::kMd5Lanes; ++m) {
            row.offset[m] = (n * 7 + m * 17) % 64;
            row.length[m] = (n + m * 61) % 301;
        }
        rows.push_back(row);
    }
    for (const auto &way : tsn::md5_lanes_ways()) {
        for (const auto &row : rows) {
            tsn::Md5Input in[tsn::kMd5Lanes];
            for (int m = 0; m < tsn::kMd5Lanes; ++m) in[m] = {p + row.offset[m], row.length[m]};
            uint8_t digests[tsn::kMd5Lanes * 16];
            way.digest(in, digests);
            for (int m = 0; m < tsn::kMd5Lanes; ++m) {
                EXPECT_EQ(hex(digests + 16 * m, 16), digestOf(text.substr(row.offset[m], row.length[m])))
                    << way.name << ", lane " << m << ", " << row.length[m] << " bytes at " << row.offset[m];
            }
        }
    }
}

}  // namespace
