// Arbitrary bytes as a rotated compressed stream: the first byte picks the
// code width and what the tables hold beforehand. The decoder must stay inside its buffers and tables, report one
// of its errors or success, and never look at bytes beyond the stream: the
// same stream followed by other bytes must decode the same. The decoder's
// shortcut for well-formed streams must agree with plain chain walking on
// every stream: same bytes, same outcome, same tables left behind.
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
    std::vector<uint32_t> prefix;
    std::vector<uint8_t> suffix;
};

using Decoder = tsn::DecompressResult (*)(uint32_t, int);

Outcome decode(Decoder decoder, const uint8_t *stream, uint32_t length, int width, bool stale, uint8_t tail) {
    tsn::EngineState &e = tsn::g_engine;
    // The same tables for every run: a damaged stream reads entries it never
    // defined, and all runs must find the same ones. They are zero at the
    // start of a call, or hold what the previous block of the same message
    // left, which may include chains that never end.
    for (uint32_t i = 0; i < static_cast<uint32_t>(tsn::kSlotCount); ++i) {
        e.slot_prefix[i] = !stale ? 0 : i >= 3000 ? i : (i * 5 + 3) % 4096;
        e.slot_suffix[i] = stale ? static_cast<uint8_t>(i * 7) : 0;
    }
    std::memset(e.block_buf, tail, tsn::kWorkBufferSize);
    if (length > 0) std::memcpy(e.block_buf, stream, length);
    Outcome o{decoder(length, width), {}, {}, {}};
    if (o.result.length > tsn::kWorkBufferSize) std::abort();
    o.output.assign(e.block_buf, e.block_buf + o.result.length);
    o.prefix.assign(e.slot_prefix, e.slot_prefix + tsn::kSlotCount);
    o.suffix.assign(e.slot_suffix, e.slot_suffix + tsn::kSlotCount);
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = tsn::allocate_storage();
    if (!ready) std::abort();
    if (size == 0 || size - 1 > tsn::kMaxBlockBody + 2) return 0;

    const int widths = tsn::kMaxCodeWidth - tsn::kMinCodeWidth + 1;
    const int width = tsn::kMinCodeWidth + data[0] % widths;
    const uint32_t length = static_cast<uint32_t>(size - 1);
    const bool stale = (data[0] / widths) % 2 == 1;
    const Outcome zeros = decode(tsn::decompress_block, data + 1, length, width, stale, 0x00);
    const Outcome ones = decode(tsn::decompress_block, data + 1, length, width, stale, 0xFF);
    const Outcome chains = decode(tsn::decompress_block_by_chains, data + 1, length, width, stale, 0x00);

    const int error = zeros.result.error;
    if (error != tsn::kLzwOk && error != tsn::kLzwOutputFull && error != tsn::kLzwStringTooLong &&
        error != tsn::kLzwNoEndCode) {
        std::abort();
    }
    if (error != ones.result.error || zeros.output != ones.output) std::abort();
    if (error != chains.result.error || zeros.output != chains.output || zeros.prefix != chains.prefix ||
        zeros.suffix != chains.suffix) {
        std::abort();
    }
    return 0;
}
