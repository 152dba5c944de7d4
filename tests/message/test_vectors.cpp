// Known-answer messages: for each key as typed and text in
// tests/vectors/message/, encryption must give exactly the recorded message
// text, and the recorded message must decrypt to the text.
#include "KeyRules.h"
#include "MessagePipeline.h"
#include "MessageVectors.h"
#include "SharedPipelineTest.h"
#include "Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace tessaline;
using namespace tessaline::vectors;

namespace {

class MessageVectorTest : public SharedPipelineTest {};

// Encryption must reproduce each recorded message byte for byte. result must equal the message's
// length, and unmappableCount must equal the count the vector declares.
TEST_F(MessageVectorTest, EncryptionGivesTheRecordedMessage) {
    for (const MessageVector &v : ReadAllVectors()) {
        SCOPED_TRACE(v.name.toStdString());
        const EncryptOutcome outcome = pipeline().EncryptMessage(v.text, v.key);
        ASSERT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.messageText, v.message);
        EXPECT_EQ(outcome.result, v.message.size());
        EXPECT_EQ(outcome.unmappableCount, v.unmappable);
    }
}

TEST_F(MessageVectorTest, RecordedMessagesDecrypt) {
    for (const MessageVector &v : ReadAllVectors()) {
        SCOPED_TRACE(v.name.toStdString());
        // The recorded message is raw bytes, widened as Latin-1 to the string the pipeline takes.
        // decrypted equals text unless the vector declares unmappable characters.
        const DecryptOutcome outcome = pipeline().DecryptMessage(QString::fromLatin1(v.message), v.key);
        EXPECT_TRUE(outcome.succeeded) << outcome.notice.textEntry << " " << outcome.engineCode;
        EXPECT_EQ(outcome.text, v.decrypted);
    }
}

// The engine's own calling sequence, without the pipeline: the message must
// hold exactly the record "<byte count> TAB <Windows-1252 bytes> TAB".
TEST_F(MessageVectorTest, MessagesHoldTheRecordOfTheText) {
    // The exports are called directly. Before decoding, oi gets the key with 0 and 0; before
    // deciphering, it gets 1 and the decoded byte count.
    const EngineExports &engine = pipeline().engineLibrary().exports();
    for (const MessageVector &v : ReadAllVectors()) {
        SCOPED_TRACE(v.name.toStdString());
        const QByteArray key = EngineKey(v.key);
        // The engine form of the typed key must be exactly 64 bytes before it is handed over as a
        // raw pointer.
        ASSERT_EQ(key.size(), 64);
        const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());

        std::vector<unsigned char> lines(v.message.begin(), v.message.end());
        // The ciphertext buffer is as long as the message text, and dcob returns how many bytes it
        // wrote there.
        std::vector<unsigned char> ciphertext(lines.size());
        engine.oi(keyBytes, 0, 0);
        const int decoded = engine.dcob(lines.data(), static_cast<std::uint32_t>(lines.size()), ciphertext.data(),
                                        static_cast<std::uint32_t>(ciphertext.size()));
        ASSERT_GT(decoded, 0);

        std::vector<unsigned char> record(static_cast<std::size_t>(decoded) * 40 + 12000);
        engine.oi(keyBytes, 1, decoded);
        const int deciphered = engine.db(ciphertext.data(), static_cast<std::uint32_t>(decoded), record.data(),
                                         static_cast<std::uint32_t>(record.size()));
        ASSERT_GT(deciphered, 0);

        // The expected record is built from the Windows-1252 bytes of the decrypted text, so the
        // count is in bytes, not characters.
        const QByteArray textBytes = ToWindows1252(v.decrypted);
        const QByteArray expected = QByteArray::number(textBytes.size()) + '\t' + textBytes + '\t';
        // Only the first deciphered bytes of the larger buffer are compared.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(record.data()), deciphered), expected);
    }
}

// Each bad file breaks one rule: a misspelt name, a name given twice, a continuation with nothing
// before it, a CR before the line end, and a line without ": ".
TEST(MessageVectorReaderTest, RefusesWhatItDoesNotKnow) {
    const char *const bad[] = {
        "key: k\ntext: t\nmessage: m\nmesage: typo\n",
        "key: k\nkey: twice\n",
        " continuation first\n",
        "key: k\r\n",
        "no colon here\n",
    };
    for (const char *contents : bad)
        EXPECT_FALSE(ParseVector(contents).error.isEmpty()) << contents;
    // The continuation " c" loses its one leading space, so the key becomes "a bc". The comment
    // line and the blank line are skipped.
    const VectorFile good = ParseVector("# comment\nkey: a b\n c\n\ntext: x\\x20\n");
    EXPECT_TRUE(good.error.isEmpty());
    EXPECT_EQ(good.values.value("key"), QByteArray("a bc"));
    EXPECT_EQ(Unescape(good.values.value("text")), QByteArray("x "));
    // An unknown escape, uppercase hex digits and a trailing lone backslash are each refused.
    EXPECT_FALSE(Unescape("\\q").has_value());
    EXPECT_FALSE(Unescape("\\xAB").has_value());
    EXPECT_FALSE(Unescape("ends in \\").has_value());
}

}  // namespace
