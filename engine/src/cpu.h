// Whether the processor has 256-bit integer vectors, for code that has a
// wider version of a loop. TSN_WIDE_VECTORS is defined where the question can
// be asked; the answer then comes from wide_vectors().
#pragma once

// The C library found out once as the process started: asking the processor
// again costs a trip through the hypervisor in a virtual machine, and the
// compilers' own run-time support would ask it about everything as the
// library loads.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && defined(__GLIBC__) && \
    __has_include(<sys/platform/x86.h>)
#if defined(__clang__)
// The header is written in C, whose _Bool clang does not take in C++.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#if defined(CPU_FEATURE_ACTIVE)
#define TSN_WIDE_VECTORS 1
#endif
#endif

namespace tsn {

#if defined(TSN_WIDE_VECTORS)
inline bool wide_vectors() {
    static const bool wide = CPU_FEATURE_ACTIVE(AVX2);
    return wide;
}
#endif

}  // namespace tsn
