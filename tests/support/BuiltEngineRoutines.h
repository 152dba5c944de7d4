// One set of message routines over the engine library of this build
// (TSN_LIBRARY_PATH, set by the target), for a whole fuzzing or benchmark
// run: its storage is obtained once, and a run that cannot obtain it ends at
// once instead of fuzzing or timing nothing.
#pragma once

#include "core/message/MessageRoutines.h"
#include "core/text/Unicode.h"

#include <cstdlib>

inline tessaline::MessageRoutines &BuiltEngineRoutines() {
    static tessaline::MessageRoutines *routines = [] {
        auto *created = new tessaline::MessageRoutines(tessaline::FromUtf8(TSN_LIBRARY_PATH));
        if (created->AllocateEngineStorage() != TSN_STORAGE_READY) std::abort();
        return created;
    }();
    return *routines;
}
