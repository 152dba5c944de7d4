// The engine wrapper when the library, an export or memory is missing: every
// such case comes back as an outcome with its notice, never a crash; and the
// one retry of db, into a destination that any record of the ciphertext fits.
#include "tests/core/message/SharedRoutinesTest.h"

#include "core/message/MessageRoutines.h"
#include "core/text/Entries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace tessaline;

namespace {

const std::u16string kKey = u"binding test key 0123456789";
const std::u16string kText = u"A short letter that has to get through.";

// A message made with the installed engine, wrapped in some mail text.
const std::u16string &PastedMessage() {
    // Built once, on first use, with the engine found by default, and then kept for every test.
    // The EXPECTs inside report it if that engine could not make the message.
    static const std::u16string pasted = [] {
        MessageRoutines routines;
        EXPECT_EQ(routines.AllocateEngineStorage(), TSN_STORAGE_READY);
        const EncryptOutcome outcome = routines.EncryptMessage(kText, kKey);
        EXPECT_TRUE(outcome.succeeded);
        // The message sits between ordinary mail lines, so decryption has to find it within text.
        return u"Hello,\r\n\r\n" + AsText(outcome.messageText) + u"\r\nBye\r\n";
    }();
    return pasted;
}

EngineExports InstalledExports() {
    // One library is loaded for all cases. Each case gets its own copy of the export table and
    // changes only that copy.
    static EngineLibrary library;
    return library.exports();
}

// Shared by both tests below, so an unusable library and a single missing export must give the
// very same encryption outcome.
void ExpectEncryptUnavailable(MessageRoutines &routines) {
    const EncryptOutcome outcome = routines.EncryptMessage(kText, kKey);
    EXPECT_EQ(outcome.reason, OutcomeReason::EngineMissing);
    EXPECT_EQ(outcome.result, kEngineUnavailable);
    EXPECT_TRUE(outcome.messageText.empty());
    EXPECT_EQ(outcome.notice.textEntry, entries::kEngineNotLoaded);
    EXPECT_EQ(outcome.notice.titleEntry, entries::kErrorTitle);
    EXPECT_EQ(outcome.notice.icon, NoticeIcon::Exclamation);
}

// On decryption the same cause shows up as the decode-failed notice rather than the
// engine-not-loaded one.
void ExpectDecryptUnavailable(MessageRoutines &routines) {
    const DecryptOutcome outcome = routines.DecryptMessage(PastedMessage(), kKey);
    EXPECT_FALSE(outcome.textRead);
    EXPECT_EQ(outcome.reason, OutcomeReason::EngineMissing);
    EXPECT_EQ(outcome.engineCode, kEngineUnavailable);
    EXPECT_EQ(outcome.notice.textEntry, entries::kDecodeFailed);
    EXPECT_EQ(outcome.notice.titleEntry, entries::kErrorTitle);
}

TEST(EngineWrapper, LibraryThatCannotBeUsedFailsEveryCallWithoutCrashing) {
#ifdef _WIN32
    const std::u16string other = u"kernel32.dll";
#else
    const std::u16string other = u"libc.so.6";
#endif
    // A path that does not load, and a system library that loads but lacks the engine's exports,
    // both leave the routines without a usable engine.
    for (const std::u16string &file : {std::u16string(u"./no-such-folder/tsn"), other}) {
        MessageRoutines routines(file);
        EXPECT_EQ(routines.AllocateEngineStorage(), kEngineUnavailable);
        EXPECT_FALSE(routines.engineLibrary().failure().isEmpty());
        ExpectEncryptUnavailable(routines);
        ExpectDecryptUnavailable(routines);
        std::string output = "left over";
        // output holds text beforehand, so that the test sees RunEngine clear it when it fails.
        EXPECT_EQ(routines.RunEngine("4\tabcd\t", output, std::string(64, 'K'), true), kEngineUnavailable);
        EXPECT_TRUE(output.empty());
        // Releasing storage that was never allocated is part of what must pass without a crash.
        routines.ReleaseEngineStorage();
    }
}

TEST(EngineWrapper, EachMissingExportFailsTheStepThatNeedsIt) {
    struct Case {
        const char *name;
        void (*drop)(EngineExports &);
        bool encryptFails;
        bool decryptFails;
    };
    // Encryption needs oi, eb and cob, and decryption needs oi, dcob and db. Dropping oi therefore
    // fails both, and dropping any other export fails only one side.
    const Case cases[] = {
        {"oi", [](EngineExports &e) { e.oi = nullptr; }, true, true},
        {"eb", [](EngineExports &e) { e.eb = nullptr; }, true, false},
        {"cob", [](EngineExports &e) { e.cob = nullptr; }, true, false},
        {"dcob", [](EngineExports &e) { e.dcob = nullptr; }, false, true},
        {"db", [](EngineExports &e) { e.db = nullptr; }, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EngineExports exports = InstalledExports();
        c.drop(exports);
        MessageRoutines routines(exports);
        // alb and dalb are still in place here, so storage is still allocated.
        ASSERT_EQ(routines.AllocateEngineStorage(), TSN_STORAGE_READY);
        if (c.encryptFails)
            ExpectEncryptUnavailable(routines);
        else
            EXPECT_TRUE(routines.EncryptMessage(kText, kKey).succeeded);
        if (c.decryptFails)
            ExpectDecryptUnavailable(routines);
        else
            EXPECT_EQ(routines.DecryptMessage(PastedMessage(), kKey).text, kText);
    }
    // With alb and dalb gone, storage cannot be allocated at all.
    EngineExports withoutAlb = InstalledExports();
    withoutAlb.alb = nullptr;
    withoutAlb.dalb = nullptr;
    MessageRoutines routines(withoutAlb);
    EXPECT_EQ(routines.AllocateEngineStorage(), kEngineUnavailable);
    routines.ReleaseEngineStorage();
}

TEST(EngineWrapper, BuffersThatCannotBeObtainedReportOutOfMemory) {
    MessageRoutines routines;
    ASSERT_EQ(routines.AllocateEngineStorage(), TSN_STORAGE_READY);
    // eb's destination is at least 9,000 bytes.
    routines.setBufferLimit(8999);
    const EncryptOutcome encrypted = routines.EncryptMessage(kText, kKey);
    EXPECT_EQ(encrypted.result, kEngineOutOfMemory);
    EXPECT_EQ(encrypted.reason, OutcomeReason::OutOfMemory);
    EXPECT_EQ(encrypted.notice.textEntry, entries::kEncryptOutOfMemory);
    // dcob's destination is one and a half times the block; db's at least
    // 12,000 bytes.
    for (const std::int64_t limit : {std::int64_t{100}, std::int64_t{11999}}) {
        // 100 is below dcob's destination and 11999 is below db's first 12,000 bytes, so each
        // limit stops a different step.
        routines.setBufferLimit(limit);
        const DecryptOutcome decrypted = routines.DecryptMessage(PastedMessage(), kKey);
        EXPECT_EQ(decrypted.engineCode, kEngineOutOfMemory) << limit;
        EXPECT_EQ(decrypted.reason, OutcomeReason::OutOfMemory);
        EXPECT_EQ(decrypted.notice.textEntry, entries::kDecryptOutOfMemory);
    }
    // At 12,000 both decryption steps get their memory, and encryption's 9,000 bytes fit as well.
    routines.setBufferLimit(12000);
    EXPECT_TRUE(routines.DecryptMessage(PastedMessage(), kKey).succeeded);
    EXPECT_TRUE(routines.EncryptMessage(kText, kKey).succeeded);
    routines.ReleaseEngineStorage();
}

// A stand-in engine that scripts db's results, to watch the retry after -7.
struct ScriptedEngine {
    // results[i] is what the i-th call of db returns; capacities records each destination size,
    // and calls records an 'o' for each oi and a 'd' for each db.
    static inline std::vector<int> results;
    static inline std::vector<std::uint32_t> capacities;
    static inline std::string calls;
    // Stays true only while every db call found the source's first six bytes still reading
    // "cipher".
    static inline bool sourceWasFresh = true;

    static void TSN_CALL oi(const unsigned char *, std::int32_t, std::int32_t) { calls += 'o'; }
    static std::int32_t TSN_CALL db(unsigned char *source, std::uint32_t length, unsigned char *destination,
                                    std::uint32_t capacity) {
        calls += 'd';
        capacities.push_back(capacity);
        sourceWasFresh = sourceWasFresh && std::memcmp(source, "cipher", 6) == 0;
        // Wiping the source lets the test see whether a retry is given a fresh copy of the
        // ciphertext, rather than the one that the failed call overwrote.
        std::memset(source, 0, length);  // db uses its source as working storage
        // at throws if db is called more times than results has entries.
        const int r = results.at(capacities.size() - 1);
        // A positive result is the record's length, so scripted results must not exceed the 6
        // characters of "record".
        if (r > 0) std::memcpy(destination, "record", static_cast<std::size_t>(r));
        return r;
    }
    static void reset(std::vector<int> scripted) {
        results = std::move(scripted);
        capacities.clear();
        calls.clear();
        sourceWasFresh = true;
    }
};

TEST(EngineWrapper, OnlyTooSmallDestinationsAreRetriedWithTheBound) {
    EngineExports exports;
    exports.oi = &ScriptedEngine::oi;
    exports.db = &ScriptedEngine::db;
    MessageRoutines routines(exports);
    const std::string key(64, 'K');
    std::string output;

    // 5,000 bytes of ciphertext: 12,000 first, then 20 blocks' worth.
    const std::string ciphertext = "cipher" + std::string(4994, 'c');
    // -7 on the first call, then a record of 6 bytes on the second.
    ScriptedEngine::reset({TSN_DB_TOO_SMALL, 6});
    EXPECT_EQ(routines.RunEngine(ciphertext, output, key, false), 6);
    EXPECT_EQ(output, "record");
    // Each db call follows its own oi, so the retry starts again from oi.
    EXPECT_EQ(ScriptedEngine::calls, "odod");
    EXPECT_EQ(ScriptedEngine::capacities, (std::vector<std::uint32_t>{12000, 20 * TSN_MAX_BLOCK_BODY}));
    // The retry received the ciphertext intact, even though the first call zeroed its source.
    EXPECT_TRUE(ScriptedEngine::sourceWasFresh);

    // Any other failure is final.
    for (const int failure : {TSN_DB_INPUT_TRUNCATED, TSN_DB_BAD_LENGTH, TSN_DB_BAD_DIGEST, TSN_DB_BAD_BLOCKS(1)}) {
        ScriptedEngine::reset({failure});
        EXPECT_EQ(routines.RunEngine(ciphertext, output, key, false), failure);
        EXPECT_EQ(ScriptedEngine::calls, "od");
        // output read "record" after the retry above, so this checks that a failure clears it.
        EXPECT_TRUE(output.empty());
    }

    // Where the bound is no larger than the first destination, -7 stands.
    ScriptedEngine::reset({TSN_DB_TOO_SMALL});
    // 257 bytes of ciphertext, whose bound is no larger than the first 12,000 bytes, so a retry
    // could not help.
    EXPECT_EQ(routines.RunEngine("cipher" + std::string(251, 'c'), output, key, false), TSN_DB_TOO_SMALL);
    EXPECT_EQ(ScriptedEngine::calls, "od");

    // A retry that cannot get its memory is out of memory, not -7.
    ScriptedEngine::reset({TSN_DB_TOO_SMALL, 6});
    // 12,000 lets the first destination through but refuses the retry's 20 blocks.
    routines.setBufferLimit(12000);
    EXPECT_EQ(routines.RunEngine(ciphertext, output, key, false), kEngineOutOfMemory);
    // No second oi and db: the retry stops as soon as its memory is refused.
    EXPECT_EQ(ScriptedEngine::calls, "od");
}

}  // namespace
