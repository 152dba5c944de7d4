// Three nonsense sentences from fixed word tables, chosen by crand from a
// seed: ordinary-looking English test text and e-mail filler.
#pragma once

#include "tsn.h"

#include <cstdint>

namespace tsn {

// The longest text the word tables can give, and the buffer callers pass.
inline constexpr int kMaxTestSentencesLength = TSN_MT_MAX_LENGTH;
inline constexpr int kTestSentencesBufferSize = TSN_MT_BUFFER_SIZE;

// Seeds crand with seed, writes the three CR LF-terminated lines and a NUL
// to destination (at least kMaxTestSentencesLength + 1 bytes) and returns
// the length of the text without the NUL. crand is left 21 draws on.
int32_t writeTestSentences(uint32_t seed, char *destination);

}  // namespace tsn
