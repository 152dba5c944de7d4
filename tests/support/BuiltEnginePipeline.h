// One pipeline over the engine library of this build (TSN_LIBRARY_PATH, set
// by the target), for a whole fuzzing or benchmark run: its storage is
// obtained once, and a run that cannot obtain it ends at once instead of
// fuzzing or timing nothing.
#pragma once

#include <QString>

#include <cstdlib>

#include "MessagePipeline.h"

inline tessaline::MessagePipeline &BuiltEnginePipeline() {
    static tessaline::MessagePipeline *pipeline = [] {
        auto *created = new tessaline::MessagePipeline(QStringLiteral(TSN_LIBRARY_PATH));
        if (created->AllocateEngineStorage() != 1) std::abort();
        return created;
    }();
    return *pipeline;
}
