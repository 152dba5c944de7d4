// The digests alone: one message of a given length, and the five spans of a
// segment-key renewal side by side, each by every way this processor can
// run. The spans are drawn as the renewal draws them: five different offsets
// below 64 into the mix bytes, each span as long as the offsets' sum less the
// next one's, so that the lanes end on different blocks as they do in eb and
// db. Each iteration takes the next of 64 sets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "md5.h"

namespace {

constexpr int kSets = 64;
constexpr uint32_t kOffsets = 64;

struct Spans {
    tsn::Md5Input in[tsn::kMd5Lanes];
};

std::vector<uint8_t> randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> b(n);
    for (auto &x : b) x = static_cast<uint8_t>(rng());
    return b;
}

void BM_Md5(benchmark::State &state, tsn::Md5Transform transform) {
    const std::vector<uint8_t> data = randomBytes(static_cast<std::size_t>(state.range(0)), 5);
    uint8_t digest[16];
    for (auto _ : state) {
        tsn::Md5Context ctx;
        tsn::md5_init(ctx, transform);
        tsn::md5_update(ctx, data.data(), data.size());
        tsn::md5_final(ctx, digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Md5Lanes(benchmark::State &state, const tsn::Md5LanesWay &way) {
    const std::vector<uint8_t> mix = randomBytes(400, 7);
    std::mt19937 rng(9);
    std::vector<Spans> sets(kSets);
    for (auto &set : sets) {
        uint32_t o[tsn::kMd5Lanes];
        uint32_t sum = 0;
        for (int d = 0; d < tsn::kMd5Lanes; ++d) {
            do o[d] = rng() % kOffsets;
            while (std::find(o, o + d, o[d]) != o + d);
            sum += o[d];
        }
        for (int d = 0; d < tsn::kMd5Lanes; ++d) set.in[d] = {mix.data() + o[d], sum - o[(d + 1) % tsn::kMd5Lanes]};
    }
    uint8_t digests[tsn::kMd5Lanes * 16];
    std::size_t k = 0;
    for (auto _ : state) {
        way.digest(sets[k++ % kSets].in, digests);
        benchmark::DoNotOptimize(digests);
    }
}

const bool kRegistered = [] {
    for (const auto &way : tsn::md5_ways()) {
        benchmark::RegisterBenchmark((std::string("BM_Md5/") + way.name).c_str(), BM_Md5, way.transform)
            ->Arg(256)
            ->Arg(1 << 21);
    }
    for (const auto &way : tsn::md5_lanes_ways()) {
        benchmark::RegisterBenchmark((std::string("BM_Md5Lanes/") + way.name).c_str(), BM_Md5Lanes, way);
    }
    return true;
}();

}  // namespace
