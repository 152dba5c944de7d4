// The record inside a message, through the engine: what Encrypt puts in is
// read back with the engine's exports alone (oi, dcob, oi, db) and held to
// the format's layout, built here byte by byte, so the writer is checked
// against the layout and not against its own reader; and records that another
// program may have made are enciphered directly and given to Decrypt.
#include "core/keys/KeyRules.h"
#include "core/message/MessageRecord.h"
#include "core/message/OutgoingFiles.h"
#include "core/text/Entries.h"
#include "core/text/LineEnds.h"
#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"
#include "tests/core/message/MessageVectorFile.h"
#include "tests/core/message/SharedRoutinesTest.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

constexpr std::u16string_view kKey = u"Correct Horse Battery Staple";

struct Sent {
    std::string name;  // Windows-1252, as the record holds it
    std::string contents;
};

std::string LaidOut(const std::string &text, const std::vector<Sent> &files) {
    std::string record = std::to_string(text.size()) + '\t' + text;
    for (const Sent &file : files) record += file.name + '\t' + std::to_string(file.contents.size()) + '\t' + file.contents;
    if (files.size() < 3) record += '\t';
    return record;
}

AttachedFile Attached(std::u16string name, std::string contents) {
    AttachedFile file;
    file.name = std::move(name);
    file.size = static_cast<std::int64_t>(contents.size());
    file.contents = std::move(contents);
    file.contentsRead = true;
    return file;
}

// Bytes that compress poorly, the same on every run.
std::string Noise(std::size_t n, std::uint32_t seed) {
    std::string bytes(n, '\0');
    for (char &b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// A text drawn from a handful of words: it compresses to far less than half.
std::u16string SmallVocabulary(std::size_t n) {
    static const char16_t *const words[] = {u"alpha", u"beta", u"gamma", u"delta", u"echo", u"fox", u"golf", u"hotel"};
    std::u16string text;
    std::uint32_t state = 12345;
    while (text.size() < n) {
        state = state * 1103515245u + 12345u;
        text += words[(state >> 16) % 8];
        text += (state >> 8) % 11 == 0 ? u"\r\n" : u" ";
    }
    text.resize(n - 1);
    return text + u'.';
}

class RecordsInMessages : public SharedRoutinesTest {
protected:
    static std::string encrypt(std::u16string_view text) { return encryptWith(text, kKey); }

    // A message from any record, as another program might have made it.
    static std::u16string messageFromRecord(const std::string &record) {
        std::string ciphertext;
        const int r = routines().RunEngine(record, ciphertext, EngineKey(kKey), true);
        EXPECT_GT(r, 0);
        // cob reads a little beyond the ciphertext's last whole group.
        std::vector<unsigned char> source(ciphertext.size() + 5);
        std::copy(ciphertext.begin(), ciphertext.end(), source.begin());
        std::vector<unsigned char> lines(ciphertext.size() * 2 + 9000);
        const int n = routines().engineLibrary().exports().cob(source.data(), static_cast<std::uint32_t>(ciphertext.size()),
                                                              lines.data(), static_cast<std::uint32_t>(lines.size()));
        EXPECT_GT(n, 0);
        return AsText(std::string_view(reinterpret_cast<const char *>(lines.data()), static_cast<std::size_t>(std::max(n, 0))));
    }

    // The engine's own calling sequence, without the routines.
    static std::string recordOf(std::string lines, std::u16string_view key = kKey) {
        const EngineExports &engine = routines().engineLibrary().exports();
        const std::string engineKey = EngineKey(key);
        const auto *keyBytes = reinterpret_cast<const unsigned char *>(engineKey.data());
        std::vector<unsigned char> ciphertext(lines.size());
        engine.oi(keyBytes, 0, 0);
        const int c = engine.dcob(reinterpret_cast<unsigned char *>(lines.data()), static_cast<std::uint32_t>(lines.size()),
                                  ciphertext.data(), static_cast<std::uint32_t>(ciphertext.size()));
        EXPECT_GT(c, 0);
        // Every block carries at most TSN_MAX_BLOCK_BODY bytes of record.
        const std::size_t bound =
            (static_cast<std::size_t>(std::max(c, 0)) / TSN_MIN_BLOCK_CIPHERTEXT + 1) * TSN_MAX_BLOCK_BODY;
        std::vector<unsigned char> record(bound);
        engine.oi(keyBytes, 1, c);
        const int n = engine.db(ciphertext.data(), static_cast<std::uint32_t>(std::max(c, 0)), record.data(),
                                static_cast<std::uint32_t>(record.size()));
        EXPECT_GT(n, 0);
        return std::string(reinterpret_cast<const char *>(record.data()), static_cast<std::size_t>(std::max(n, 0)));
    }
};

TEST_F(RecordsInMessages, MessageCarriesTheLaidOutRecordBothWays) {
    const std::string blob = Noise(70000, 7);  // several engine blocks
    const std::vector<AttachedFile> files = {Attached(u"notes.txt", "one\ttwo\r\n"), Attached(u"data.bin", blob),
                                             Attached(u"Gr\u00fc\u00dfe.txt", "x")};
    const std::string expected =
        LaidOut("Hello", {{"notes.txt", "one\ttwo\r\n"}, {"data.bin", blob}, {"Gr\xfc\xdf" "e.txt", "x"}});

    const EncryptOutcome sent = routines().EncryptMessage(u"Hello", kKey, {}, files);
    ASSERT_TRUE(sent.succeeded) << sent.result;
    EXPECT_EQ(recordOf(sent.messageText), expected);

    // And the reader takes the laid-out record as it was sent.
    const DecryptOutcome received = routines().DecryptMessage(AsText(sent.messageText), kKey);
    ASSERT_TRUE(received.succeeded);
    EXPECT_EQ(received.text, u"Hello");
    ASSERT_EQ(received.files.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(received.files[k].name, files[k].name);
        EXPECT_EQ(received.files[k].contents, files[k].contents);
    }
}

// At the limit, whether the files compress (the record then far outgrows its
// ciphertext) or not.
TEST_F(RecordsInMessages, FilesUpToTheLimitArrive) {
    const std::string half(kMaxAttachedTotal / 2, 'e');
    const std::vector<std::vector<AttachedFile>> sets = {
        {Attached(u"noise.bin", Noise(kMaxAttachedTotal, 3))},
        {Attached(u"a.txt", half), Attached(u"b.txt", half)},
    };
    for (const std::vector<AttachedFile> &files : sets) {
        const EncryptOutcome sent = routines().EncryptMessage(u"Hi", kKey, {}, files);
        ASSERT_TRUE(sent.succeeded) << sent.result;
        const DecryptOutcome received = routines().DecryptMessage(AsText(sent.messageText), kKey);
        ASSERT_TRUE(received.succeeded) << received.engineCode;
        ASSERT_EQ(received.files.size(), files.size());
        for (std::size_t k = 0; k < files.size(); ++k) EXPECT_EQ(received.files[k].contents, files[k].contents);
    }
}

TEST_F(RecordsInMessages, TheTextGoesInAsLengthTabTextTab) {
    // One character still makes a whole message.
    const std::string x = encrypt(u"x");
    EXPECT_GT(x.size(), 300u);
    EXPECT_EQ(recordOf(x), "1\tx\t");
    // Spaces around the text go; TABs stay.
    EXPECT_EQ(recordOf(encrypt(u"  \tHi\t  ")), "4\t\tHi\t\t");
    // Every line break as CR LF, or as given when asked.
    EXPECT_EQ(recordOf(encrypt(u"Dear Ann,\n\r\nsee you\rat noon.")),
              "30\tDear Ann,\r\n\r\nsee you\r\nat noon.\t");
    routines().setLineEnds(LineEnds::AsGiven);
    const std::string asGiven = encrypt(u"Dear Ann,\n\nsee you\nat noon.");
    routines().setLineEnds(LineEnds::CrLf);
    EXPECT_EQ(recordOf(asGiven), "27\tDear Ann,\n\nsee you\nat noon.\t");
}

// Each known-answer message holds exactly "<byte count> TAB <Windows-1252
// bytes> TAB".
TEST_F(RecordsInMessages, KnownAnswerMessagesHoldTheRecordOfTheirText) {
    for (const vectors::MessageVector &v : vectors::ReadAllVectors()) {
        SCOPED_TRACE(v.name);
        const std::string text = ToWindows1252(v.decrypted);
        EXPECT_EQ(recordOf(v.message, v.key), std::to_string(text.size()) + '\t' + text + '\t');
    }
}

TEST_F(RecordsInMessages, RecordsFromOtherProgramsReachTheRows) {
    const std::string blob(2048, '\x7f');
    const struct {
        const char *name;
        std::string record;
        bool succeeded;
        int error;
        bool textRead;
        std::u16string text;
        std::vector<std::u16string> names;
    } cases[] = {
        {"two files", "2\tHia.txt\t3\tabcb.bin\t2048\t" + blob + "\t", true, 0, true, u"Hi", {u"a.txt", u"b.bin"}},
        {"three files and trailing bytes", "1\t!a\t1\txb\t1\tyc\t1\tzignored", true, 0, true, u"!", {u"a", u"b", u"c"}},
        {"no end-of-list TAB", "5\tHello", false, 1, true, u"Hello", {}},
        {"second file cut short", "2\tHia.txt\t3\tabcb.bin", false, 11, true, u"Hi", {u"a.txt"}},
        {"no TAB at all", "Hello, world", false, kErrorNoTab, false, u"", {}},
        // The text keeps the line ends its record holds, whichever they are.
        {"CR LF", "8\tone\r\ntwo\t", true, 0, true, u"one\r\ntwo", {}},
        {"LF", "7\tone\ntwo\t", true, 0, true, u"one\ntwo", {}},
        {"CR", "7\tone\rtwo\t", true, 0, true, u"one\rtwo", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DecryptOutcome outcome = routines().DecryptMessage(messageFromRecord(c.record), kKey);
        EXPECT_EQ(outcome.succeeded, c.succeeded);
        EXPECT_EQ(outcome.reason, c.succeeded ? OutcomeReason::Succeeded : OutcomeReason::RecordDamaged);
        EXPECT_EQ(outcome.engineCode, 0);
        EXPECT_EQ(outcome.recordError, c.error);
        EXPECT_EQ(outcome.textRead, c.textRead);
        EXPECT_EQ(outcome.text, c.text);
        std::vector<std::u16string> names;
        for (const AttachedFile &file : outcome.files) names.push_back(file.name);
        EXPECT_EQ(names, c.names);
        if (c.succeeded) {
            EXPECT_EQ(outcome.notice.textEntry, entries::kDecrypted);
        } else {
            EXPECT_EQ(outcome.notice.textEntry, entries::kRecordError);
            EXPECT_EQ(outcome.notice.titleEntry, entries::kErrorTitle);
            EXPECT_EQ(outcome.notice.form, NoticeForm::WithNumber);
            EXPECT_EQ(outcome.notice.number, c.error);
        }
    }
    const DecryptOutcome twoFiles = routines().DecryptMessage(messageFromRecord(cases[0].record), kKey);
    ASSERT_EQ(twoFiles.files.size(), 2u);
    EXPECT_EQ(twoFiles.files[0].contents, "abc");
    EXPECT_EQ(twoFiles.files[1].contents, blob);
    EXPECT_EQ(twoFiles.files[1].size, 2048);
}

// Records far larger than their ciphertext: db's first destination cannot
// hold them, and its one retry must.
TEST_F(RecordsInMessages, TextsThatCompressWellDecrypt) {
    const std::u16string texts[] = {std::u16string(20000, u'e'), SmallVocabulary(kMaxMessageSize)};
    for (const std::u16string &text : texts) {
        SCOPED_TRACE(ToUtf8(text.substr(0, 20)));
        const EncryptOutcome encrypted = routines().EncryptMessage(text, kKey);
        ASSERT_TRUE(encrypted.succeeded);
        const std::size_t ciphertext = encrypted.messageText.size() * 3 / 4;
        ASSERT_GT(BuildMessageRecord(ToUtf8(text), {}).size(), 2 * std::max<std::size_t>(ciphertext, 6000));
        const DecryptOutcome decrypted = routines().DecryptMessage(AsText(encrypted.messageText), kKey);
        EXPECT_TRUE(decrypted.succeeded) << decrypted.notice.textEntry << " " << decrypted.engineCode;
        EXPECT_EQ(decrypted.text, text);
    }
}

}  // namespace
