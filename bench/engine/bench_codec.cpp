// Throughput of the printable-text codec on a message-sized input (40 KB)
// and on 1 MB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "codec.h"
#include "state.h"
#include "tsn.h"

namespace {

// 64 characters plus the literal's terminating zero, which the assertion checks.
const unsigned char kKey[] = "Benchmark key for the printable codec, sixty-four bytes long....";
static_assert(sizeof kKey == 65);

// Only the first n bytes are random; tsn::kEncodeSourceSlack zeroed bytes follow, and cob is only
// ever told n.
std::vector<uint8_t> randomBytes(std::size_t n) {
    std::mt19937 rng(7);
    std::vector<uint8_t> b(n + tsn::kEncodeSourceSlack);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(rng());
    return b;
}

void BM_Cob(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    std::vector<uint8_t> source = randomBytes(n);
    // 3n/2 + 10 bytes: 61,450 for 40 KB, 1,572,874 for 1 MB.
    std::vector<uint8_t> text(3 * static_cast<std::size_t>(n) / 2 + 10);
    // oi runs once, before the loop, so its cost is not timed here.
    oi(kKey, 1, static_cast<int32_t>(n));
    for (auto _ : state) {
        const int32_t r = cob(source.data(), n, text.data(), static_cast<uint32_t>(text.size()));
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
    // Throughput counts source bytes, not the longer text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}

// dcob works in place on its source, so every run decodes a fresh copy of
// the text; the copy is part of the measured time.
void BM_Dcob(benchmark::State &state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    std::vector<uint8_t> source = randomBytes(n);
    std::vector<uint8_t> text(3 * static_cast<std::size_t>(n) / 2 + 10);
    oi(kKey, 1, static_cast<int32_t>(n));
    // Encoded once, outside the timed loop; a result of zero or less skips the benchmark.
    const int32_t t = cob(source.data(), n, text.data(), static_cast<uint32_t>(text.size()));
    if (t <= 0) {
        state.SkipWithError("cob failed");
        return;
    }
    // Shrunk to cob's length, so work and decoded are sized from the real text.
    text.resize(static_cast<std::size_t>(t));
    std::vector<uint8_t> work(text.size());
    std::vector<uint8_t> decoded(text.size());
    for (auto _ : state) {
        std::memcpy(work.data(), text.data(), text.size());
        const int32_t r = dcob(work.data(), static_cast<uint32_t>(work.size()), decoded.data(),
                               static_cast<uint32_t>(decoded.size()));
        // The first round whose result is not n stops the loop.
        if (r != static_cast<int32_t>(n)) {
            state.SkipWithError("dcob did not give the source length back");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}

}  // namespace

BENCHMARK(BM_Cob)->Arg(40 * 1024)->Arg(1024 * 1024);
BENCHMARK(BM_Dcob)->Arg(40 * 1024)->Arg(1024 * 1024);
