// Known-answer messages: for each key as typed and text in
// tests/vectors/message/, encryption must give exactly the recorded message
// text, and the recorded message must decrypt to the text.
#include "KeyRules.h"
#include "MessagePipeline.h"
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

namespace {

const QSet<QByteArray> kNames = {"key", "text", "unmappable", "decrypted", "message"};

// "name: value" lines, '#' comments and blank lines; a line that starts with
// one space continues the value before it. Fails on anything else.
struct VectorFile {
    QHash<QByteArray, QByteArray> values;
    QString error;
};

VectorFile ParseVector(const QByteArray &contents) {
    VectorFile file;
    QByteArray *last = nullptr;
    const QList<QByteArray> lines = contents.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const auto fail = [&](const QString &why) {
            file.error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return file;
        };
        if (line.endsWith('\r'))
            return fail(QStringLiteral("CR in a line end"));
        if (line.isEmpty() || line.startsWith('#')) {
            last = nullptr;
            continue;
        }
        if (line.startsWith(' ')) {
            if (!last)
                return fail(QStringLiteral("continuation without a value before it"));
            last->append(line.mid(1));
            continue;
        }
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0)
            return fail(QStringLiteral("expected \"name: value\""));
        const QByteArray name = line.left(colon);
        if (!kNames.contains(name))
            return fail(QStringLiteral("unknown name ") + QString::fromLatin1(name));
        if (file.values.contains(name))
            return fail(QString::fromLatin1(name) + QStringLiteral(" given twice"));
        last = &(file.values[name] = line.mid(colon + 2));
    }
    return file;
}

// Text values: the bytes as they stand, with \\ \r \n \t and \xHH.
std::optional<QByteArray> Unescape(const QByteArray &value) {
    QByteArray bytes;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            bytes.append(value[i]);
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value[i]) {
        case '\\': bytes.append('\\'); break;
        case 'r': bytes.append('\r'); break;
        case 'n': bytes.append('\n'); break;
        case 't': bytes.append('\t'); break;
        case 'x': {
            bool ok = false;
            const QByteArray hex = value.mid(i + 1, 2);
            const int byte = hex.toInt(&ok, 16);
            if (!ok || hex.size() != 2 || hex != hex.toLower())
                return std::nullopt;
            bytes.append(static_cast<char>(byte));
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return bytes;
}

struct MessageVector {
    QString name;
    QString key;
    QString text;
    int unmappable = 0;
    QString decrypted;
    QByteArray message;
};

std::optional<MessageVector> ReadVector(const QString &path, QString &error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    const VectorFile parsed = ParseVector(file.readAll());
    if (!parsed.error.isEmpty()) {
        error = parsed.error;
        return std::nullopt;
    }
    for (const char *required : {"key", "text", "message"}) {
        if (!parsed.values.contains(required)) {
            error = QStringLiteral("missing ") + QString::fromLatin1(required);
            return std::nullopt;
        }
    }
    std::optional<QByteArray> values[4];
    const char *const textNames[] = {"key", "text", "decrypted", "message"};
    for (int i = 0; i < 4; ++i) {
        if (!parsed.values.contains(textNames[i]))
            continue;
        values[i] = Unescape(parsed.values.value(textNames[i]));
        if (!values[i]) {
            error = QStringLiteral("bad escape in ") + QString::fromLatin1(textNames[i]);
            return std::nullopt;
        }
    }
    MessageVector vector;
    vector.name = QFileInfo(path).fileName();
    vector.key = QString::fromUtf8(*values[0]);
    vector.text = QString::fromUtf8(*values[1]);
    vector.decrypted = values[2] ? QString::fromUtf8(*values[2]) : vector.text;
    vector.message = *values[3];
    if (parsed.values.contains("unmappable")) {
        bool ok = false;
        vector.unmappable = parsed.values.value("unmappable").toInt(&ok);
        if (!ok || vector.unmappable <= 0) {
            error = QStringLiteral("unmappable must be a count above 0");
            return std::nullopt;
        }
    }
    if ((vector.unmappable > 0) != (values[2].has_value())) {
        error = QStringLiteral("give decrypted exactly when characters are unmappable");
        return std::nullopt;
    }
    return vector;
}

std::vector<MessageVector> ReadAllVectors() {
    std::vector<MessageVector> vectors;
    const QDir dir(QStringLiteral(TSN_VECTORS_DIR "/message"));
    const QStringList files = dir.entryList({QStringLiteral("*.vec")}, QDir::Files, QDir::Name);
    EXPECT_FALSE(files.isEmpty()) << "no vectors in " << qPrintable(dir.path());
    for (const QString &file : files) {
        QString error;
        const std::optional<MessageVector> vector = ReadVector(dir.filePath(file), error);
        EXPECT_TRUE(vector.has_value()) << qPrintable(file) << ": " << qPrintable(error);
        if (vector)
            vectors.push_back(*vector);
    }
    return vectors;
}

class MessageVectorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pipeline = new MessagePipeline;
        ASSERT_EQ(s_pipeline->AllocateEngineStorage(), 1);
    }
    static void TearDownTestSuite() {
        delete s_pipeline;
        s_pipeline = nullptr;
    }
    static MessagePipeline &pipeline() { return *s_pipeline; }

private:
    static MessagePipeline *s_pipeline;
};

MessagePipeline *MessageVectorTest::s_pipeline = nullptr;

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
        const DecryptOutcome outcome = pipeline().DecryptMessage(QString::fromLatin1(v.message), v.key);
        EXPECT_TRUE(outcome.succeeded) << outcome.notice.textEntry << " " << outcome.engineCode;
        EXPECT_EQ(outcome.text, v.decrypted);
    }
}

// The engine's own calling sequence, without the pipeline: the message must
// hold exactly the record "<byte count> TAB <Windows-1252 bytes> TAB".
TEST_F(MessageVectorTest, MessagesHoldTheRecordOfTheText) {
    const EngineExports &engine = pipeline().engineLibrary().exports();
    for (const MessageVector &v : ReadAllVectors()) {
        SCOPED_TRACE(v.name.toStdString());
        const QByteArray key = EngineKey(v.key);
        ASSERT_EQ(key.size(), 64);
        const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());

        std::vector<unsigned char> lines(v.message.begin(), v.message.end());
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

        const QByteArray textBytes = ToWindows1252(v.decrypted);
        const QByteArray expected = QByteArray::number(textBytes.size()) + '\t' + textBytes + '\t';
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(record.data()), deciphered), expected);
    }
}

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
    const VectorFile good = ParseVector("# comment\nkey: a b\n c\n\ntext: x\\x20\n");
    EXPECT_TRUE(good.error.isEmpty());
    EXPECT_EQ(good.values.value("key"), QByteArray("a bc"));
    EXPECT_EQ(Unescape(good.values.value("text")), QByteArray("x "));
    EXPECT_FALSE(Unescape("\\q").has_value());
    EXPECT_FALSE(Unescape("\\xAB").has_value());
    EXPECT_FALSE(Unescape("ends in \\").has_value());
}

}  // namespace
