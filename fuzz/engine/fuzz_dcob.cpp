// Arbitrary bytes into dcob, under the key of the first input byte's choice,
// with and without a capacity. Half of the inputs are first mapped onto the
// key's symbols and line breaks, so that well-formed groups and trailers are
// reached as often as garbage. Every buffer is allocated at exactly the size
// it is entitled to, so that the address sanitizer reports a read beyond the
// source or a write beyond the destination.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "state.h"
#include "tsn.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 2) return 0;
    // First byte: which key, and whether to map onto symbols; second byte:
    // the capacity, as a share of the room that three bytes per four symbols
    // would need.
    unsigned char key[64];
    std::memset(key, data[0] & 0x7F, sizeof key);
    const bool mapToSymbols = (data[0] & 0x80) != 0;
    const unsigned share = data[1];
    data += 2;
    size -= 2;
    oi(key, 0, 0);

    auto input = std::make_unique<uint8_t[]>(size);
    for (std::size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        input[i] = !mapToSymbols ? b
                   : b >= 0xF8   ? static_cast<uint8_t>(b & 1 ? '\r' : '\n')
                                 : tsn::g_engine.alphabet[b & 63];
    }
    data = input.get();

    std::size_t symbols = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != '\r' && data[i] != '\n') ++symbols;
    }
    const std::size_t trusted = symbols / 4 * 3;
    const auto n = static_cast<uint32_t>(size);

    // Without a capacity: the destination holds exactly what it is trusted to.
    {
        auto source = std::make_unique<uint8_t[]>(size);
        if (size > 0) std::memcpy(source.get(), data, size);
        auto destination = std::make_unique<uint8_t[]>(trusted);
        const int32_t r = dcob(source.get(), n, destination.get(), 0);
        check(r >= 0);
        check(trusted == 0 ? r == 0 : static_cast<std::size_t>(r) <= trusted - 3);
    }

    // With a capacity that may be too small, exact or generous.
    {
        const std::size_t capacity = share == 0 ? 1 : trusted * share / 128 + share % 4;
        if (capacity == 0) return 0;
        auto source = std::make_unique<uint8_t[]>(size);
        if (size > 0) std::memcpy(source.get(), data, size);
        auto destination = std::make_unique<uint8_t[]>(capacity);
        const int32_t r = dcob(source.get(), n, destination.get(), static_cast<uint32_t>(capacity));
        if (trusted == 0) {
            check(r == 0);
        } else if (trusted > capacity) {
            check(r == -1);
        } else {
            check(r >= 0 && static_cast<std::size_t>(r) <= trusted - 3);
        }
    }
    return 0;
}
