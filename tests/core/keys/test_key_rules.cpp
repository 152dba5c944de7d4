#include "core/keys/EngineKeyCopy.h"
#include "core/keys/KeyRules.h"
#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

std::u16string u(const char *utf8) { return FromUtf8(utf8); }

std::string Hex(std::string_view bytes) {
    std::string hex;
    char pair[3];
    for (char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(b));
        hex += pair;
    }
    return hex;
}

std::u16string Repeated(const std::u16string &s, int times) {
    std::u16string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

// Digests computed outside this code base, with `printf %s KEY | md5sum`.
constexpr char kHorseReduced[] = "CORRECTHORSEBATTERYSTAPLE2024";
constexpr char kHorseMd5[] = "8dead09c431d1c77c559c55fc90e2f2b";
constexpr int kHorseChecksum = 9784;  // folded by hand from kHorseMd5
constexpr char kAlphabetMd5[] = "19fc8eff82037f1fc0d8ea1d32b5e339";  // ABCDEFGHIJKLMNOP
constexpr int kAlphabetChecksum = 6304;
constexpr char kEmptyMd5[] = "d41d8cd98f00b204e9800998ecf8427e";

}  // namespace

TEST(ReducedKey, DropsLowCodesAndUpperCasesWithinTheCodePage) {
    const struct {
        const char *input;
        const char *reduced;
    } cases[] = {
        {"", ""},
        {"   \t\r\n ", ""},
        {"abc def\tghi\r\njkl", "ABCDEFGHIJKL"},
        {"a\x01\x1f" "b\x7f", "AB\x7f"},                            // DEL (127) is not a low code
        {"caf\xc3\xa9 \xc3\xbe\xc3\xb7", "CAF\xc3\x89\xc3\x9e\xc3\xb7"},  // é þ -> É Þ; ÷ has no case
        {"\xc5\xa1\xc5\xbe\xc5\x93", "\xc5\xa0\xc5\xbd\xc5\x92"},  // š ž œ -> Š Ž Œ
        {"\xc3\xbf", "\xc5\xb8"},                                   // ÿ -> Ÿ (0x9F in the code page)
        {"stra\xc3\x9f" "e", "STRA\xc3\x9f" "E"},                   // ß stays: its upper form is two letters
        {"\xc2\xb5m", "\xc2\xb5M"},                                 // µ stays: its capital is Greek
        {"\xc2\xa0x\xc2\xa0", "\xc2\xa0X\xc2\xa0"},                 // no-break space has code 160
        {"\xe2\x82\xac" "5", "\xe2\x82\xac" "5"},                   // € has no case
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87"},  // Cyrillic kept as typed
        {"\xc4\xb1\xc5\xbf", "IS"},                                 // dotless i and long s
        {"a\xf0\x9f\x94\x91z", "A\xf0\x9f\x94\x91Z"},               // a key emoji survives whole
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ReducedKey(u(c.input)), u(c.reduced)) << c.input;
        EXPECT_EQ(ReducedKeyLength(u(c.input)), CodePoints(u(c.reduced)).size()) << c.input;
    }
    // A lone surrogate is a character of its own and is kept.
    EXPECT_EQ(ReducedKey(u"a \xD800 b"), std::u16string(u"A\xD800" u"B"));
}

TEST(KeyForms, SpacingAndCaseVariantsAreTheSameKey) {
    const std::u16string reduced = u(kHorseReduced);
    const std::u16string extended = reduced + reduced + reduced.substr(0, 6);
    for (const char *key : {"Correct Horse Battery Staple 2024", "correct horse battery staple 2024",
                            "CORRECTHORSEBATTERYSTAPLE2024", "  Correct\tHorse\r\nbattery   STAPLE\n2024  "}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ReducedKey(u(key)), reduced);
        EXPECT_EQ(ExtendedReducedKey(u(key)), extended);
        EXPECT_EQ(EngineKey(u(key)), ToUtf8(extended));
        EXPECT_TRUE(KeyIsAdmissible(u(key)));
        EXPECT_EQ(KeyChecksum(ReducedKey(u(key))), kHorseChecksum);
    }
}

TEST(KeyForms, ExtendedKeyRepeatsTheReducedKeyTo64Characters) {
    const std::u16string k16 = u"ABCDEFGHIJKLMNOP";
    const std::u16string k20 = u"ABCDEFGHIJKLMNOPQRST";
    const std::u16string k64 = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.!0123456789ABCDEFGHIJKLMNOP";
    ASSERT_EQ(k64.size(), std::size_t{kEngineKeyLength});

    EXPECT_EQ(ExtendedReducedKey(k16), Repeated(k16, 4));
    EXPECT_EQ(ExtendedReducedKey(k20), Repeated(k20, 3) + k20.substr(0, 4));
    EXPECT_EQ(ExtendedReducedKey(k64), k64);
    EXPECT_EQ(ExtendedReducedKey(k64 + u"XYZ"), k64);
    EXPECT_EQ(ExtendedReducedKey(u"a b c"), Repeated(u"ABC", 22).substr(0, kEngineKeyLength));
    EXPECT_EQ(ExtendedReducedKey(u" \t "), std::u16string());
    EXPECT_TRUE(EngineKey(u"").empty());
}

TEST(KeyForms, EngineKeyIsWindows1252Bytes) {
    // é, š and ß reach the engine as their single code-page bytes, 64 of them.
    const std::string key = EngineKey(u("caf\xc3\xa9 \xc5\xa1tra\xc3\x9f" "e 12345678"));
    const std::string reduced("CAF\xc9\x8aTRA\xdf" "E12345678");
    EXPECT_EQ(key, (reduced + reduced + reduced + reduced + reduced).substr(0, kEngineKeyLength));

    // A character beyond the 16-bit range is one character, never cut in half.
    const std::string withEmoji = EngineKey(u("a\xf0\x9f\x94\x91z"));
    ASSERT_EQ(withEmoji.size(), std::size_t{kEngineKeyLength});
    EXPECT_EQ(withEmoji.substr(0, 6), "A?ZA?Z");

    const EngineKeyCopy copy(u"Correct Horse Battery Staple");
    EXPECT_TRUE(copy.isSet());
    EXPECT_EQ(copy.bytes(), EngineKey(u"correcthorsebatterystaple"));
    EXPECT_FALSE(EngineKeyCopy(u" \t").isSet());
}

TEST(KeyIsAdmissible, CountsSignificantCharactersOnly) {
    const struct {
        const char *key;
        std::ptrdiff_t minLength;
        bool admissible;
    } cases[] = {
        {"", intMinKeyLength, false},
        {"abcdefghijklmno", intMinKeyLength, false},                           // 15
        {"  a b c d e f g h i j k l m n o  \t\r\n ", intMinKeyLength, false},  // 15 and spaces
        {"abcdefghijklmnop", intMinKeyLength, true},                           // 16
        {"ab cd ef gh ij kl mn op", intMinKeyLength, true},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         intMinKeyLength, true},  // 16 two-byte UTF-8 letters
        {"\xf0\x9f\x94\x91\xf0\x9f\x94\x91\xf0\x9f\x94\x91\xf0\x9f\x94\x91\xf0\x9f\x94\x91"
         "\xf0\x9f\x94\x91\xf0\x9f\x94\x91\xf0\x9f\x94\x91",
         intMinKeyLength, false},  // 8 characters in 16 UTF-16 units
        {"abcdefgh", 8, true},
        {"abcdefg", 8, false},
    };
    for (const auto &c : cases) EXPECT_EQ(KeyIsAdmissible(u(c.key), c.minLength), c.admissible) << c.key;
}

TEST(KeyChecksum, FoldsPairsHighByteFirst) {
    auto withByte = [](std::size_t index, char value) {
        std::string digest(kKeyDigestLength, '\0');
        digest[index] = value;
        return digest;
    };
    const struct {
        std::string digest;
        int checksum;
    } cases[] = {
        {std::string(kKeyDigestLength, '\0'), 1001},
        {std::string(kKeyDigestLength, '\xff'), 7337},
        {withByte(0, 1), 65536 % 8999 + 1001},  // 3544: the first byte of a pair is the high one
        {withByte(1, 1), 1002},
        {withByte(15, 1), 1002},
        {withByte(14, 1), 3544},
    };
    for (const auto &c : cases) EXPECT_EQ(FoldKeyDigest(c.digest), c.checksum) << Hex(c.digest);
}

TEST(KeyChecksum, KnownDigestsAndRepeatability) {
    std::string digest;
    EXPECT_EQ(KeyChecksum(u(kHorseReduced), &digest), kHorseChecksum);
    EXPECT_EQ(Hex(digest), kHorseMd5);
    EXPECT_EQ(KeyChecksum(u(kHorseReduced)), kHorseChecksum);

    EXPECT_EQ(KeyChecksum(u"ABCDEFGHIJKLMNOP", &digest), kAlphabetChecksum);
    EXPECT_EQ(Hex(digest), kAlphabetMd5);

    // The digest is taken over the Windows-1252 bytes: ß, É, Š, Ÿ, µ are one byte each.
    EXPECT_EQ(Hex(MD5Digest(u("STRA\xc3\x9f" "E\xc3\x89\xc5\xa0\xc5\xb8MU\xc2\xb5X1234"), 17)),
              "1ed8b5a3ae76ffd2bedc9ab4f4eb7217");

    for (const char *key : {"", "x", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "\xc3\x89T\xc3\x89"}) {
        const int checksum = KeyChecksum(ReducedKey(u(key)));
        EXPECT_GE(checksum, kMinKeyChecksum) << key;
        EXPECT_LE(checksum, kMaxKeyChecksum) << key;
    }
}

TEST(MD5Digest, TakesTheFirstLengthBytesClampedToTheText) {
    const std::u16string text = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    EXPECT_EQ(Hex(MD5Digest(text, 16)), kAlphabetMd5);
    EXPECT_EQ(Hex(MD5Digest(text, 0)), kEmptyMd5);
    EXPECT_EQ(Hex(MD5Digest(text, -5)), kEmptyMd5);
    EXPECT_EQ(Hex(MD5Digest(u"ABCDEFGHIJKLMNOP", 1000)), kAlphabetMd5);
}

TEST(KeyUnmappableCharacters, FindsWhatWouldBecomeQuestionMarks) {
    const struct {
        const char *key;
        const char *unmappable;
    } cases[] = {
        {"Correct Horse Battery Staple", ""},
        {"Schl\xc3\xbcssel f\xc3\xbcr \xe2\x82\xac und \xc2\xb5", ""},  // ü € µ are in the code page
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87"},
        {"key \xf0\x9f\x94\x91 emoji key", "\xf0\x9f\x94\x91"},
        {"d\xc4\xb1sk dotless", ""},  // upper-cased to I before it reaches the engine
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
         "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87"},  // each once, however often it recurs
        {"good key \xe2\x9c\x93 with a tick", "\xe2\x9c\x93"},
        {"\xce\xb1\xce\xb2\xce\xb3 alpha beta", "\xce\xb1\xce\xb2\xce\xb3"},  // in the order they come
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

TEST(NormaliseQuickKey, TrimsAndCollapsesSpacesOnly) {
    const struct {
        const char16_t *typed;
        const char16_t *kept;
    } cases[] = {
        {u"", u""},
        {u"     ", u""},
        {u"  My  Secret   Key  ", u"My Secret Key"},
        {u"\tTab  inside\t", u"\tTab inside\t"},  // tabs are not spaces here
        {u"x \t y", u"x \t y"},
        {u"one two", u"one two"},  // a single space stays
    };
    for (const auto &c : cases) EXPECT_EQ(NormaliseQuickKey(c.typed), c.kept);
}

TEST(KeyRefusal, GivesTheFirstReasonCountingCodePoints) {
    const std::u16string emoji = u"\U0001F642";  // two UTF-16 units, one character
    const struct {
        const char *name;
        std::u16string key;
        KeyPurpose purpose;
        KeyRefusalReason reason;
        std::ptrdiff_t length;
        std::u16string characters;
    } cases[] = {
        {"admissible", u"correct horse battery staple", KeyPurpose::Message, KeyRefusalReason::None, 0, {}},
        {"15 significant", u"abc def ghi jkl mno", KeyPurpose::Message, KeyRefusalReason::TooShort, 15, {}},
        {"short, for a checksum", u"abc def", KeyPurpose::Checksum, KeyRefusalReason::None, 0, {}},
        {"64 characters", std::u16string(64, u'k'), KeyPurpose::Message, KeyRefusalReason::None, 0, {}},
        {"65 characters", std::u16string(65, u'k'), KeyPurpose::Checksum, KeyRefusalReason::TooLong, 65, {}},
        // 40 characters but 80 UTF-16 units: unmappable, never "too long".
        {"emoji", Repeated(emoji, 40), KeyPurpose::Message, KeyRefusalReason::Unmappable, 0, emoji},
        {"unmappable before too long", u"\u03BB" + std::u16string(70, u'k'), KeyPurpose::Message,
         KeyRefusalReason::Unmappable, 0, u"\u03BB"},
        {"too long before too short", std::u16string(65, u' '), KeyPurpose::Message, KeyRefusalReason::TooLong, 65,
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KeyRefusalResult refusal = KeyRefusal(c.key, c.purpose);
        EXPECT_EQ(refusal.reason, c.reason);
        EXPECT_EQ(refusal.refused(), c.reason != KeyRefusalReason::None);
        EXPECT_EQ(refusal.length, c.length);
        EXPECT_EQ(refusal.characters, c.characters);
    }
}

TEST(EraseKeyCopy, ZeroesAndEmpties) {
    std::string bytes(kEngineKeyLength, 'k');
    const char *data = bytes.data();
    EraseKeyCopy(bytes);
    EXPECT_TRUE(bytes.empty());
    // The buffer is still the string's own (clear keeps the capacity).
    EXPECT_EQ(std::string(data, kEngineKeyLength), std::string(kEngineKeyLength, '\0'));

    std::u16string text(40, u'k');
    EraseKeyCopy(text);
    EXPECT_TRUE(text.empty());
}
