// The pipelines run against the engine's internals, linked in, so that the
// test can look at what the engine holds once a sequence has ended: no path
// may leave the key, or its digest, behind.
#include "KeyRules.h"
#include "MessagePipeline.h"

#include "cipher.h"
#include "state.h"
#include "tsn.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <memory>

using namespace tessaline;

namespace {

const QString kKey = QStringLiteral("Correct Horse Battery Staple");

// Points every export at the engine linked into this test, so the pipeline changes the same
// globals that KeyBlock and KeyDigest read.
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

// Copies kKeySize bytes of the engine's current key block out of its global state, for comparison.
QByteArray KeyBlock() {
    return QByteArray(reinterpret_cast<const char *>(tsn::g_engine.key_block), tsn::kKeySize);
}

QByteArray KeyDigest() {
    return QByteArray(reinterpret_cast<const char *>(tsn::g_engine.key_digest), tsn::kDigestSize);
}

QByteArray Md5(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5); }

class KeyErasure : public ::testing::Test {
protected:
    // Each test gets its own pipeline, and TearDown releases that pipeline's engine storage.
    void SetUp() override {
        m_pipeline = std::make_unique<MessagePipeline>(LinkedEngine());
        ASSERT_EQ(m_pipeline->AllocateEngineStorage(), 1);
    }
    void TearDown() override { m_pipeline->ReleaseEngineStorage(); }

    // What an erased engine holds: the all-zero key and that key's digest.
    static void ExpectNoKeyMaterial() {
        EXPECT_EQ(KeyBlock(), QByteArray(tsn::kKeySize, '\0'));
        EXPECT_EQ(KeyDigest(), Md5(QByteArray(tsn::kKeySize, '\0')));
        // This check fails if the engine still holds the digest of the real key in its engine
        // form.
        EXPECT_NE(KeyDigest(), Md5(EngineKey(kKey)));
    }

    MessagePipeline &pipeline() { return *m_pipeline; }

private:
    std::unique_ptr<MessagePipeline> m_pipeline;
};

TEST_F(KeyErasure, NoSequenceLeavesTheKeyInTheEngine) {
    const QString text = QStringLiteral("Meet me at noon, by the old mill. ").repeated(60);
    const EncryptOutcome encrypted = pipeline().EncryptMessage(text, kKey);
    ASSERT_TRUE(encrypted.succeeded);
    ExpectNoKeyMaterial();

    // One symbol changed well inside the enciphered body, past the header.
    const QString message = QString::fromLatin1(encrypted.messageText);
    QString damagedBody = message;
    // Three quarters into the text lands inside the enciphered body. Stepping back over CR and LF
    // makes sure a symbol is changed, and the A/B swap makes sure the new symbol differs from the
    // old one.
    qsizetype at = message.size() * 3 / 4;
    while (damagedBody[at] == u'\r' || damagedBody[at] == u'\n')
        --at;
    damagedBody[at] = damagedBody[at] == u'A' ? u'B' : u'A';
    const QString prose = QStringLiteral("Nothing but ordinary prose here. ").repeated(12);

    struct Case {
        const char *name;
        QString clipboard;
        QString key;
        qint64 bufferLimit;
        OutcomeReason reason;
        int entry;  // tells which step stopped
    };
    // The largest qint64 turns the buffer limit off in effect for every case except the
    // out-of-memory one.
    const qint64 unlimited = std::numeric_limits<qint64>::max();
    const Case cases[] = {
        {"success", message, kKey, unlimited, OutcomeReason::Succeeded, entries::kDecrypted},
        {"no block", prose, kKey, unlimited, OutcomeReason::NoBlock, entries::kNoMessageBlock},
        {"dcob fails", message, QStringLiteral("another key of enough length"), unlimited,
         OutcomeReason::WrongKeyOrDamage, entries::kDecipherFailed},
        {"db fails", damagedBody, kKey, unlimited, OutcomeReason::WrongKeyOrDamage, entries::kDecipherFailed},
        // Enough for dcob's destination, too little for db's.
        {"out of memory", message, kKey, 1000, OutcomeReason::OutOfMemory, entries::kDecryptOutOfMemory},
    };
    // All cases share one pipeline and one storage, so erasure is checked after each sequence,
    // including the ones that follow a success.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pipeline().setBufferLimit(c.bufferLimit);
        const DecryptOutcome outcome = pipeline().DecryptMessage(c.clipboard, c.key);
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(outcome.notice.textEntry, c.entry);
        ExpectNoKeyMaterial();
    }
}

// Here oi loads the key and no decipher call follows, so only ReleaseEngineStorage can clear it.
// Unlike the fixture's check, this test requires the digest bytes themselves to become zero.
TEST(EngineRelease, DalbErasesEveryTraceOfTheKey) {
    MessagePipeline pipeline(LinkedEngine());
    ASSERT_EQ(pipeline.AllocateEngineStorage(), 1);
    const QByteArray key = EngineKey(kKey);
    // Load the key as a decryption does, and stop there.
    ::oi(reinterpret_cast<const unsigned char *>(key.constData()), 0, 0);
    ASSERT_EQ(KeyBlock(), key);
    pipeline.ReleaseEngineStorage();

    EXPECT_EQ(KeyBlock(), QByteArray(tsn::kKeySize, '\0'));
    EXPECT_EQ(KeyDigest(), QByteArray(tsn::kDigestSize, '\0'));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(tsn::g_engine.alphabet), tsn::kAlphabetSize),
              QByteArray(tsn::kAlphabetSize, '\0'));
    EXPECT_EQ(tsn::g_engine.l_gen.state, 0u);
    EXPECT_EQ(tsn::g_engine.p_gen.state, 0u);
    EXPECT_EQ(::cci('A'), TSN_CCI_NO_ORDER);
}

}  // namespace
