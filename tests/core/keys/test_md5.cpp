/*
 * Checks Md5 against known digests by turning each digest into lowercase hex with Hex and
 * comparing strings. One test covers the RFC 1321 suite; the other covers input lengths around the
 * 64-byte block and bytes above 127.
 */
#include "core/keys/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace tessaline;

namespace {

std::string Hex(const Md5Digest &digest) {
    std::string hex;
    // Two hex digits plus the NUL that snprintf always writes.
    char pair[3];
    // Reading bytes as unsigned keeps 0x80 as "80"; a negative value given to %x would print
    // ffffff80, which the buffer size cuts to "ff".
    for (unsigned char b : digest) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        hex += pair;
    }
    return hex;
}

}  // namespace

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
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The input is printed in quotes so a failing empty input still shows.
    for (const auto &c : cases) EXPECT_EQ(Hex(Md5(c.input)), c.digest) << '"' << c.input << '"';
}

// Where the padding needs a second block, where the input fills a block
// exactly, and bytes above 127 (which a signed char would spoil).
TEST(Md5, BlockBoundariesAndHighBytes) {
    const struct {
        std::size_t length;
        const char *digest;  // of that many "a", from md5sum
    } cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"},  {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},  {119, "8a7bd0732ed6a28ce75f6dabc90e1613"},
        {120, "5f61c0ccad4cac44c75ff505e1f1e537"}, {1000, "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    // Length 55 is the longest whose padding fits one block (55 + 1 + 8 = 64); 56 needs a second
    // block.
    for (const auto &c : cases) EXPECT_EQ(Hex(Md5(std::string(c.length, 'a'))), c.digest) << c.length;
    // The explicit length keeps the embedded NUL; without it the string would stop after two
    // bytes.
    EXPECT_EQ(Hex(Md5(std::string("\xff\x80\x00\x01", 4))), "883e2d326d4e7e9c5113416474a914bb");
}
