// The message routines against the engine's internals, linked in, so that the
// test can look at what the engine holds once a sequence has ended: no path
// may leave the key, or its digest, behind.
#include "core/keys/KeyRules.h"
#include "core/keys/Md5.h"
#include "core/message/MessageRoutines.h"
#include "core/text/Entries.h"

#include "cipher.h"
#include "state.h"
#include "tsn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

using namespace tessaline;

namespace {

const std::u16string kKey = u"Correct Horse Battery Staple";

EngineExports LinkedEngine() {
    EngineExports e;
    e.alb = &::alb;
    e.dalb = &::dalb;
    e.oi = &::oi;
    e.eb = &::eb;
    e.db = &::db;
    e.cob = &::cob;
    e.dcob = &::dcob;
    e.mt = &::mt;
    return e;
}

std::string KeyBlock() { return std::string(reinterpret_cast<const char *>(tsn::g_engine.key_block), tsn::kKeySize); }

std::string KeyDigest() {
    return std::string(reinterpret_cast<const char *>(tsn::g_engine.key_digest), tsn::kDigestSize);
}

std::string DigestOf(const std::string &bytes) {
    const Md5Digest digest = Md5(bytes);
    return std::string(digest.begin(), digest.end());
}

// What an erased engine holds: the all-zero key and that key's digest.
void ExpectNoKeyMaterial() {
    EXPECT_EQ(KeyBlock(), std::string(tsn::kKeySize, '\0'));
    EXPECT_EQ(KeyDigest(), DigestOf(std::string(tsn::kKeySize, '\0')));
    EXPECT_NE(KeyDigest(), DigestOf(EngineKey(kKey)));
}

class KeyErasure : public ::testing::Test {
protected:
    void SetUp() override {
        m_routines = std::make_unique<MessageRoutines>(LinkedEngine());
        ASSERT_EQ(m_routines->AllocateEngineStorage(), TSN_STORAGE_READY);
    }
    void TearDown() override { m_routines->ReleaseEngineStorage(); }

    MessageRoutines &routines() { return *m_routines; }

private:
    std::unique_ptr<MessageRoutines> m_routines;
};

TEST_F(KeyErasure, NoSequenceLeavesTheKeyInTheEngine) {
    std::u16string text;
    for (int i = 0; i < 60; ++i) text += u"Meet me at noon, by the old mill. ";
    const EncryptOutcome encrypted = routines().EncryptMessage(text, kKey);
    ASSERT_TRUE(encrypted.succeeded);
    ExpectNoKeyMaterial();

    // One symbol changed well inside the enciphered body, past the header.
    const std::u16string message(encrypted.messageText.begin(), encrypted.messageText.end());
    std::u16string damagedBody = message;
    std::size_t at = message.size() * 3 / 4;
    while (damagedBody[at] == u'\r' || damagedBody[at] == u'\n') --at;
    damagedBody[at] = damagedBody[at] == u'A' ? u'B' : u'A';
    std::u16string prose;
    for (int i = 0; i < 12; ++i) prose += u"Nothing but ordinary prose here. ";

    const std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char *name;
        std::u16string clipboard;
        std::u16string key;
        std::int64_t bufferLimit;
        OutcomeReason reason;
        int entry;  // tells which step stopped
    } cases[] = {
        {"success", message, kKey, unlimited, OutcomeReason::Succeeded, entries::kDecrypted},
        {"no block", prose, kKey, unlimited, OutcomeReason::NoBlock, entries::kNoMessageBlock},
        {"dcob fails", message, u"another key of enough length", unlimited, OutcomeReason::WrongKeyOrDamage,
         entries::kDecipherFailed},
        {"db fails", damagedBody, kKey, unlimited, OutcomeReason::WrongKeyOrDamage, entries::kDecipherFailed},
        // Enough for dcob's destination, too little for db's.
        {"out of memory", message, kKey, 1000, OutcomeReason::OutOfMemory, entries::kDecryptOutOfMemory},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        routines().setBufferLimit(c.bufferLimit);
        const DecryptOutcome outcome = routines().DecryptMessage(c.clipboard, c.key);
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(outcome.notice.textEntry, c.entry);
        ExpectNoKeyMaterial();
    }
}

// dcob that counts its calls and, from the call numbered g_cancelAt on,
// cancels the decryption that made it.
int g_dcobCalls = 0;
int g_cancelAt = 0;
CancelFlag *g_cancel = nullptr;

std::int32_t TSN_CALL CancellingDcob(unsigned char *source, std::uint32_t length, unsigned char *destination,
                                     std::uint32_t capacity) {
    if (++g_dcobCalls == g_cancelAt && g_cancel != nullptr) g_cancel->cancel();
    return ::dcob(source, length, destination, capacity);
}

// Cancelled while the tolerant search tries the candidates of a quoted
// message under the wrong key, the decryption tries no further candidate, says
// only that it was cancelled, and still leaves no key behind.
TEST(DecryptionCancel, StopsAtTheNextCandidateAndForgetsTheKey) {
    EngineExports exports = LinkedEngine();
    exports.dcob = &CancellingDcob;
    MessageRoutines routines(exports);
    ASSERT_EQ(routines.AllocateEngineStorage(), TSN_STORAGE_READY);
    std::u16string text;
    for (int i = 0; i < 30; ++i) text += u"Meet me at noon, by the old mill. ";
    const EncryptOutcome encrypted = routines.EncryptMessage(text, kKey);
    ASSERT_TRUE(encrypted.succeeded);
    std::u16string quoted = u"On Monday you wrote:\r\n";
    std::string_view rest = encrypted.messageText;
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n") + 2;
        quoted += u"> " + std::u16string(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(end));
        rest.remove_prefix(end);
    }
    const std::u16string otherKey = u"another key of enough length";

    CancelFlag cancel;
    g_cancel = &cancel;
    g_dcobCalls = 0;
    g_cancelAt = 0;
    const DecryptOutcome searched = routines.DecryptMessage(quoted, otherKey, &cancel);
    EXPECT_FALSE(searched.cancelled);
    const int candidates = g_dcobCalls;
    ASSERT_GT(candidates, 1);

    for (const int at : {1, candidates - 1}) {
        SCOPED_TRACE(at);
        cancel.reset();
        g_dcobCalls = 0;
        g_cancelAt = at;
        const DecryptOutcome stopped = routines.DecryptMessage(quoted, otherKey, &cancel);
        EXPECT_TRUE(stopped.cancelled);
        EXPECT_EQ(stopped.reason, OutcomeReason::Cancelled);
        EXPECT_TRUE(stopped.notice.isEmpty());
        EXPECT_EQ(g_dcobCalls, at);
        ExpectNoKeyMaterial();
    }
    g_cancel = nullptr;
    routines.ReleaseEngineStorage();
}

TEST(EngineRelease, DalbErasesEveryTraceOfTheKey) {
    MessageRoutines routines(LinkedEngine());
    ASSERT_EQ(routines.AllocateEngineStorage(), TSN_STORAGE_READY);
    const std::string key = EngineKey(kKey);
    // Load the key as a decryption does, and stop there.
    ::oi(reinterpret_cast<const unsigned char *>(key.data()), 0, 0);
    ASSERT_EQ(KeyBlock(), key);
    routines.ReleaseEngineStorage();

    EXPECT_EQ(KeyBlock(), std::string(tsn::kKeySize, '\0'));
    EXPECT_EQ(KeyDigest(), std::string(tsn::kDigestSize, '\0'));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(tsn::g_engine.alphabet), tsn::kAlphabetSize),
              std::string(tsn::kAlphabetSize, '\0'));
    EXPECT_EQ(tsn::g_engine.l_gen.state, 0u);
    EXPECT_EQ(tsn::g_engine.p_gen.state, 0u);
    EXPECT_EQ(::cci('A'), TSN_CCI_NO_ORDER);
}

}  // namespace
