// Mail sources copied whole: their encoded text parts are decoded in place,
// everything else stays as it was.
#include "core/message/MailSource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tessaline;

namespace {

TEST(MailSource, EncodedTextPartsAreDecodedInPlace) {
    struct Case {
        const char *name;
        std::u16string source;
        std::optional<std::u16string> expected;  // nothing: the source stays
    };
    // The shared mail head, which opens part b1; each case adds one part's headers and body after
    // it.
    const std::u16string head = u"From: ann@example.org\r\nMIME-Version: 1.0\r\n"
                                u"Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n--b1\r\n";
    const std::u16string qpUtf8 = u"Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
    const std::u16string qpLatin1 =
        u"Content-Type: text/plain; charset=ISO-8859-1\r\nContent-Transfer-Encoding: Quoted-Printable\r\n\r\n";
    const std::u16string base64 = u"Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    // In the expected texts a soft break "=" disappears along with its CR LF, =3D becomes "=", and
    // a leading byte-order mark is dropped. Once any sequence is not UTF-8, the whole part is read
    // byte by byte, so even a raw é turns into Ã©. Header lines never change.
    const Case cases[] = {
        {"quoted-printable, UTF-8", head + qpUtf8 + u"=C2=A0=C2=A0ABCD=\r\nEFGH a=3Db caf=C3=A9 =\r\n\r\n--b1--\r\n",
         head + qpUtf8 + u"\u00A0\u00A0ABCDEFGH a=b caf\u00E9 \r\n--b1--\r\n"},
        {"quoted-printable, long lines with raw and encoded characters anywhere",
         head + qpUtf8 + u"The quick brown fox=20jumps over=\r\n the lazy dog, caf\u00E9 au lait and na=C3=AFve a=3Db=\r\n\r\n--b1--\r\n",
         head + qpUtf8 + u"The quick brown fox jumps over the lazy dog, caf\u00E9 au lait and na\u00EFve a=b\r\n--b1--\r\n"},
        {"quoted-printable, Latin-1", head + qpLatin1 + u"=A0caf=E9\r\n--b1--\r\n",
         head + qpLatin1 + u"\u00A0caf\u00E9\r\n--b1--\r\n"},
        {"quoted-printable, not UTF-8 though it says so", head + qpUtf8 + u"caf=E9\r\n--b1--\r\n",
         head + qpUtf8 + u"caf\u00E9\r\n--b1--\r\n"},
        {"quoted-printable, a byte-order mark and a character beyond the first plane",
         head + qpUtf8 + u"=EF=BB=BFsmile =F0=9F=99=82\r\n--b1--\r\n", head + qpUtf8 + u"smile \U0001F642\r\n--b1--\r\n"},
        {"quoted-printable, a sequence cut short by a character: no UTF-8 anywhere",
         head + qpUtf8 + u"=C3a=A9 caf\u00E9\r\n--b1--\r\n", head + qpUtf8 + u"\u00C3a\u00A9 caf\u00C3\u00A9\r\n--b1--\r\n"},
        {"base64 text", head + base64 + u"SGVsbG8s\r\nIEFubg==\r\n--b1--\r\n",
         head + base64 + u"Hello, Ann\r\n--b1--\r\n"},
        {"base64 image stays",
         head + u"Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\nSGVsbG8s\r\n--b1--\r\n", std::nullopt},
        {"broken base64 stays", head + base64 + u"SGV=sbG8\r\n--b1--\r\n", std::nullopt},
        {"no transfer encoding", u"Content-Type: text/plain\r\n\r\n=C2=A0 SGVsbG8s\r\n", std::nullopt},
        {"headers and parameters in capitals, blanks around the parameter's \"=\"",
         u"CONTENT-TYPE: multipart/alternative; BOUNDARY = \"b2\"\r\n\r\n--b2\r\nCONTENT-TYPE: TEXT/PLAIN; CHARSET=UTF-8\r\n"
         u"CONTENT-TRANSFER-ENCODING: QUOTED-PRINTABLE\r\n\r\ncaf=C3=A9\r\n--b2--\r\nnot=20decoded\r\n",
         u"CONTENT-TYPE: multipart/alternative; BOUNDARY = \"b2\"\r\n\r\n--b2\r\nCONTENT-TYPE: TEXT/PLAIN; CHARSET=UTF-8\r\n"
         u"CONTENT-TRANSFER-ENCODING: QUOTED-PRINTABLE\r\n\r\ncaf\u00E9\r\n--b2--\r\nnot=20decoded\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the optionals checks both whether something was decoded and the whole
        // resulting source, headers and boundaries included.
        EXPECT_EQ(DecodeMailSource(c.source), c.expected);
    }
}

TEST(MailSource, APartEndsAtItsBoundaryAmongThousands) {
    std::u16string declarations;
    // 5,000 multipart declarations, each with its own boundary, so the end of the part has to be
    // found among many boundaries.
    for (int b = 0; b < 5000; ++b) {
        const std::string line = "Content-Type: multipart/mixed; boundary=\"=_" + std::to_string(b) + "\"\r\n";
        declarations += std::u16string(line.begin(), line.end());
    }
    // The part opens at the boundary =_4711.
    const std::u16string part = u"\r\n--=_4711\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
    // A word that only begins with a boundary is text; the boundary itself
    // may have blanks behind it.
    const std::u16string source = declarations + part + u"caf=C3=A9\r\n--=_47110 stays\r\n--=_12 \r\nnot=20decoded\r\n";
    // Only the part's body is decoded. --=_47110 is not a boundary line, while --=_12, another
    // declared boundary with a blank behind it, ends the part, so not=20decoded after it stays as
    // it is.
    EXPECT_EQ(DecodeMailSource(source), declarations + part + u"caf\u00E9\r\n--=_47110 stays\r\n--=_12 \r\nnot=20decoded\r\n");
}

TEST(MailSource, Base64IsReadStrictly) {
    struct Case {
        const char *encoded;
        std::optional<std::string> decoded;
    };
    // Padding may be left off entirely but not given in part: "SGVsbA=" with one '=' where two are
    // due fails. So do an '=' in the middle, a third '=', a blank and a byte outside the alphabet,
    // while the empty string decodes to empty.
    const Case cases[] = {
        {"SGVsbG8=", "Hello"},  {"SGVsbG8", "Hello"},        {"SGVsbA==", "Hell"}, {"", ""},
        {"SGV=sbG8", std::nullopt}, {"SGVsbG8===", std::nullopt}, {"SGVs bG8=", std::nullopt},
        {"SGVsbA=", std::nullopt},  {"SG\xC3\xA4" "bG8=", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(DecodeBase64(c.encoded), c.decoded);
    }
}

}  // namespace
