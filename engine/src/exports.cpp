// The C boundary: each export forwards to the engine internals. No exception
// crosses it and no export obtains memory except alb. Pointers are checked
// here, once, so that the internals may take every buffer as usable: a NULL
// pointer stands for an empty buffer and is refused wherever it would be read
// or written.
#include "tsn.h"

#include "cipher.h"
#include "codec.h"
#include "sentences.h"
#include "state.h"

namespace {

bool usable(const void *buffer, uint32_t size) { return buffer != nullptr || size == 0; }

// eb and db use up the key whichever way they return, a refusal included.
int32_t refuse_cipher_call() {
    tsn::forget_key();
    return TSN_NULL_POINTER;
}

}  // namespace

extern "C" {

TSN_API int32_t TSN_CALL alb(void) { return tsn::allocate_storage() ? 1 : 0; }

TSN_API void TSN_CALL dalb(void) {
    tsn::release_storage();
    tsn::erase_cipher_state();
}

TSN_API void TSN_CALL oi(const unsigned char *key, int32_t /*spare*/, int32_t salt) {
    if (key == nullptr) {
        tsn::forget_key();
        return;
    }
    tsn::load_key(key, static_cast<uint32_t>(salt));
}

// -- block cipher exports --

TSN_API int32_t TSN_CALL eb(unsigned char *source, uint32_t length, unsigned char *destination,
                            uint32_t capacity) {
    if (!usable(source, length) || !usable(destination, capacity)) return refuse_cipher_call();
    return tsn::encipher(source, length, destination, capacity);
}

TSN_API int32_t TSN_CALL db(unsigned char *source, uint32_t length, unsigned char *destination,
                            uint32_t capacity) {
    if (!usable(source, length) || !usable(destination, capacity)) return refuse_cipher_call();
    return tsn::decipher(source, length, destination, capacity);
}

// -- printable codec and test sentence exports --

TSN_API int32_t TSN_CALL cob(unsigned char *source, uint32_t length, unsigned char *destination,
                             uint32_t capacity) {
    if (!usable(source, length) || !usable(destination, capacity)) return TSN_NULL_POINTER;
    return tsn::encodeLines(source, length, destination, capacity);
}

TSN_API int32_t TSN_CALL dcob(unsigned char *source, uint32_t length, unsigned char *destination,
                              uint32_t capacity) {
    // Capacity 0 trusts the destination with every group, so only an empty
    // source lets it be NULL.
    if (!usable(source, length) || !usable(destination, length)) return TSN_NULL_POINTER;
    return tsn::decodeLines(source, length, destination, capacity);
}

TSN_API int32_t TSN_CALL cci(int32_t ch) { return tsn::symbolIndex(ch); }

TSN_API int32_t TSN_CALL mt(int32_t seed, char *destination) {
    if (destination == nullptr) return TSN_NULL_POINTER;
    return tsn::writeTestSentences(static_cast<uint32_t>(seed), destination);
}

}  // extern "C"
