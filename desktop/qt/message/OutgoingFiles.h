// The files that a message being written is to carry, and what may be
// attached, are the portable core's (core/message/OutgoingFiles.h); callers
// name a file with CoreView(path) and show the outcome's texts with ToQString.
#pragma once

#include "desktop/qt/message/MessageRecord.h"
#include "core/message/OutgoingFiles.h"
#include "core/text/Entries.h"
