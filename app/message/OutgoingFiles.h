// The files that a message being written is to carry, and what may be
// attached, are the portable core's (core/message/OutgoingFiles.h); callers
// name a file with CoreView(path) and show the outcome's texts with ToQString.
// Here are the text-table entries that the panel and the refusals use.
#pragma once

#include "MessageRecord.h"
#include "core/message/OutgoingFiles.h"

namespace tessaline {

// Text-table entries of the attachment panel and of the refusals.
namespace entries {
inline constexpr int kAttachFileCaption = 14;    // the Attach button; also the refusals' title
inline constexpr int kRemoveFileCaption = 900;
inline constexpr int kAttachedTotal = 901;       // %1 total, %2 limit, %3 most files
inline constexpr int kTooManyFiles = 902;        // %1 most files
inline constexpr int kAttachOverLimit = 903;     // %1 file, %2 the new total, %3 limit
inline constexpr int kAttachNotAFile = 904;      // %1 file
inline constexpr int kAttachUnreadable = 905;    // %1 file, %2 the system's reason
inline constexpr int kAttachNameTaken = 906;     // %1 the name
inline constexpr int kAttachedFilesName = 907;   // the list's accessible name
}  // namespace entries

}  // namespace tessaline
