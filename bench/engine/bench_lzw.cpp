// The compressor alone, on one block of the largest size: English text, which
// compresses, and random bytes, which it gives up on; and the decompressor on
// the English block's stream. Arguments: the kind (0 English, 1 random), then
// the code width.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "lzw.h"
#include "state.h"
#include "tsn.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes block(int kind) {
    Bytes b;
    if (kind == 0) {
        char sentences[TSN_MT_BUFFER_SIZE];
        for (int seed = 1; b.size() < tsn::kMaxBlockBody; ++seed) {
            const int32_t n = mt(seed, sentences);
            b.insert(b.end(), sentences, sentences + n);
        }
    } else {
        std::mt19937 rng(11);
        b.resize(tsn::kMaxBlockBody);
        for (auto &x : b) x = static_cast<uint8_t>(rng());
    }
    b.resize(tsn::kMaxBlockBody);
    return b;
}

bool ensureStorage(benchmark::State &state) {
    static const bool ready = alb() == 1;
    if (!ready) state.SkipWithError("alb failed");
    return ready;
}

void BM_Compress(benchmark::State &state) {
    if (!ensureStorage(state)) return;
    const Bytes plain = block(static_cast<int>(state.range(0)));
    const int width = static_cast<int>(state.range(1));
    for (auto _ : state) {
        std::memcpy(tsn::g_engine.block_buf, plain.data(), plain.size());
        int compressed = 0;
        benchmark::DoNotOptimize(tsn::compress_block(static_cast<uint32_t>(plain.size()), width, compressed));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
}

void BM_Decompress(benchmark::State &state) {
    if (!ensureStorage(state)) return;
    const Bytes plain = block(0);
    const int width = static_cast<int>(state.range(1));
    std::memcpy(tsn::g_engine.block_buf, plain.data(), plain.size());
    int compressed = 0;
    const uint32_t n = tsn::compress_block(static_cast<uint32_t>(plain.size()), width, compressed);
    if (compressed == 0) {
        state.SkipWithError("the English block did not compress");
        return;
    }
    const Bytes stream(tsn::g_engine.block_buf, tsn::g_engine.block_buf + n);
    for (auto _ : state) {
        std::memcpy(tsn::g_engine.block_buf, stream.data(), stream.size());
        const tsn::DecompressResult r = tsn::decompress_block(n, width);
        if (r.error != tsn::kLzwOk || r.length != plain.size()) state.SkipWithError("decompression failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
}

}  // namespace

BENCHMARK(BM_Compress)->ArgsProduct({{0, 1}, {10, 12}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decompress)->ArgsProduct({{0}, {10, 12}})->Unit(benchmark::kMicrosecond);
