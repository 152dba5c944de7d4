// MD5 message digest (RFC 1321), kept inside the engine so that the library
// links to nothing but the C++ runtime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsn {

// Works one 64-byte block into the state.
using Md5Transform = void (*)(uint32_t state[4], const uint8_t block[64]);

// Every transform that this processor can run, the one md5_init takes
// first; all give the same digests.
struct Md5Way {
    const char *name;
    Md5Transform transform;
};
std::vector<Md5Way> md5_ways();

struct Md5Context {
    uint32_t state[4];
    uint64_t bit_count;
    uint8_t buffer[64];
    Md5Transform transform;
};

void md5_init(Md5Context &ctx);
void md5_init(Md5Context &ctx, Md5Transform way);
void md5_update(Md5Context &ctx, const uint8_t *data, std::size_t length);
void md5_final(Md5Context &ctx, uint8_t digest[16]);

// One-shot digest of length bytes.
void md5(const uint8_t *data, std::size_t length, uint8_t digest[16]);

// The digests of several messages at once, worked on side by side: each is
// as md5 gives it, in far less time than one after the other.
inline constexpr int kMd5Lanes = 5;
struct Md5Input {
    const uint8_t *data;
    std::size_t length;
};
void md5_lanes(const Md5Input (&in)[kMd5Lanes], uint8_t digests[kMd5Lanes * 16]);
// The same in the words every processor of the build's target has, which
// md5_lanes uses where the processor has no wider ones.
void md5_lanes_portable(const Md5Input (&in)[kMd5Lanes], uint8_t digests[kMd5Lanes * 16]);

// Every way of md5_lanes that this processor can run, the one md5_lanes
// takes first and md5_lanes_portable last; all give the same digests.
struct Md5LanesWay {
    const char *name;
    void (*digest)(const Md5Input (&in)[kMd5Lanes], uint8_t digests[kMd5Lanes * 16]);
};
std::vector<Md5LanesWay> md5_lanes_ways();

}  // namespace tsn
