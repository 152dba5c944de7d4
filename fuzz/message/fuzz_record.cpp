// A deciphered record can hold anything another program put there: the reader
// must stay inside it whatever its number fields say, and report consistently.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <cstdlib>

#include "core/message/MessageRecord.h"

namespace {

bool knownError(int error) {
    if (error == 0 || error == tessaline::kErrorNoTab) return true;
    for (int k = 0; k < tessaline::kMaxAttachedFiles; ++k) {
        const int base = k * tessaline::kAttachmentErrorStep;
        if (error == base + tessaline::kErrorNoNameTab || error == base + tessaline::kErrorNoSizeTab) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view record(reinterpret_cast<const char *>(data), size);
    const tessaline::ReceivedRecord received = tessaline::ReadMessageRecord(record);

    if (!knownError(received.error)) std::abort();
    if (received.textRead != (received.error != tessaline::kErrorNoTab)) std::abort();
    if (received.files.size() > std::size_t{tessaline::kMaxAttachedFiles}) std::abort();
    std::size_t taken = received.text.size();
    for (std::size_t k = 0; k < received.files.size(); ++k) {
        const tessaline::AttachedFile &file = received.files[k];
        if (file.name.empty() || file.size != static_cast<std::int64_t>(file.contents.size())) std::abort();
        // Only the row the record broke off in lacks its contents.
        const bool last = k + 1 == received.files.size();
        const bool brokeOffHere =
            received.error == static_cast<int>(k) * tessaline::kAttachmentErrorStep + tessaline::kErrorNoSizeTab;
        if (file.contentsRead != !(last && brokeOffHere)) std::abort();
        taken += file.contents.size();
    }
    if (taken > record.size()) std::abort();

    // Whatever text came out is read back unchanged from the record this
    // system writes for it.
    const tessaline::ReceivedRecord again = tessaline::ReadMessageRecord(tessaline::BuildMessageRecord(received.text, {}));
    if (again.error != 0 || again.text != received.text || !again.files.empty()) std::abort();
    return 0;
}
