// The compressor alone, on blocks of the largest size: English text, which
// compresses, and random bytes, which it gives up on; and the decompressor on
// the English blocks' streams. Arguments: the kind (0 English, 1 random), then
// the code width. Each iteration takes the next of 32 different blocks, as eb
// does: one block over and over would let the processor learn its branches by
// heart, and time a loop that no message runs. The first iteration's block is
// the start of the text, so that one call counted alone is the same call.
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

constexpr std::size_t kBlocks = 32;

std::vector<Bytes> blocks(int kind) {
    Bytes all;
    const std::size_t size = kBlocks * tsn::kMaxBlockBody;
    if (kind == 0) {
        char sentences[TSN_MT_BUFFER_SIZE];
        for (int seed = 1; all.size() < size; ++seed) {
            const int32_t n = mt(seed, sentences);
            all.insert(all.end(), sentences, sentences + n);
        }
    } else {
        std::mt19937 rng(11);
        all.resize(size);
        for (auto &x : all) x = static_cast<uint8_t>(rng());
    }
    std::vector<Bytes> b;
    for (std::size_t k = 0; k < kBlocks; ++k) {
        const auto from = all.begin() + static_cast<std::ptrdiff_t>(k * tsn::kMaxBlockBody);
        b.emplace_back(from, from + tsn::kMaxBlockBody);
    }
    return b;
}

bool ensureStorage(benchmark::State &state) {
    static const bool ready = alb() == 1;
    if (!ready) state.SkipWithError("alb failed");
    return ready;
}

void BM_Compress(benchmark::State &state) {
    if (!ensureStorage(state)) return;
    const std::vector<Bytes> plain = blocks(static_cast<int>(state.range(0)));
    const int width = static_cast<int>(state.range(1));
    std::size_t k = 0;
    for (auto _ : state) {
        const Bytes &block = plain[k++ % kBlocks];
        std::memcpy(tsn::g_engine.block_buf, block.data(), block.size());
        int compressed = 0;
        benchmark::DoNotOptimize(tsn::compress_block(static_cast<uint32_t>(block.size()), width, compressed));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tsn::kMaxBlockBody));
}

void BM_Decompress(benchmark::State &state) {
    if (!ensureStorage(state)) return;
    const std::vector<Bytes> plain = blocks(0);
    const int width = static_cast<int>(state.range(1));
    std::vector<Bytes> streams;
    for (const Bytes &block : plain) {
        std::memcpy(tsn::g_engine.block_buf, block.data(), block.size());
        int compressed = 0;
        const uint32_t n = tsn::compress_block(static_cast<uint32_t>(block.size()), width, compressed);
        if (compressed == 0) {
            state.SkipWithError("an English block did not compress");
            return;
        }
        streams.emplace_back(tsn::g_engine.block_buf, tsn::g_engine.block_buf + n);
    }
    std::size_t k = 0;
    for (auto _ : state) {
        const Bytes &stream = streams[k++ % kBlocks];
        std::memcpy(tsn::g_engine.block_buf, stream.data(), stream.size());
        const auto n = static_cast<uint32_t>(stream.size());
        const tsn::DecompressResult r = tsn::decompress_block(n, width);
        if (r.error != tsn::kLzwOk || r.length != tsn::kMaxBlockBody) state.SkipWithError("decompression failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tsn::kMaxBlockBody));
}

}  // namespace

BENCHMARK(BM_Compress)->ArgsProduct({{0, 1}, {10, 12}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decompress)->ArgsProduct({{0}, {10, 12}})->Unit(benchmark::kMicrosecond);
