#include "CoreStrings.h"
#include "KeyRules.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <vector>

using namespace tessaline;

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

QByteArray digestOfByte(unsigned char value) { return QByteArray(kKeyDigestLength, static_cast<char>(value)); }

QByteArray digestWithByte(int index, unsigned char value) {
    QByteArray digest(kKeyDigestLength, '\0');
    digest[index] = static_cast<char>(value);
    return digest;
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
    struct Case {
        const char *input;
        const char *reduced;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"   \t\r\n ", ""},
        {"abc def\tghi\r\njkl", "ABCDEFGHIJKL"},
        {"a\x01\x1f" "b\x7f", "AB\x7f"},             // DEL (127) is not a low code
        {"caf\xc3\xa9", "CAF\xc3\x89"},              // é -> É
        {"\xc5\xa1\xc5\xbe\xc5\x93", "\xc5\xa0\xc5\xbd\xc5\x92"},  // š ž œ -> Š Ž Œ
        {"\xc3\xbf", "\xc5\xb8"},                    // ÿ -> Ÿ (0x9F in the code page)
        {"stra\xc3\x9f" "e", "STRA\xc3\x9f" "E"},    // ß stays: its upper form is two letters
        {"\xc2\xb5m", "\xc2\xb5M"},                  // µ stays: its capital is Greek
        {"\xc2\xa0x\xc2\xa0", "\xc2\xa0X\xc2\xa0"},  // no-break space has code 160
        {"\xe2\x82\xac" "5", "\xe2\x82\xac" "5"},    // € has no case
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87"},  // Cyrillic kept as typed
        {"\xc4\xb1", "I"},                           // dotless i becomes a capital the code page holds
        {"a\xf0\x9f\x94\x91z", "A\xf0\x9f\x94\x91Z"},  // a key emoji survives whole
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReducedKey(u(c.input)), u(c.reduced)) << c.input;
    }
}

TEST(KeyForms, SpacingAndCaseVariantsAreTheSameKey) {
    const QString variants[] = {
        u("Correct Horse Battery Staple 2024"),
        u("correct horse battery staple 2024"),
        u("CORRECTHORSEBATTERYSTAPLE2024"),
        u("  Correct\tHorse\r\nbattery   STAPLE\n2024  "),
    };
    const QString reduced = u(kHorseReduced);
    const QString extended = reduced + reduced + reduced.left(6);
    for (const QString &key : variants) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(ReducedKey(key), reduced);
        EXPECT_EQ(ExtendedReducedKey(key), extended);
        EXPECT_EQ(EngineKey(key), extended.toLatin1());
        EXPECT_TRUE(KeyIsAdmissible(key));
        EXPECT_EQ(KeyChecksum(ReducedKey(key)), kHorseChecksum);
    }
}

TEST(KeyForms, ExtendedKeyRepeatsTheReducedKeyTo64Characters) {
    const QString k16 = u("ABCDEFGHIJKLMNOP");
    const QString k20 = u("ABCDEFGHIJKLMNOPQRST");
    const QString k64 = u("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.!0123456789abcdefghijklmnop").toUpper();
    ASSERT_EQ(k64.size(), kEngineKeyLength);

    EXPECT_EQ(ExtendedReducedKey(k16), k16.repeated(4));
    EXPECT_EQ(ExtendedReducedKey(k20), k20.repeated(3) + k20.left(4));
    EXPECT_EQ(ExtendedReducedKey(k64), k64);
    EXPECT_EQ(ExtendedReducedKey(k64 + u("XYZ")), k64);
    EXPECT_EQ(ExtendedReducedKey(u("a b c")), u("ABC").repeated(22).left(kEngineKeyLength));
    EXPECT_EQ(ExtendedReducedKey(u(" \t ")), QString());
    EXPECT_TRUE(EngineKey(u("")).isEmpty());
}

TEST(KeyForms, EngineKeyIsWindows1252Bytes) {
    // é, š and ß reach the engine as their single code-page bytes, 64 of them.
    const QByteArray key = EngineKey(u("caf\xc3\xa9 \xc5\xa1tra\xc3\x9f" "e 12345678"));
    ASSERT_EQ(key.size(), kEngineKeyLength);
    const QByteArray reduced("CAF\xc9\x8aTRA\xdf" "E12345678");
    EXPECT_EQ(key, reduced.repeated(4).left(kEngineKeyLength));

    // A character beyond the 16-bit range is one character, never cut in half.
    const QByteArray withEmoji = EngineKey(u("a\xf0\x9f\x94\x91z"));
    ASSERT_EQ(withEmoji.size(), kEngineKeyLength);
    EXPECT_EQ(withEmoji.left(6), QByteArray("A?ZA?Z"));
}

TEST(KeyIsAdmissible, CountsSignificantCharactersOnly) {
    struct Case {
        const char *key;
        int minLength;
        bool admissible;
    };
    const std::vector<Case> cases = {
        {"", intMinKeyLength, false},
        {"abcdefghijklmno", intMinKeyLength, false},                     // 15
        {"  a b c d e f g h i j k l m n o  \t\r\n ", intMinKeyLength, false},  // 15 and spaces
        {"abcdefghijklmnop", intMinKeyLength, true},                     // 16
        {"ab cd ef gh ij kl mn op", intMinKeyLength, true},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         intMinKeyLength, true},                                         // 16 two-byte UTF-8 letters
        {"abcdefgh", 8, true},
        {"abcdefg", 8, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KeyIsAdmissible(u(c.key), c.minLength), c.admissible) << c.key;
    }
}

TEST(KeyChecksum, FoldsPairsHighByteFirst) {
    struct Case {
        QByteArray digest;
        int checksum;
    };
    const std::vector<Case> cases = {
        {digestOfByte(0), 1001},
        {digestOfByte(255), 7337},
        {digestWithByte(0, 1), 65536 % 8999 + 1001},  // 3544: the first byte of a pair is the high one
        {digestWithByte(1, 1), 1002},
        {digestWithByte(15, 1), 1002},
        {digestWithByte(14, 1), 3544},
        {QByteArray::fromHex(kHorseMd5), kHorseChecksum},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FoldKeyDigest(c.digest), c.checksum) << c.digest.toHex().constData();
    }
}

TEST(KeyChecksum, KnownDigestsAndRepeatability) {
    QByteArray digest;
    EXPECT_EQ(KeyChecksum(u(kHorseReduced), &digest), kHorseChecksum);
    EXPECT_EQ(digest.toHex(), QByteArray(kHorseMd5));
    EXPECT_EQ(KeyChecksum(u(kHorseReduced)), kHorseChecksum);

    EXPECT_EQ(KeyChecksum(u("ABCDEFGHIJKLMNOP"), &digest), kAlphabetChecksum);
    EXPECT_EQ(digest.toHex(), QByteArray(kAlphabetMd5));

    // The digest is taken over the Windows-1252 bytes: ß, É, Š, Ÿ, µ are one byte each.
    EXPECT_EQ(MD5Digest(u("STRA\xc3\x9f" "E\xc3\x89\xc5\xa0\xc5\xb8MU\xc2\xb5X1234"), 17).toHex(),
              QByteArray("1ed8b5a3ae76ffd2bedc9ab4f4eb7217"));

    for (const char *key : {"", "x", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "\xc3\x89T\xc3\x89"}) {
        const int checksum = KeyChecksum(ReducedKey(u(key)));
        EXPECT_GE(checksum, kMinKeyChecksum) << key;
        EXPECT_LE(checksum, kMaxKeyChecksum) << key;
    }
}

TEST(MD5Digest, TakesTheFirstLengthBytesClampedToTheText) {
    const QString text = u("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(MD5Digest(text, 16).toHex(), QByteArray(kAlphabetMd5));
    EXPECT_EQ(MD5Digest(text, 0).toHex(), QByteArray(kEmptyMd5));
    EXPECT_EQ(MD5Digest(text, -5).toHex(), QByteArray(kEmptyMd5));
    EXPECT_EQ(MD5Digest(u("ABCDEFGHIJKLMNOP"), 1000).toHex(), QByteArray(kAlphabetMd5));
}

TEST(KeyUnmappableCharacters, FindsWhatWouldBecomeQuestionMarks) {
    struct Case {
        const char *key;
        const char *unmappable;
    };
    const std::vector<Case> cases = {
        {"Correct Horse Battery Staple", ""},
        {"Schl\xc3\xbcssel f\xc3\xbcr \xe2\x82\xac und \xc2\xb5", ""},  // ü € µ are in the code page
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
         "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87"},                            // each once, in order
        {"good key \xe2\x9c\x93 with a tick", "\xe2\x9c\x93"},
        {"key \xf0\x9f\x94\x91 emoji key", "\xf0\x9f\x94\x91"},
        {"\xce\xb1\xce\xb2\xce\xb3 alpha beta", "\xce\xb1\xce\xb2\xce\xb3"},
        {"d\xc4\xb1sk dotless", ""},  // upper-cased to I before it reaches the engine
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KeyUnmappableCharacters(u(c.key)), u(c.unmappable)) << c.key;
    }
}

TEST(KeyUnmappableCharacters, UnrefusedCyrillicKeysWouldAllCollide) {
    // Why such keys are refused: two different Cyrillic keys of one length give
    // the same engine key and checksum.
    const QString a = u("\xd0\xb0\xd0\xb1\xd0\xb2\xd0\xb3\xd0\xb4\xd0\xb5\xd0\xb6\xd0\xb7"
                        "\xd0\xb8\xd0\xb9\xd0\xba\xd0\xbb\xd0\xbc\xd0\xbd\xd0\xbe\xd0\xbf");
    const QString b = u("\xd1\x80\xd1\x81\xd1\x82\xd1\x83\xd1\x84\xd1\x85\xd1\x86\xd1\x87"
                        "\xd1\x88\xd1\x89\xd1\x8a\xd1\x8b\xd1\x8c\xd1\x8d\xd1\x8e\xd1\x8f");
    EXPECT_EQ(EngineKey(a), EngineKey(b));
    EXPECT_EQ(KeyChecksum(ReducedKey(a)), KeyChecksum(ReducedKey(b)));
    EXPECT_FALSE(KeyUnmappableCharacters(a).isEmpty());
    EXPECT_FALSE(KeyUnmappableCharacters(b).isEmpty());
}

TEST(NormaliseQuickKey, TrimsAndCollapsesSpacesOnly) {
    struct Case {
        const char *typed;
        const char *kept;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"     ", ""},
        {"  My  Secret   Key  ", "My Secret Key"},
        {"one two", "one two"},
        {"\tTab  inside\t", "\tTab inside\t"},  // tabs are not spaces here
        {"x \t y", "x \t y"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NormaliseQuickKey(u(c.typed)), u(c.kept)) << c.typed;
    }
}

TEST(KeyRefusal, GivesTheFirstReasonCountingCodePoints) {
    const QString emoji = u("\U0001F642");  // two UTF-16 units, one character
    const struct {
        const char *name;
        QString key;
        KeyPurpose purpose;
        KeyRefusalReason reason;
        int length;
        QString characters;
    } cases[] = {
        {"admissible", u("correct horse battery staple"), KeyPurpose::Message, KeyRefusalReason::None, 0, {}},
        {"15 significant", u("abc def ghi jkl mno"), KeyPurpose::Message, KeyRefusalReason::TooShort, 15, {}},
        {"short, for a checksum", u("abc def"), KeyPurpose::Checksum, KeyRefusalReason::None, 0, {}},
        {"64 characters", QString(64, u'k'), KeyPurpose::Message, KeyRefusalReason::None, 0, {}},
        {"65 characters", QString(65, u'k'), KeyPurpose::Checksum, KeyRefusalReason::TooLong, 65, {}},
        // 40 characters but 80 UTF-16 units: unmappable, never "too long".
        {"emoji", emoji.repeated(40), KeyPurpose::Message, KeyRefusalReason::Unmappable, 0, emoji},
        {"unmappable before too long", u("λ") + QString(70, u'k'), KeyPurpose::Message,
         KeyRefusalReason::Unmappable, 0, u("λ")},
        {"too long before too short", QString(65, u' '), KeyPurpose::Message, KeyRefusalReason::TooLong, 65, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KeyRefusalResult refusal = KeyRefusal(c.key, c.purpose);
        EXPECT_EQ(refusal.reason, c.reason);
        EXPECT_EQ(refusal.refused(), c.reason != KeyRefusalReason::None);
        EXPECT_EQ(refusal.length, c.length);
        EXPECT_EQ(ToQString(refusal.characters), c.characters);
    }
}
