// What the message pipelines report: the core's reasons, notices and
// outcomes (core/message/MessageNotice.h, core/message/Outcome.h), which the
// pipeline hands to its callers as they are.
#pragma once

#include "MessageRecord.h"
#include "core/message/MessageNotice.h"
#include "core/message/Outcome.h"
#include "core/text/Entries.h"

namespace tessaline {

struct EngineLoadFailure;

// The message when the engine's work storage is not available at start-up
// (result is what MessagePipeline::AllocateEngineStorage gave); empty when it
// is. The application ends after it. When the library itself is missing or
// broken, the message says which file and what is wrong with it.
MessageNotice EngineStorageNotice(int result, const EngineLoadFailure &failure);

}  // namespace tessaline
