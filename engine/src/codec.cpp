#include "codec.h"

#include <utility>

#include "state.h"

namespace tsn {

void build_alphabet(const uint8_t digest[16]) {
    uint8_t *a = g_engine.alphabet;
    for (int i = 0; i < 26; ++i) {
        a[2 * i] = static_cast<uint8_t>('A' + i);
        a[2 * i + 1] = static_cast<uint8_t>('a' + i);
    }
    for (int i = 0; i < 10; ++i) a[52 + i] = static_cast<uint8_t>('0' + i);
    a[62] = '.';
    a[63] = '!';
    for (int pass = 0; pass < 3; ++pass) {
        for (int n = 63; n >= 1; --n) {
            const int j = (digest[n % 16] * (n + pass)) % (n + 1);
            std::swap(a[n], a[j]);
        }
    }
}

}  // namespace tsn
