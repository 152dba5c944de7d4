// The C boundary: each export forwards to the engine internals. No exception
// crosses it and no export obtains memory except alb.
#include "tsn.h"

#include "cipher.h"
#include "codec.h"
#include "sentences.h"
#include "state.h"

extern "C" {

TSN_API int32_t TSN_CALL alb(void) { return tsn::allocate_storage() ? 1 : 0; }

TSN_API void TSN_CALL dalb(void) {
    tsn::release_storage();
    tsn::erase_cipher_state();
}

TSN_API void TSN_CALL oi(const unsigned char *key, int32_t /*spare*/, int32_t salt) {
    tsn::load_key(key, static_cast<uint32_t>(salt));
}

// -- block cipher exports --

TSN_API int32_t TSN_CALL eb(unsigned char *source, uint32_t length, unsigned char *destination,
                            uint32_t capacity) {
    return tsn::encipher(source, length, destination, capacity);
}

TSN_API int32_t TSN_CALL db(unsigned char *source, uint32_t length, unsigned char *destination,
                            uint32_t capacity) {
    return tsn::decipher(source, length, destination, capacity);
}

// -- printable codec and test sentence exports --

TSN_API int32_t TSN_CALL cob(unsigned char *source, uint32_t length, unsigned char *destination,
                             uint32_t capacity) {
    return tsn::encodeLines(source, length, destination, capacity);
}

TSN_API int32_t TSN_CALL dcob(unsigned char *source, uint32_t length, unsigned char *destination,
                              uint32_t capacity) {
    return tsn::decodeLines(source, length, destination, capacity);
}

TSN_API int32_t TSN_CALL cci(int32_t ch) { return tsn::symbolIndex(ch); }

TSN_API int32_t TSN_CALL mt(int32_t seed, char *destination) {
    return tsn::writeTestSentences(static_cast<uint32_t>(seed), destination);
}

}  // extern "C"
