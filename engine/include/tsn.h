/* tsn.h -- interface of the Tessaline engine library (placeholder manual). */
#ifndef TSN_H
#define TSN_H

#include <stdint.h>

#if defined(_WIN32)
#  define TSN_CALL __stdcall
#  define TSN_API
#elif defined(TSN_BUILDING_LIBRARY)
#  define TSN_CALL
#  define TSN_API __attribute__((visibility("default")))
#else
#  define TSN_CALL
#  define TSN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

TSN_API int32_t TSN_CALL alb(void);
TSN_API void TSN_CALL dalb(void);
TSN_API void TSN_CALL oi(const unsigned char *key, int32_t spare, int32_t salt);
TSN_API int32_t TSN_CALL eb(unsigned char *source, uint32_t length, unsigned char *destination, uint32_t capacity);
TSN_API int32_t TSN_CALL db(unsigned char *source, uint32_t length, unsigned char *destination, uint32_t capacity);
TSN_API int32_t TSN_CALL cob(unsigned char *source, uint32_t length, unsigned char *destination, uint32_t capacity);
TSN_API int32_t TSN_CALL dcob(unsigned char *source, uint32_t length, unsigned char *destination, uint32_t capacity);
TSN_API int32_t TSN_CALL cci(int32_t ch);
TSN_API int32_t TSN_CALL mt(int32_t seed, char *destination);

#ifdef __cplusplus
}
#endif

#endif /* TSN_H */
