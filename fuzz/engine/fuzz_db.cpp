// Ciphertext from the wild deciphered with a fixed key: db must never read
// beyond its source, never write beyond its capacity, always erase the key
// and report only its documented results. Half of the inputs are arbitrary
// bytes; the other half are real ciphertexts of the input with a few bytes
// damaged, which reach the deeper paths (segments, decompression, bad
// blocks) that random bytes rarely get past the hidden lengths to.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cipher.h"
#include "state.h"
#include "tsn.h"

namespace {

const unsigned char kKey[] = "Fuzzing keys are as good as any other; this one has 64 bytes....";
static_assert(sizeof kKey == tsn::kKeySize + 1);

constexpr uint8_t kDamagedCipherMode = 0x08;
constexpr std::size_t kMaxDamage = 8;
constexpr std::size_t kDamageRecord = 3;  // position (2 bytes), XOR value

bool documented(int32_t r) {
    return r >= 0 || r == tsn::kDbInputShort || r == tsn::kDbOutputShort || r == tsn::kDbBadLength ||
           r == tsn::kDbDigestMismatch ||
           (r <= tsn::kDbBadBlockBase - 1 && r >= tsn::kDbBadBlockBase - tsn::kMaxBadBlocks);
}

void requireKeyErased() {
    for (uint8_t b : tsn::g_engine.key_block) {
        if (b != 0) std::abort();
    }
}

// A real ciphertext of the plaintext that follows the damage records.
std::vector<uint8_t> damagedCipher(const uint8_t *data, std::size_t size) {
    const std::size_t count = size > 0 ? data[0] % (kMaxDamage + 1) : 0;
    const std::size_t records = std::min(count * kDamageRecord, size > 0 ? size - 1 : 0);
    const uint8_t *damage = data + 1;
    std::vector<uint8_t> plain(data + std::min(size, 1 + records), data + size);
    if (plain.empty()) return {};
    std::vector<uint8_t> cipher(std::max<std::size_t>(plain.size() * 3 / 2, 9000));
    oi(kKey, 1, static_cast<int32_t>(plain.size()));
    const int32_t n = eb(plain.data(), static_cast<uint32_t>(plain.size()), cipher.data(),
                         static_cast<uint32_t>(cipher.size()));
    if (n <= 0) std::abort();
    cipher.resize(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i + kDamageRecord <= records; i += kDamageRecord) {
        const std::size_t at = (std::size_t{damage[i]} << 8 | damage[i + 1]) % cipher.size();
        cipher[at] ^= damage[i + 2];
    }
    return cipher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = alb() == 1;
    if (!ready) std::abort();
    if (size == 0) return 0;

    // Exactly as long as db is told, so an overrun is caught.
    std::vector<uint8_t> source = (data[0] & kDamagedCipherMode) != 0
                                      ? damagedCipher(data + 1, size - 1)
                                      : std::vector<uint8_t>(data + 1, data + size);
    const auto n = static_cast<uint32_t>(source.size());

    // The low bits pick the capacity, so that clipped writes are exercised
    // as well as roomy ones.
    const uint32_t capacities[] = {0, 1, n, 4 * n + 1024, 65536};
    const uint32_t capacity = capacities[(data[0] & 7) % std::size(capacities)];
    std::vector<uint8_t> destination(capacity);

    oi(kKey, 1, static_cast<int32_t>(n));
    const int32_t r = db(source.data(), n, destination.data(), capacity);
    if (!documented(r) || r > static_cast<int64_t>(capacity)) std::abort();
    requireKeyErased();
    return 0;
}
