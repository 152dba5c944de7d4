// Arbitrary bytes deciphered with a fixed key: db must never read beyond its
// source, never write beyond its capacity, always erase the key and report
// only its documented results.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cipher.h"
#include "state.h"
#include "tsn.h"

namespace {

const unsigned char kKey[] = "Fuzzing keys are as good as any other; this one has 64 bytes.!!";
static_assert(sizeof kKey == tsn::kKeySize + 1);

bool documented(int32_t r) {
    return r >= 0 || r == tsn::kDbInputShort || r == tsn::kDbOutputShort || r == tsn::kDbBadLength ||
           r == tsn::kDbDigestMismatch ||
           (r <= tsn::kDbBadBlockBase - 1 && r >= tsn::kDbBadBlockBase - tsn::kMaxBadBlocks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = alb() == 1;
    if (!ready) std::abort();
    if (size == 0) return 0;

    // The first byte picks the capacity, so that clipped writes are exercised
    // as well as roomy ones.
    const uint32_t n = static_cast<uint32_t>(size - 1);
    const uint32_t capacities[] = {0, 1, n, 4 * n + 1024, 65536};
    const uint32_t capacity = capacities[data[0] % std::size(capacities)];

    // Both buffers exactly as long as db is told, so an overrun is caught.
    std::vector<uint8_t> source(data + 1, data + size);
    std::vector<uint8_t> destination(capacity);
    oi(kKey, 1, static_cast<int32_t>(n));
    const int32_t r = db(source.data(), n, destination.data(), capacity);

    if (!documented(r)) std::abort();
    if (r > static_cast<int64_t>(capacity)) std::abort();
    for (uint8_t b : tsn::g_engine.key_block) {
        if (b != 0) std::abort();
    }
    return 0;
}
