// The printable-text codec: 64 key-shuffled symbols, random fill, a pad
// trailer and lines of random length.
#pragma once

#include <cstdint>

namespace tsn {

// Builds the symbol alphabet in the engine state from a 16-byte key digest.
void build_alphabet(const uint8_t digest[16]);

}  // namespace tsn
