// Throughput of one encryption (oi, eb, cob) and one decryption (oi, dcob,
// oi, db) as the application runs them, and of eb and db alone, on English
// text and on random bytes, at record sizes from 1 KB through the largest
// text (40,960 bytes) to 2 MB, the size of a record that carries files.
// Arguments: the kind (0 English, 1 random), then the size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tsn.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 2 << 20 is 2,097,152 bytes; both inputs are built at this length, and each benchmark size takes
// a prefix of one, so no registered size may exceed it.
constexpr std::size_t kLargestSize = 2 << 20;
// encrypt and BM_Encrypt tell eb five bytes less than the cipher buffer holds, keeping that tail
// beyond eb's limit for the room the Message comment names.
constexpr std::size_t kCodecSlack = 5;

// 64 characters plus the literal's terminating zero; the assertion stops the build if the text is
// edited to another length.
const unsigned char kKey[] = "Benchmarks want a key too, and this one has sixty-four bytes....";
static_assert(sizeof kKey == 64 + 1);

// Appends mt's output for seeds 1, 2, 3 and on until kLargestSize is reached; fixed seeds make
// every run time the same text.
Bytes englishText() {
    Bytes text;
    char sentences[1024];
    for (int seed = 1; text.size() < kLargestSize; ++seed) {
        const int32_t n = mt(seed, sentences);
        text.insert(text.end(), sentences, sentences + n);
    }
    text.resize(kLargestSize);
    return text;
}

// A fixed seed keeps the random input identical across runs; each draw keeps only its low eight
// bits.
Bytes randomBytes() {
    std::mt19937 rng(42);
    Bytes b(kLargestSize);
    for (auto &x : b) x = static_cast<uint8_t>(rng());
    return b;
}

// The first state.range(1) bytes of the kind state.range(0) asks for.
Bytes input(const benchmark::State &state) {
    // Built once on first use and shared by every benchmark, so generation stays outside all timed
    // loops; each call copies only the requested prefix.
    static const Bytes text = englishText();
    static const Bytes random = randomBytes();
    const Bytes &all = state.range(0) == 0 ? text : random;
    return Bytes(all.begin(), all.begin() + state.range(1));
}

// alb runs once per process; when it does not return 1, each benchmark calling this is marked
// skipped.
void ensureStorage(benchmark::State &state) {
    static const bool ready = alb() == 1;
    if (!ready) state.SkipWithError("alb failed");
}

// One encryption's results, made before a decryption benchmark's timed loop so that only
// deciphering is timed.
struct Message {
    Bytes cipher;     // eb's output with room for cob's fill and trailer
    int32_t cipherLength = 0;
    Bytes printable;  // cob's output
};

Message encrypt(const Bytes &plain, benchmark::State &state) {
    Message m;
    // The larger of 1.5 times the input and 9000, plus kCodecSlack: 1024 bytes give 9005, 2 MB
    // gives 3,145,733; printable is 1.5 times that plus 64, 13,571 for the smallest.
    m.cipher.resize(std::max<std::size_t>(plain.size() * 3 / 2, 9000) + kCodecSlack);
    m.printable.resize(m.cipher.size() * 3 / 2 + 64);
    Bytes source = plain;
    oi(kKey, 1, static_cast<int32_t>(plain.size()));
    m.cipherLength = eb(source.data(), static_cast<uint32_t>(source.size()), m.cipher.data(),
                        static_cast<uint32_t>(m.cipher.size() - kCodecSlack));
    const int32_t c = cob(m.cipher.data(), static_cast<uint32_t>(m.cipherLength), m.printable.data(),
                          static_cast<uint32_t>(m.printable.size()));
    // A failure only marks the benchmark; the Message is still returned, and max keeps a negative
    // cob result from becoming a huge resize.
    if (m.cipherLength <= 0 || c <= 0) state.SkipWithError("encryption failed");
    m.printable.resize(static_cast<std::size_t>(std::max(c, 0)));
    return m;
}

void BM_Encrypt(benchmark::State &state) {
    ensureStorage(state);
    Bytes source = input(state);
    // Same sizes as encrypt, allocated once so no allocation is timed.
    Bytes cipher(std::max<std::size_t>(source.size() * 3 / 2, 9000) + kCodecSlack);
    Bytes printable(cipher.size() * 3 / 2 + 64);
    for (auto _ : state) {
        // oi runs inside the loop, so its cost is part of each timed encryption.
        oi(kKey, 1, static_cast<int32_t>(source.size()));
        const int32_t n = eb(source.data(), static_cast<uint32_t>(source.size()), cipher.data(),
                             static_cast<uint32_t>(cipher.size() - kCodecSlack));
        const int32_t c = cob(cipher.data(), static_cast<uint32_t>(n), printable.data(),
                              static_cast<uint32_t>(printable.size()));
        benchmark::DoNotOptimize(c);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

void BM_Decrypt(benchmark::State &state) {
    ensureStorage(state);
    const Bytes plain = input(state);
    const Message m = encrypt(plain, state);
    Bytes lines(m.printable.size());
    Bytes cipher(m.printable.size());
    Bytes out(plain.size() + 1);
    for (auto _ : state) {
        // dcob compacts its source in place, so each round starts afresh.
        std::memcpy(lines.data(), m.printable.data(), lines.size());
        // Before dcob oi gets 0 and length 0; before db it gets 1 and dcob's length, the order one
        // decryption runs in.
        oi(kKey, 0, 0);
        const int32_t n = dcob(lines.data(), static_cast<uint32_t>(lines.size()), cipher.data(),
                               static_cast<uint32_t>(cipher.size()));
        oi(kKey, 1, n);
        const int32_t p = db(cipher.data(), static_cast<uint32_t>(n), out.data(),
                             static_cast<uint32_t>(out.size()));
        // Checked every round: any round whose output length differs from the plaintext marks the
        // benchmark.
        if (p != static_cast<int32_t>(plain.size())) state.SkipWithError("decryption failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
}

void BM_EbAlone(benchmark::State &state) {
    ensureStorage(state);
    Bytes source = input(state);
    // Sized unlike encrypt, with no kCodecSlack withheld: 1024 bytes give 10,536, and eb is told
    // the whole buffer.
    Bytes cipher(source.size() * 3 / 2 + 9000);
    for (auto _ : state) {
        oi(kKey, 1, static_cast<int32_t>(source.size()));
        benchmark::DoNotOptimize(eb(source.data(), static_cast<uint32_t>(source.size()), cipher.data(),
                                    static_cast<uint32_t>(cipher.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

void BM_DbAlone(benchmark::State &state) {
    ensureStorage(state);
    const Bytes plain = input(state);
    const Message m = encrypt(plain, state);
    // Only eb's meaningful bytes, so db is handed exactly the length eb produced.
    Bytes cipher(m.cipher.begin(), m.cipher.begin() + m.cipherLength);
    Bytes out(plain.size() + 1);
    for (auto _ : state) {
        oi(kKey, 1, m.cipherLength);
        const int32_t p = db(cipher.data(), static_cast<uint32_t>(cipher.size()), out.data(),
                             static_cast<uint32_t>(out.size()));
        if (p != static_cast<int32_t>(plain.size())) state.SkipWithError("decryption failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
}

// Two kinds by four sizes: eight runs of each benchmark, reported in microseconds.
void RecordSizes(benchmark::internal::Benchmark *b) {
    for (int kind : {0, 1}) {
        for (int64_t size : {int64_t{1024}, int64_t{8192}, int64_t{40960}, int64_t{kLargestSize}}) b->Args({kind, size});
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Encrypt)->Apply(RecordSizes);
BENCHMARK(BM_Decrypt)->Apply(RecordSizes);
BENCHMARK(BM_EbAlone)->Apply(RecordSizes);
BENCHMARK(BM_DbAlone)->Apply(RecordSizes);

}  // namespace
