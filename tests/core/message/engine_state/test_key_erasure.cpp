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

class KeyErasure : public ::testing::Test {
protected:
    void SetUp() override {
        m_routines = std::make_unique<MessageRoutines>(LinkedEngine());
        ASSERT_EQ(m_routines->AllocateEngineStorage(), TSN_STORAGE_READY);
    }
    void TearDown() override { m_routines->ReleaseEngineStorage(); }

    // What an erased engine holds: the all-zero key and that key's digest.
    static void ExpectNoKeyMaterial() {
        EXPECT_EQ(KeyBlock(), std::string(tsn::kKeySize, '\0'));
        EXPECT_EQ(KeyDigest(), DigestOf(std::string(tsn::kKeySize, '\0')));
        EXPECT_NE(KeyDigest(), DigestOf(EngineKey(kKey)));
    }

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
