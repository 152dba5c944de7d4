// What the processor has, for code that has a wider version of a loop.
// TSN_WIDE_VECTORS is defined where the questions can be asked; the answers
// then come from the functions below.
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

// The 512-bit instructions for 128- and 256-bit vectors: a three-input
// logical operation and a rotation, each one instruction.
inline bool ternary_logic() {
    static const bool has = CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512VL);
    return has;
}

// 512-bit vectors whose bytes can be picked from two others by index.
inline bool byte_permutations() {
    static const bool has =
        CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW) && CPU_FEATURE_ACTIVE(AVX512_VBMI);
    return has;
}
#endif

}  // namespace tsn
