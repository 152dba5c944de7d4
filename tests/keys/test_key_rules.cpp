// Cases of the key rules that the core's own key tests do not hold yet; they
// run against the core's rules directly and belong beside those tests.
#include "core/keys/KeyRules.h"
#include "core/text/Unicode.h"

#include <gtest/gtest.h>

using namespace tessaline;

namespace {

std::u16string u(const char *utf8) { return FromUtf8(utf8); }

TEST(KeyUnmappableCharacters, NamesEachCharacterOnceInOrder) {
    const struct {
        const char *key;
        const char *unmappable;
    } cases[] = {
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
         "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87"},
        {"good key \xe2\x9c\x93 with a tick", "\xe2\x9c\x93"},
        {"\xce\xb1\xce\xb2\xce\xb3 alpha beta", "\xce\xb1\xce\xb2\xce\xb3"},
    };
    for (const auto &c : cases) EXPECT_EQ(KeyUnmappableCharacters(u(c.key)), u(c.unmappable)) << c.key;
}

TEST(KeyUnmappableCharacters, UnrefusedCyrillicKeysWouldAllCollide) {
    // Why such keys are refused: two different Cyrillic keys of one length give
    // the same engine key and checksum.
    const std::u16string a = u("\xd0\xb0\xd0\xb1\xd0\xb2\xd0\xb3\xd0\xb4\xd0\xb5\xd0\xb6\xd0\xb7"
                               "\xd0\xb8\xd0\xb9\xd0\xba\xd0\xbb\xd0\xbc\xd0\xbd\xd0\xbe\xd0\xbf");
    const std::u16string b = u("\xd1\x80\xd1\x81\xd1\x82\xd1\x83\xd1\x84\xd1\x85\xd1\x86\xd1\x87"
                               "\xd1\x88\xd1\x89\xd1\x8a\xd1\x8b\xd1\x8c\xd1\x8d\xd1\x8e\xd1\x8f");
    EXPECT_EQ(EngineKey(a), EngineKey(b));
    EXPECT_EQ(KeyChecksum(ReducedKey(a)), KeyChecksum(ReducedKey(b)));
    EXPECT_FALSE(KeyUnmappableCharacters(a).empty());
    EXPECT_FALSE(KeyUnmappableCharacters(b).empty());
}

TEST(NormaliseQuickKey, KeepsSingleSpaces) { EXPECT_EQ(NormaliseQuickKey(u"one two"), u"one two"); }

}  // namespace
