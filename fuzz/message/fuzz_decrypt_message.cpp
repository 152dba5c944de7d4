// Clipboard text is whatever the user copied: decryption must come back with
// an outcome for any of it, never crash, and succeed only with a whole,
// intact message. Half of the inputs damage a real message, so that the
// engine's deeper paths are reached, not only the search for a block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "BuiltEnginePipeline.h"
#include "MessagePipeline.h"

namespace {

const QString kKey = QStringLiteral("correct horse battery staple");
const QString kText = QStringLiteral("Meet me at the old harbour at six.\r\n\tBring the charts.");

const QByteArray &realMessage() {
    static const QByteArray message = [] {
        const tessaline::EncryptOutcome outcome = BuiltEnginePipeline().EncryptMessage(kText, kKey);
        if (!outcome.succeeded) std::abort();
        return QByteArray::fromStdString(outcome.messageText);
    }();
    return message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    QString clipboard;
    if ((data[0] & 1) != 0) {
        // Each further three bytes overwrite one byte of the message.
        QByteArray message = realMessage();
        for (std::size_t i = 1; i + 3 <= size; i += 3) {
            const qsizetype at = ((qsizetype{data[i]} << 8) | data[i + 1]) % message.size();
            message[at] = static_cast<char>(data[i + 2]);
        }
        clipboard = QStringLiteral("Hello,\r\n\r\n") + QString::fromLatin1(message) + QStringLiteral("\r\nBye");
    } else {
        clipboard = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    }

    const tessaline::DecryptOutcome outcome = BuiltEnginePipeline().DecryptMessage(clipboard, kKey);
    if (outcome.files.size() > tessaline::kMaxAttachedFiles) std::abort();
    if (outcome.succeeded) {
        if (outcome.notice.textEntry != tessaline::entries::kDecrypted || !outcome.textRead) std::abort();
        // The digest guards the whole message: a changed symbol that is read
        // either leaves the text as it was or fails.
        if ((data[0] & 1) != 0 && QStringView(outcome.text) != kText) std::abort();
    } else if (outcome.notice.isEmpty()) {
        std::abort();
    }
    return 0;
}
