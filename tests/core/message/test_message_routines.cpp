// The Encrypt and Decrypt buttons end to end through the engine library built
// beside the tests, without the toolkit: the known-answer messages, the
// refusals, round trips, pasted and quoted mail, wrong keys, the characters
// Windows-1252 lacks, line breaks, and the engine wrapper's buffers.
#include "tests/core/message/SharedRoutinesTest.h"
#include "tests/core/message/MessageVectorFile.h"

#include "core/keys/KeyRules.h"
#include "core/message/BlockFinder.h"
#include "core/message/MessageRoutines.h"
#include "core/text/Entries.h"
#include "core/text/LineEnds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

using namespace tessaline;

namespace {

// Every test here uses this key unless it gives its own. The key tests further down compare other
// spellings of it.
const std::u16string kKey = u"Correct Horse Battery Staple";

// A text of n zero characters in pages of the system's that hold no memory
// until they are read: room for a text at the search's bound, which a test
// that never reads it need not fill.
class UntouchedText {
public:
    // The byte count is two per char16_t, and it is kept because munmap needs the length again in
    // the destructor.
    explicit UntouchedText(std::size_t n) : m_bytes(n * sizeof(char16_t)) {
#ifdef _WIN32
        m_pages = ::VirtualAlloc(nullptr, m_bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY);
#else
        // With MAP_NORESERVE and read-only protection, the system supplies zeroed pages only when
        // they are touched. A mapping past kMaxMailSize characters therefore costs nothing, as
        // long as the refusal comes before any read.
        m_pages = ::mmap(nullptr, m_bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        // mmap reports failure as MAP_FAILED, not null. Turning it into nullptr lets mapped() and
        // the destructor test a single value.
        if (m_pages == MAP_FAILED) m_pages = nullptr;
#endif
    }
    ~UntouchedText() {
        // A failed mapping has nothing to release.
        if (!m_pages) return;
#ifdef _WIN32
        ::VirtualFree(m_pages, 0, MEM_RELEASE);
#else
        ::munmap(m_pages, m_bytes);
#endif
    }
    UntouchedText(const UntouchedText &) = delete;
    UntouchedText &operator=(const UntouchedText &) = delete;

    bool mapped() const { return m_pages != nullptr; }
    // This is a view of n zero characters, valid only while this object lives. Call it only when
    // mapped() is true.
    std::u16string_view text() const {
        return {static_cast<const char16_t *>(m_pages), m_bytes / sizeof(char16_t)};
    }

private:
    std::size_t m_bytes;
    void *m_pages = nullptr;
};

// Prose of exactly n characters, not ending in a space.
std::u16string Prose(std::size_t n) {
    // The sentence repeats until there are at least n characters, is cut to n - 1, and gets a
    // closing period. Trimming spaces then cannot shorten it, so Prose(300) stays 300 characters.
    // n must be at least 1.
    std::u16string text;
    while (text.size() < n) text += u"The quick brown fox, as usual, jumps over the lazy dog. ";
    text.resize(n - 1);
    return text + u'.';
}

std::u16string Replaced(std::u16string text, std::u16string_view from, std::u16string_view to) {
    // Each search starts after the text just inserted, so a replacement that contains the searched
    // text is not replaced again. For example, replacing "\r\n" by "\r\n  " resumes four
    // characters on, past the new break.
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Lines of 44, 48, 52 or 56 symbols, the last 8 to 60, each ended by CR LF.
void ExpectMessageShape(const std::string &message) {
    // Without a final CR LF, the loop below could not count on finding a break after every line
    // start.
    ASSERT_TRUE(message.ends_with("\r\n"));
    std::size_t start = 0;
    for (int line = 0; start < message.size(); ++line) {
        const std::size_t end = message.find("\r\n", start);
        const std::size_t length = end - start;
        // A line is the last one when its CR LF ends the message. Every earlier line must have one
        // of the four full lengths.
        if (end + 2 < message.size())
            EXPECT_TRUE(length == 44 || length == 48 || length == 52 || length == 56) << "line " << line << " has " << length;
        else
            EXPECT_TRUE(length >= 8 && length <= 60) << "last line has " << length;
        // Every character between the breaks must be a message symbol, so a stray space or any
        // other character inside a line fails the check.
        for (std::size_t i = start; i < end; ++i)
            ASSERT_TRUE(IsMessageSymbol(static_cast<unsigned char>(message[i]))) << "line " << line;
        start = end + 2;
    }
}

class MessageRoutinesTest : public SharedRoutinesTest {
protected:
    // Shorthand for encrypting with kKey and keeping only the message text.
    static std::string encrypt(std::u16string_view text) { return encryptWith(text, kKey); }
};

TEST_F(MessageRoutinesTest, KnownAnswerMessagesAreMadeAndReadExactly) {
    // Decryption is compared with v.decrypted, not v.text, because unmappable characters come back
    // as "?". When there are none, the vector reader makes the two equal.
    for (const vectors::MessageVector &v : vectors::ReadAllVectors()) {
        SCOPED_TRACE(v.name);
        const EncryptOutcome encrypted = routines().EncryptMessage(v.text, v.key);
        ASSERT_TRUE(encrypted.succeeded) << encrypted.notice.textEntry;
        EXPECT_EQ(encrypted.messageText, v.message);
        EXPECT_EQ(static_cast<std::size_t>(encrypted.result), v.message.size());
        EXPECT_EQ(static_cast<std::size_t>(encrypted.unmappableCount), v.unmappable);

        const DecryptOutcome decrypted = routines().DecryptMessage(AsText(v.message), v.key);
        EXPECT_TRUE(decrypted.succeeded) << decrypted.notice.textEntry << " " << decrypted.engineCode;
        EXPECT_EQ(decrypted.text, v.decrypted);
        // None of the known-answer messages needs the tolerant search.
        EXPECT_FALSE(decrypted.recoveredTolerantly);
    }
}

TEST_F(MessageRoutinesTest, EncryptRefusesBeforeTheEngineRuns) {
    struct Case {
        const char *name;
        std::u16string text;
        std::u16string key;
        OutcomeReason reason;
        int entry;
        int title;
        NoticeForm form;
        std::u16string keptText;
    };
    // These cases fix the order of the checks. A text of spaces only is reported as empty before a
    // missing key is, and a missing key is reported before a text over the limit. A key of spaces
    // and TABs counts as no key, and the kept text is the text with its spaces trimmed.
    const Case cases[] = {
        {"empty", u"", kKey, OutcomeReason::EmptyText, entries::kEmptyText, entries::kEncryptTitle,
         NoticeForm::Plain, u""},
        {"only spaces, and no key", u"     ", u"", OutcomeReason::EmptyText, entries::kEmptyText,
         entries::kEncryptTitle, NoticeForm::Plain, u""},
        {"no key", u" Hi ", u"", OutcomeReason::NoKey, entries::kNoKey, entries::kEncryptTitle,
         NoticeForm::Exclaimed, u"Hi"},
        {"a key of spaces only", u"Hi", u"   \t ", OutcomeReason::NoKey, entries::kNoKey, entries::kEncryptTitle,
         NoticeForm::Exclaimed, u"Hi"},
        {"too long, and no key", Prose(kMaxMessageSize + 1), u"", OutcomeReason::NoKey, entries::kNoKey,
         entries::kEncryptTitle, NoticeForm::Exclaimed, Prose(kMaxMessageSize + 1)},
        {"too long", Prose(kMaxMessageSize + 1), kKey, OutcomeReason::TextTooLong, entries::kTextTooLarge,
         entries::kTooLargeTitle, NoticeForm::OverSize, Prose(kMaxMessageSize + 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EncryptOutcome outcome = routines().EncryptMessage(c.text, c.key);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_TRUE(outcome.messageText.empty());
        EXPECT_EQ(outcome.text, c.keptText);
        EXPECT_EQ(outcome.notice.textEntry, c.entry);
        EXPECT_EQ(outcome.notice.titleEntry, c.title);
        EXPECT_EQ(outcome.notice.form, c.form);
    }
    EXPECT_EQ(routines().EncryptMessage(Prose(kMaxMessageSize + 1), kKey).notice.number, kMaxMessageSize);
    EXPECT_EQ(routines().EncryptMessage(u"Hi", u"").notice.icon, NoticeIcon::None);
}

TEST_F(MessageRoutinesTest, DecryptRefusesWhatHoldsNoMessage) {
    // This is a real message for kKey, then the same message in two other forms: with two spaces
    // before every line, and with "> " before every line and LF line ends, as a mail reply would
    // quote it.
    const std::u16string message = AsText(encrypt(u"Hi"));
    const std::u16string indented = u"  " + Replaced(message, u"\r\n", u"\r\n  ");
    const std::u16string quoted = u"> " + Replaced(message, u"\r\n", u"\n> ");
    struct Case {
        const char *name;
        std::u16string clipboard;
        std::u16string key;
        OutcomeReason reason;
        int entry;
        int title;
        bool looksQuoted;
    };
    // A clipboard of 299 characters is refused by length alone. One of 300 passes the length check
    // and is searched, so plain prose of 300 gives NoBlock. 300 is therefore the least a clipboard
    // may hold.
    const Case cases[] = {
        {"empty clipboard", u"", kKey, OutcomeReason::ClipboardEmpty, entries::kClipboardEmpty,
         entries::kMessageTitle, false},
        {"299 characters", Prose(299), kKey, OutcomeReason::ClipboardTooShort, entries::kClipboardTooShort,
         entries::kMessageTitle, false},
        {"300 characters of prose", Prose(300), kKey, OutcomeReason::NoBlock, entries::kNoMessageBlock,
         entries::kMessageTitle, false},
        {"no key", message, u"", OutcomeReason::NoKey, entries::kNoKey, entries::kDecryptTitle, false},
        {"every line indented", indented, kKey, OutcomeReason::NoBlock, entries::kNoMessageBlock,
         entries::kMessageTitle, true},
        {"quoted in a reply", quoted, kKey, OutcomeReason::NoBlock, entries::kNoMessageBlock, entries::kMessageTitle,
         true},
    };
    // The block search on its own: the tolerant search reads past indentation.
    routines().setTolerantSearch(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DecryptOutcome outcome = routines().DecryptMessage(c.clipboard, c.key);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.reason, c.reason);
        // Only the indented and quoted clipboards are flagged as looking quoted or indented.
        EXPECT_EQ(outcome.looksQuotedOrIndented, c.looksQuoted);
        EXPECT_FALSE(outcome.textRead);
        // None of these refusals reaches the engine, so no engine code is set.
        EXPECT_EQ(outcome.engineCode, 0);
        EXPECT_EQ(outcome.notice.textEntry, c.entry);
        EXPECT_EQ(outcome.notice.titleEntry, c.title);
    }
    // The most a decryption searches: beyond it, the clipboard is refused
    // before any of it is read.
    {
        const UntouchedText huge(static_cast<std::size_t>(kMaxMailSize) + 1);
        ASSERT_TRUE(huge.mapped());
        const DecryptOutcome outcome = routines().DecryptMessage(huge.text(), kKey);
        EXPECT_EQ(outcome.reason, OutcomeReason::ClipboardTooLong);
        EXPECT_EQ(outcome.notice.textEntry, entries::kClipboardTooLong);
        EXPECT_EQ(outcome.notice.number, kMaxMailSize);
        // One character fewer, exactly kMaxMailSize, is not refused by DecryptTextRefusal, so the
        // bound itself is allowed.
        EXPECT_TRUE(DecryptTextRefusal(huge.text().substr(1)).isEmpty());
    }
    // Every later call in this test relies on the tolerant search, the quoted mail below first of
    // all.
    routines().setTolerantSearch(true);
    // With the tolerant search, the quoted and indented messages are read.
    for (const std::u16string &clipboard : {indented, quoted}) {
        const DecryptOutcome outcome = routines().DecryptMessage(clipboard, kKey);
        EXPECT_TRUE(outcome.succeeded);
        // recoveredTolerantly and its own recovery notice tell the user that only the tolerant
        // search could read the message. The plain decryptions elsewhere leave it false.
        EXPECT_TRUE(outcome.recoveredTolerantly);
        EXPECT_EQ(outcome.recoveryNotice.textEntry, entries::kRecoveredTolerantly);
        EXPECT_EQ(outcome.text, u"Hi");
    }
}

TEST_F(MessageRoutinesTest, TextsComeBackUnchangedAndTheSameTextGivesTheSameMessage) {
    // The texts are a single character, TABs and CR LF inside and at the ends, signs beyond ASCII
    // that Windows-1252 still holds, and prose exactly at the limit.
    const std::u16string texts[] = {
        u"H",
        u"\t\tIndented by TABs,\r\nwith\tTABs and CR LF inside.\r\n\r\n",
        u"Grüße aus Köln – 5 € für das Café, naïve «quotes» ÿ",
        Prose(kMaxMessageSize),
    };
    for (const std::u16string &text : texts) {
        // Only the first 40 characters go into the trace, so the limit-sized prose does not flood
        // the output.
        SCOPED_TRACE(ToUtf8(text.substr(0, 40)));
        const EncryptOutcome encrypted = routines().EncryptMessage(text, kKey);
        ASSERT_TRUE(encrypted.succeeded);
        EXPECT_EQ(encrypted.text, text);
        EXPECT_EQ(encrypted.unmappableCount, 0);
        EXPECT_EQ(static_cast<std::size_t>(encrypted.result), encrypted.messageText.size());
        EXPECT_EQ(encrypted.notice.textEntry, entries::kEncrypted);
        EXPECT_EQ(encrypted.notice.titleEntry, entries::kEncryptTitle);
        EXPECT_EQ(encrypted.notice.icon, NoticeIcon::None);
        const std::string &message = encrypted.messageText;
        ExpectMessageShape(message);
        // One character still gives a whole block: the header alone is 256 bytes.
        EXPECT_GT(message.size(), 300u);
        // Other work in between leaves the engine in another state.
        EXPECT_EQ(encrypt(u"something else entirely").empty(), false);
        EXPECT_EQ(encrypt(text), message);
        // A different key must give a different message for the same text.
        EXPECT_NE(encryptWith(text, u"another key of enough length"), message);
        const DecryptOutcome decrypted = routines().DecryptMessage(AsText(message), kKey);
        EXPECT_TRUE(decrypted.succeeded);
        EXPECT_EQ(decrypted.reason, OutcomeReason::Succeeded);
        EXPECT_EQ(decrypted.recordError, 0);
        EXPECT_EQ(decrypted.notice.icon, NoticeIcon::None);
        EXPECT_EQ(decrypted.text, text);
        // Nothing was attached, so the decrypted record holds no files.
        EXPECT_TRUE(decrypted.files.empty());
        EXPECT_EQ(decrypted.notice.textEntry, entries::kDecrypted);
        EXPECT_EQ(decrypted.notice.titleEntry, entries::kDecryptTitle);
    }
    // Only the space is trimmed; TABs stay.
    const EncryptOutcome trimmed = routines().EncryptMessage(u"  \tHi\t  ", kKey);
    ASSERT_TRUE(trimmed.succeeded);
    EXPECT_EQ(trimmed.text, u"\tHi\t");
    EXPECT_EQ(routines().DecryptMessage(AsText(trimmed.messageText), kKey).text, u"\tHi\t");
    // TrimSpaces stops at the first character other than a space from each side, keeping the inner
    // TAB, space and x. A text of spaces only trims to empty.
    EXPECT_EQ(TrimSpaces(u"  \t x \t  "), u"\t x \t");
    EXPECT_EQ(TrimSpaces(u"   "), u"");
}

TEST_F(MessageRoutinesTest, MessageIsFoundInPastedMailAndNeverReadUnderAnotherKey) {
    const std::u16string text = u"The crate arrives on Tuesday.";
    const std::u16string message = AsText(encrypt(text));
    // All line breaks are removed, then new ones go in at 100 and at 250. The second position is
    // counted after the first insertion, as if a mail program had rewrapped the lines.
    std::u16string rewrapped = Replaced(message, u"\r\n", u"");
    rewrapped.insert(100, u"\r\n").insert(250, u"\r\n");
    const struct {
        const char *name;
        std::u16string clipboard;
    } pasted[] = {
        {"between paragraphs", u"Dear Ann,\r\n\r\nhere it is, as agreed.\r\n\r\n" + message +
                                   u"\r\nRegards, Bob\r\n\r\n> earlier mail\r\n"},
        {"LF line ends", Replaced(message, u"\r\n", u"\n")},
        {"CR line ends", Replaced(message, u"\r\n", u"\r")},
        {"after Regards and an empty line", u"Regards\r\n\r\n" + message},
        {"first of two", message + u"\r\n" + AsText(encrypt(u"A second message."))},
        {"rewrapped lines", rewrapped},
    };
    // Each pasted form must be found and decrypted to the same text: the block among other mail,
    // lines ended by LF or by CR alone, the first of two messages, and lines of other lengths.
    for (const auto &c : pasted) {
        const DecryptOutcome outcome = routines().DecryptMessage(c.clipboard, kKey);
        EXPECT_TRUE(outcome.succeeded) << c.name;
        EXPECT_EQ(outcome.text, text) << c.name;
    }
    // A signature of letters only directly above joins the block, which the
    // block search on its own then cannot decrypt.
    routines().setTolerantSearch(false);
    // A block was found here, so the failure shows as WrongKeyOrDamage rather than NoBlock. The
    // tolerant search is switched back on right after this call.
    const DecryptOutcome spoiled = routines().DecryptMessage(u"Regards\r\n" + message, kKey);
    routines().setTolerantSearch(true);
    EXPECT_EQ(spoiled.reason, OutcomeReason::WrongKeyOrDamage) << spoiled.notice.textEntry;
    EXPECT_FALSE(spoiled.looksQuotedOrIndented);

    // One symbol changed in the enciphered body (the header around the two
    // hidden length bytes is filler that deciphering never reads).
    const std::u16string longer = AsText(encrypt(Prose(2000)));
    for (std::size_t at : {longer.size() / 2, longer.size() * 3 / 4}) {
        std::u16string damaged = longer;
        while (!IsMessageSymbol(damaged[at])) --at;
        // A becomes B and anything else becomes A, so the symbol always changes.
        damaged[at] = damaged[at] == u'A' ? u'B' : u'A';
        const DecryptOutcome outcome = routines().DecryptMessage(damaged, kKey);
        EXPECT_FALSE(outcome.succeeded) << at;
        EXPECT_EQ(outcome.reason, OutcomeReason::WrongKeyOrDamage) << outcome.notice.textEntry;
    }

    // Case and spacing of a key do not matter; anything else does.
    EXPECT_TRUE(routines().DecryptMessage(message, u" CORRECT  horse\tBattery   staple ").succeeded);
    EXPECT_EQ(AsText(encryptWith(text, u"CORRECTHORSEBATTERYSTAPLE")), message);
    // Even one changed letter, Staple to Stable, must fail. A failed decryption returns no text.
    for (const std::u16string key :
         {u"Correct Horse Battery Stable", u"an entirely different key", u"0123456789abcdefXYZ"}) {
        const DecryptOutcome outcome = routines().DecryptMessage(message, key);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_FALSE(outcome.textRead);
        EXPECT_TRUE(outcome.text.empty());
        EXPECT_EQ(outcome.reason, OutcomeReason::WrongKeyOrDamage);
        EXPECT_EQ(outcome.notice.textEntry, entries::kDecipherFailed) << outcome.engineCode;
        EXPECT_EQ(outcome.notice.titleEntry, entries::kErrorTitle);
    }
}

TEST_F(MessageRoutinesTest, UnmappableCharactersAreCountedAndConfirmed) {
    // Six Cyrillic letters and one emoji give 7: the emoji is two UTF-16 units but counts once.
    const std::u16string text = u"Привет, Hi 🙂";
    EXPECT_EQ(CountUnmappable(text), 7u);
    // Counted in pieces, a surrogate pair across a piece's end included.
    EXPECT_EQ(CountUnmappable(std::u16string(4095, u'a') + u"🙂" + std::u16string(5000, u'Ж')), 5001u);

    std::size_t asked = 0;
    std::u16string named;
    const EncryptOutcome declined =
        routines().EncryptMessage(text, kKey, [&](std::size_t count, std::u16string_view characters) {
            asked = count;
            named = characters;
            return false;
        });
    EXPECT_EQ(asked, 7u);
    // Each character once, in the order of its first appearance.
    EXPECT_EQ(named, u"Привет🙂");
    EXPECT_TRUE(declined.cancelled);
    EXPECT_EQ(declined.reason, OutcomeReason::Cancelled);
    EXPECT_TRUE(declined.messageText.empty());
    EXPECT_TRUE(declined.notice.isEmpty());

    const EncryptOutcome accepted =
        routines().EncryptMessage(text, kKey, [](std::size_t, std::u16string_view) { return true; });
    ASSERT_TRUE(accepted.succeeded);
    EXPECT_EQ(accepted.unmappableCount, 7);
    // Each unmappable character, the emoji included, becomes a single "?" in the record.
    EXPECT_EQ(routines().DecryptMessage(AsText(accepted.messageText), kKey).text, u"??????, Hi ?");

    // Nothing to confirm: the question is not asked.
    bool questioned = false;
    EXPECT_TRUE(routines()
                    .EncryptMessage(u"plain", kKey,
                                    [&](std::size_t, std::u16string_view) { return questioned = true, false; })
                    .succeeded);
    EXPECT_FALSE(questioned);
}

// Every line break goes into the record as CR LF, so that the same text gives
// the same message whichever form its line breaks came in; the limit counts
// the record's characters.
TEST_F(MessageRoutinesTest, LineBreaksGoIntoTheRecordAsCrLf) {
    // The CR LF form of the text is the reference message that the LF-only and CR-only forms must
    // match.
    const std::string reference = encrypt(u"Dear Ann,\r\n\r\nsee you\r\nat noon.");
    for (const std::u16string text : {u"Dear Ann,\n\nsee you\nat noon.", u"Dear Ann,\r\rsee you\rat noon."}) {
        const EncryptOutcome outcome = routines().EncryptMessage(text, kKey);
        ASSERT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.text, text);  // the text box keeps its own form
        EXPECT_EQ(outcome.messageText, reference);
    }
    // Under LineEnds::AsGiven the LFs go into the record unchanged. The message therefore differs,
    // and decrypting gives the LF form back. The setting is restored right after.
    routines().setLineEnds(LineEnds::AsGiven);
    const std::string asGiven = encrypt(u"Dear Ann,\n\nsee you\nat noon.");
    routines().setLineEnds(LineEnds::CrLf);
    EXPECT_NE(asGiven, reference);
    EXPECT_EQ(routines().DecryptMessage(AsText(asGiven), kKey).text, u"Dear Ann,\n\nsee you\nat noon.");

    // At the limit: every LF counts as the two characters it becomes.
    std::u16string atLimit;
    // Each "xxx\n" counts 5 record characters. With the limit of 40,960, the 8191 lines make
    // 40,955 and the five y's bring the total to exactly the limit.
    for (int i = 0; i < kMaxMessageSize / 5 - 1; ++i) atLimit += u"xxx\n";
    atLimit += u"yyyyy";
    ASSERT_EQ(RecordLength(atLimit), static_cast<std::size_t>(kMaxMessageSize));
    EXPECT_TRUE(EncryptTextRefusal(atLimit).isEmpty());
    EXPECT_TRUE(routines().EncryptMessage(atLimit, kKey).succeeded);
    // One more LF adds two record characters and goes over the limit. Counted as given, each LF is
    // one character, 8191 fewer in all, so the same text passes.
    const std::u16string overLimit = atLimit + u'\n';
    EXPECT_EQ(EncryptTextRefusal(overLimit).textEntry, entries::kTextTooLarge);
    EXPECT_EQ(routines().EncryptMessage(overLimit, kKey).reason, OutcomeReason::TextTooLong);
    EXPECT_TRUE(EncryptTextRefusal(overLimit, LineEnds::AsGiven).isEmpty());
}

TEST_F(MessageRoutinesTest, RunEngineRoundTripsInPlace) {
    const std::string key = EngineKey(kKey);
    std::string buffer = "5\tHello\t";
    // The same buffer serves as input and output. Enciphering returns the new length, which is
    // more than the 256-byte header, and resizes the buffer to it. Deciphering returns the 8
    // original bytes.
    const int enciphered = routines().RunEngine(buffer, buffer, key, true);
    ASSERT_GT(enciphered, 256);
    EXPECT_EQ(buffer.size(), static_cast<std::size_t>(enciphered));
    EXPECT_EQ(routines().RunEngine(buffer, buffer, key, false), 8);
    EXPECT_EQ(buffer, "5\tHello\t");
}

}  // namespace
