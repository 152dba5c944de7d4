// The message record is the portable core's (core/message/MessageRecord.h);
// the windows that show a received record's files include it here and meet
// its strings at the edge (CoreStrings.h).
#pragma once

#include "desktop/qt/text/CoreStrings.h"
#include "core/message/MessageRecord.h"
