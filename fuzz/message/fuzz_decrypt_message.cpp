// Clipboard text is whatever the user copied: decryption must come back with
// an outcome for any of it, never crash, and succeed only with a whole,
// intact message. Half of the inputs damage a real message, so that the
// engine's deeper paths are reached, not only the search for a block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/BuiltEngineRoutines.h"
#include "core/message/MessageRecord.h"
#include "core/text/Entries.h"
#include "core/text/Unicode.h"

namespace {

constexpr std::u16string_view kKey = u"correct horse battery staple";
constexpr std::u16string_view kText = u"Meet me at the old harbour at six.\r\n\tBring the charts.";

const std::string &realMessage() {
    static const std::string message = [] {
        const tessaline::EncryptOutcome outcome = BuiltEngineRoutines().EncryptMessage(kText, kKey);
        if (!outcome.succeeded) std::abort();
        return outcome.messageText;
    }();
    return message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    std::u16string clipboard;
    if ((data[0] & 1) != 0) {
        // Each further three bytes overwrite one byte of the message.
        std::string message = realMessage();
        for (std::size_t i = 1; i + 3 <= size; i += 3) {
            const std::size_t at = ((std::size_t{data[i]} << 8) | data[i + 1]) % message.size();
            message[at] = static_cast<char>(data[i + 2]);
        }
        clipboard = u"Hello,\r\n\r\n";
        for (const char byte : message) clipboard += static_cast<char16_t>(static_cast<unsigned char>(byte));
        clipboard += u"\r\nBye";
    } else {
        clipboard = tessaline::FromUtf8(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));
    }

    const tessaline::DecryptOutcome outcome = BuiltEngineRoutines().DecryptMessage(clipboard, kKey);
    if (outcome.files.size() > static_cast<std::size_t>(tessaline::kMaxAttachedFiles)) std::abort();
    if (outcome.succeeded) {
        if (outcome.notice.textEntry != tessaline::entries::kDecrypted || !outcome.textRead) std::abort();
        // The digest guards the whole message: a changed symbol that is read
        // either leaves the text as it was or fails.
        if ((data[0] & 1) != 0 && outcome.text != kText) std::abort();
    } else if (outcome.notice.isEmpty()) {
        std::abort();
    }
    return 0;
}
