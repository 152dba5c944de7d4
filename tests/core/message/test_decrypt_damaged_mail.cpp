// Decryption through the engine of messages damaged the way mail programs
// damage them: quoted, indented, rewrapped, sprinkled with invisible
// characters, dot-stuffed, or left in the mail's transfer encoding. What the
// block search alone reads stays as it was; what it cannot read the tolerant
// search recovers and says so; and what must not decrypt still fails, with
// exactly the notice the block search on its own leads to.
#include "tests/core/message/SharedRoutinesTest.h"

#include "core/message/BlockFinder.h"
#include "core/text/Entries.h"
#include "core/text/Unicode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

const std::u16string kKey = u"Correct Horse Battery Staple";
const std::u16string kOtherKey = u"an entirely different key";
// The text holds a CR LF and a TAB, so the decrypted text is compared with every character kept,
// not only the visible ones.
const std::u16string kText = u"Meet me at the old harbour at six.\r\n\tBring the charts, and the brass lamp.";

class DamagedMail : public SharedRoutinesTest {
protected:
    static std::u16string encrypt(std::u16string_view text, std::u16string_view key = kKey) {
        return AsText(encryptWith(text, key));
    }

    // The tolerant switch is put back to true after each run, so that one call made with false
    // does not carry that setting into the next call on routines().
    static DecryptOutcome decrypt(const std::u16string &clipboard, bool tolerant, std::u16string_view key = kKey) {
        routines().setTolerantSearch(tolerant);
        DecryptOutcome outcome = routines().DecryptMessage(clipboard, key);
        routines().setTolerantSearch(true);
        return outcome;
    }
};

// Splits at each CR LF and drops the pair, so an empty line between two pairs gives an empty
// entry. The input is expected to end in CR LF, so that the last find lands on the final pair
// rather than returning npos.
std::vector<std::u16string> linesOf(const std::u16string &message) {
    std::vector<std::u16string> lines;
    for (std::size_t start = 0; start < message.size();) {
        const std::size_t end = message.find(u"\r\n", start);
        lines.push_back(message.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The separator goes only between neighbouring lines, never before the first or after the last;
// with a space, the whole message becomes one long line.
std::u16string joined(const std::vector<std::u16string> &lines, std::u16string_view separator) {
    std::u16string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += separator;
        out += lines[i];
    }
    return out;
}

// The lines of message, each with prefix in front and lineEnd behind.
std::u16string relined(const std::u16string &message, std::u16string_view prefix, std::u16string_view lineEnd) {
    std::u16string out;
    for (const std::u16string &line : linesOf(message)) {
        out += prefix;
        out += line;
        // lineEnd takes the place of the CR LF that linesOf removed. An empty prefix with a
        // lineEnd of CR LF gives the message back unchanged.
        out += lineEnd;
    }
    return out;
}

// Every tenth character of each line followed by mark.
std::u16string sprinkled(const std::u16string &message, std::u16string_view mark) {
    std::u16string out;
    for (const std::u16string &line : linesOf(message)) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            out += line[i];
            // i % 10 == 9 puts mark after the 10th, 20th and later characters. A line of 25
            // characters gets marks after positions 9 and 19, and none at its end.
            if (i % 10 == 9) out += mark;
        }
        out += u"\r\n";
    }
    return out;
}

// Quoted-printable of text's UTF-8, lines broken softly at 76 characters.
std::u16string quotedPrintable(std::u16string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::u16string out;
    std::size_t column = 0;
    for (const char byte : ToUtf8(text)) {
        const auto b = static_cast<unsigned char>(byte);
        std::u16string piece;
        // Printable ASCII other than '=', and the space, stay as they are. Every other byte, UTF-8
        // lead and continuation bytes included, becomes =XX; a no-break space, UTF-8 C2 A0,
        // becomes =C2=A0.
        if ((b >= 33 && b <= 126 && b != '=') || b == ' ')
            piece = std::u16string(1, b);
        else
            piece = {u'=', static_cast<char16_t>(kHex[b >> 4]), static_cast<char16_t>(kHex[b & 15])};
        // A soft break, "=" and CR LF, goes in before any piece that would take the line past 75
        // characters. With the trailing '=' no line exceeds 76, and a three-character =XX is never
        // split across two lines.
        if (column + piece.size() > 75) {
            out += u"=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    }
    return out;
}

// Base64 of the text's UTF-8, cut into lines of 76 characters, each closed by CR LF.
std::u16string base64Lines(std::u16string_view text) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string bytes = ToUtf8(text);
    std::string encoded;
    // Each group of three bytes gives four characters. A last group of one byte gives two
    // characters and "==", and one of two bytes gives three and "=". For "Hi" (48 69) the group is
    // 0x486900, which gives SGk=.
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        encoded += kAlphabet[(group >> 18) & 63];
        encoded += kAlphabet[(group >> 12) & 63];
        encoded += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        encoded += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    std::u16string out;
    for (std::size_t i = 0; i < encoded.size(); i += 76) out += FromAscii(encoded.substr(i, 76)) + u"\r\n";
    return out;
}

// A whole mail source with one text/plain part inside a multipart body, its transfer encoding
// named by encoding. The body goes in as given, so it must already be written in that encoding.
std::u16string mailSource(std::u16string_view encoding, const std::u16string &body) {
    return u"From: Ann <ann@example.org>\r\nTo: Tom <tom@example.org>\r\nSubject: the figures\r\n"
           u"MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"=_b7\"\r\n\r\n"
           u"--=_b7\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: " +
           std::u16string(encoding) + u"\r\n\r\n" + body + u"\r\n--=_b7--\r\n";
}

// The search resumes after the inserted text. A replacement that contains from, such as CR LF "."
// turned into CR LF "..", is therefore not replaced again.
std::u16string replaced(std::u16string s, std::u16string_view from, std::u16string_view to) {
    for (std::size_t at = s.find(from); at != std::u16string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

void expectSameNotice(const MessageNotice &a, const MessageNotice &b) {
    EXPECT_EQ(a.textEntry, b.textEntry);
    EXPECT_EQ(a.titleEntry, b.titleEntry);
    EXPECT_EQ(a.icon, b.icon);
    EXPECT_EQ(a.form, b.form);
    EXPECT_EQ(a.number, b.number);
}

// `tolerant` says whether the block search alone fails there, so that the
// recovery is owed to the tolerant search.
TEST_F(DamagedMail, StillDecryptsToTheSentText) {
    const std::u16string m = encrypt(kText);
    // The message as one run of symbols with no line breaks, for the cases where the mail lost
    // them.
    const std::u16string symbols = replaced(m, u"\r\n", u"");
    // Made with another key, so it is a message that kKey cannot decipher, placed ahead of m.
    const std::u16string other = encrypt(u"Not for you.", kOtherKey);
    const struct {
        const char *name;
        std::u16string clipboard;
        bool tolerant;
    } cases[] = {
        {"undamaged, between paragraphs", u"Hi Tom,\r\n\r\n" + m + u"\r\nRegards, Ann\r\n", false},
        {"quoted with \"> \"", u"On Monday, Ann wrote:\r\n> Hi Tom,\r\n>\r\n" + relined(m, u"> ", u"\r\n") + u">\r\n> Ann\r\n",
         true},
        {"quoted twice", u"Tom wrote:\r\n> Ann wrote:\r\n> >\r\n" + relined(m, u"> > ", u"\r\n") + u"> >\r\n", true},
        {"quoted with \">\" alone", u"Ann wrote:\r\n>\r\n" + relined(m, u">", u"\r\n"), true},
        {"indented by a TAB", u"Here:\r\n\r\n" + relined(m, u"\t", u"\r\n"), true},
        {"non-breaking spaces around the lines (HTML as text)", relined(m, u"\u00A0\u00A0", u"\u00A0\r\n"), true},
        {"blanks behind every line", relined(m, u"", u"  \r\n"), true},
        {"soft hyphens inside the lines", sprinkled(m, u"\u00AD"), true},
        {"zero-width spaces and a byte-order mark", u"\uFEFF" + sprinkled(m, u"\u200B"), true},
        {"LF CR line ends", u"Hi,\n\r\n\r" + relined(m, u"", u"\n\r") + u"\n\rAnn", true},
        {"CR CR LF line ends", u"Hi,\r\r\n\r\r\n" + relined(m, u"", u"\r\r\n") + u"\r\r\nAnn", true},
        {"lone CR line ends", u"Hi,\r\r" + relined(m, u"", u"\r") + u"\rAnn", false},
        {"double-spaced lines", u"Hi,\r\n\r\n" + relined(m, u"", u"\r\n\r\n") + u"Ann\r\n", true},
        {"line breaks turned into spaces", u"Hi Tom,\r\nhere it is:\r\n" + joined(linesOf(m), u" ") + u"\r\nRegards\r\n",
         true},
        {"line breaks lost inside a line of prose", u"Here it is: " + symbols + u" Regards, Ann", true},
        {"every line end removed, words glued on both sides", u"Hi Tom,Talk to you soon." + symbols + u"RegardsAnn",
         true},
        {"signature directly below", m + u"Regards\r\nAnn\r\n", true},
        {"short lines directly above", u"Best wishes\r\nRegards\r\nTom\r\n" + m, true},
        {"second of two messages, the first for another key", other + u"\r\n" + m, true},
        {"mail source, quoted-printable",
         mailSource(u"quoted-printable", quotedPrintable(u"\u00A0Hi Tom, here it is: " + symbols + u" Ann")), true},
        {"mail source, base64", mailSource(u"base64", base64Lines(u"Hi Tom,\r\n\r\n" + m + u"Ann\r\n")), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is decrypted with the tolerant search on, and then once more with it off.
        const DecryptOutcome outcome = decrypt(c.clipboard, true);
        ASSERT_TRUE(outcome.succeeded) << outcome.notice.textEntry;
        EXPECT_EQ(outcome.text, kText);
        // The main notice is the plain decryption notice either way; a tolerant recovery is
        // reported in the separate recoveryNotice.
        EXPECT_EQ(outcome.notice.textEntry, entries::kDecrypted);
        EXPECT_EQ(outcome.recoveredTolerantly, c.tolerant);
        // With the tolerant search off, a case must fail exactly when it is marked tolerant. A
        // case marked false thus shows that the block search reads it unaided, and one marked true
        // shows that only the tolerant search could.
        EXPECT_EQ(decrypt(c.clipboard, false).succeeded, !c.tolerant);
        if (c.tolerant) {
            EXPECT_EQ(outcome.recoveryNotice.textEntry, entries::kRecoveredTolerantly);
            EXPECT_EQ(outcome.recoveryNotice.titleEntry, entries::kDecryptTitle);
            EXPECT_EQ(outcome.recoveryNotice.icon, NoticeIcon::Information);
        } else {
            // A message that the block search reads by itself carries no recovery notice at all.
            EXPECT_TRUE(outcome.recoveryNotice.isEmpty());
        }
    }
}

// SMTP doubles a full stop that begins a line; a message has such a line now
// and then, so take the first text whose message does. The texts differ in
// length, as the line lengths and the header are drawn from it.
TEST_F(DamagedMail, DotStuffingIsUndone) {
    std::u16string text;
    std::u16string m;
    // Lengthens the text one full stop at a time, giving "Dot", "Dot.", "Dot.." and so on for up
    // to 400 tries, until some line of the message begins with a full stop.
    for (std::size_t i = 0; i < 400 && m.find(u"\r\n.") == std::u16string::npos; ++i) {
        text = u"Dot" + std::u16string(i, u'.');
        m = encrypt(text);
    }
    // Fails here if none of the 400 texts gave such a line.
    ASSERT_NE(m.find(u"\r\n."), std::u16string::npos);
    // Each full stop that begins a line is doubled, and a lone "." line follows the message as
    // SMTP's end of data; decryption must still give back the text.
    const std::u16string stuffed = u"Hi,\r\n\r\n" + replaced(m, u"\r\n.", u"\r\n..") + u"\r\n.\r\n";
    const DecryptOutcome outcome = decrypt(stuffed, true);
    ASSERT_TRUE(outcome.succeeded) << outcome.notice.textEntry;
    EXPECT_EQ(outcome.text, text);
    // The doubled dots are read by way of the tolerant search, and the outcome says so.
    EXPECT_TRUE(outcome.recoveredTolerantly);
}

TEST_F(DamagedMail, WhatCannotBeReadFailsAsBefore) {
    // Letters that hardly compress: the enciphered body then spans most of the
    // message, and the symbol changed below lies in it rather than in the
    // header's filler, which deciphering never reads.
    std::u16string text;
    // A linear congruential generator seeded with 1. The top byte of each state, taken modulo 26,
    // picks a letter, which makes the same 1500 letters on every run.
    for (std::uint32_t state = 1; text.size() < 1500;) {
        state = state * 1664525u + 1013904223u;
        text += static_cast<char16_t>(u'a' + (state >> 24) % 26);
    }
    const std::u16string m = encrypt(text);
    const std::u16string quoted = relined(m, u"> ", u"\r\n");
    std::u16string changed = quoted;
    // Starts three quarters of the way into the quoted message and moves on to the first message
    // symbol, so the change falls on a symbol and not on a "> " prefix or a line break.
    std::size_t at = changed.size() * 3 / 4;
    while (!IsMessageSymbol(changed[at])) ++at;
    // Swapping A and B means the new character always differs from the one it replaces.
    changed[at] = changed[at] == u'A' ? u'B' : u'A';
    std::vector<std::u16string> shortened = linesOf(quoted);
    // Removes the fourth line of the quoted message, so a whole line of symbols is missing.
    shortened.erase(shortened.begin() + 3);
    const std::u16string otherA = encrypt(u"First, not for you.", kOtherKey);
    const std::u16string otherB = encrypt(u"Second, not for you either.", u"yet another key of ours");
    // The message quoted below mail headers, as a reply carries it.
    const std::u16string reply = u"From: Ann <ann@example.org>\r\nSubject: Re: figures\r\n\r\nAnn wrote:\r\n" +
                                 relined(m, u"> ", u"\r\n") + u">\r\n> Regards\r\n";
    // found: the block search finds nothing, and the tolerant search a
    // message that does not decrypt, which is what the person must hear;
    // otherwise the block search's own failure stands.
    const struct {
        const char *name;
        std::u16string clipboard;
        std::u16string key;
        bool found;
    } cases[] = {
        {"a symbol changed", changed, kKey, true},
        {"a line lost", joined(shortened, u"\r\n"), kKey, true},
        {"wrong key", m, kOtherKey, false},
        {"wrong key, quoted", quoted, kOtherKey, true},
        {"wrong key, quoted reply rewrapped at 60 columns", reply, kOtherKey, true},
        {"two messages, none for this key", otherA + u"\r\nand\r\n\r\n" + relined(otherB, u"> ", u"\r\n"), kKey,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same clipboard is decrypted with the tolerant search off and then on; plain holds
        // the block search's own result to compare against.
        const DecryptOutcome plain = decrypt(c.clipboard, false, c.key);
        const DecryptOutcome outcome = decrypt(c.clipboard, true, c.key);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_FALSE(outcome.textRead);
        // A failure never counts as a tolerant recovery and never carries a recovery notice.
        EXPECT_FALSE(outcome.recoveredTolerantly);
        EXPECT_TRUE(outcome.recoveryNotice.isEmpty());
        // In these cases the block search finds no block, and the message that the tolerant search
        // finds but cannot decrypt replaces that NoBlock as the reported failure.
        if (c.found) {
            EXPECT_EQ(plain.reason, OutcomeReason::NoBlock);
            EXPECT_EQ(outcome.reason, OutcomeReason::FoundNotDecrypted);
            EXPECT_EQ(outcome.notice.textEntry, entries::kFoundNotDecrypted);
            EXPECT_EQ(outcome.notice.titleEntry, entries::kErrorTitle);
            EXPECT_EQ(outcome.notice.icon, NoticeIcon::Exclamation);
        } else {
            // In all other cases the tolerant search must leave the block search's failure as it
            // was: the same engine code, and the same notice field by field.
            EXPECT_EQ(outcome.engineCode, plain.engineCode);
            expectSameNotice(outcome.notice, plain.notice);
        }
    }
}

}  // namespace
