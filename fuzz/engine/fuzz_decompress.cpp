// Arbitrary bytes as a rotated compressed stream: the first byte picks the
// code width. The decoder must stay inside its buffers and tables, report one
// of its errors or success, and never look at bytes beyond the stream: the
// same stream followed by other bytes must decode the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lzw.h"
#include "state.h"

namespace {

struct Outcome {
    tsn::DecompressResult result;
    std::vector<uint8_t> output;
};

Outcome decode(const uint8_t *stream, uint32_t length, int width, uint8_t tail) {
    tsn::EngineState &e = tsn::g_engine;
    // Fresh tables each time: a damaged stream reads entries it never
    // defined, and both runs must find the same ones.
    std::memset(e.slot_prefix, 0, tsn::kSlotCount * sizeof(*e.slot_prefix));
    std::memset(e.slot_suffix, 0, tsn::kSlotCount * sizeof(*e.slot_suffix));
    std::memset(e.block_buf, tail, tsn::kWorkBufferSize);
    if (length > 0) std::memcpy(e.block_buf, stream, length);
    Outcome o{tsn::decompress_block(length, width), {}};
    if (o.result.length > tsn::kWorkBufferSize) std::abort();
    o.output.assign(e.block_buf, e.block_buf + o.result.length);
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = tsn::allocate_storage();
    if (!ready) std::abort();
    if (size == 0 || size - 1 > tsn::kMaxBlockBody + 2) return 0;

    const int width = tsn::kMinCodeWidth + data[0] % (tsn::kMaxCodeWidth - tsn::kMinCodeWidth + 1);
    const uint32_t length = static_cast<uint32_t>(size - 1);
    const Outcome zeros = decode(data + 1, length, width, 0x00);
    const Outcome ones = decode(data + 1, length, width, 0xFF);

    const int error = zeros.result.error;
    if (error != tsn::kLzwOk && error != tsn::kLzwOutputFull && error != tsn::kLzwStringTooLong &&
        error != tsn::kLzwNoEndCode) {
        std::abort();
    }
    if (error != ones.result.error || zeros.output != ones.output) std::abort();
    return 0;
}
