// What the message pipelines report: the core's reasons, notices and
// outcomes (core/message/MessageNotice.h, core/message/Outcome.h), which the
// pipeline hands to its callers as they are.
#pragma once

#include "desktop/qt/message/MessageRecord.h"
#include "core/message/MessageNotice.h"
#include "core/message/Outcome.h"
#include "core/text/Entries.h"
