#include "core/platform/LargeMemory.h"

namespace tessaline {

// Windows gives large pages only to memory taken for them from the start,
// by a process that holds the right to lock pages in memory, which a user's
// programs do not: room from the heap stays as it is.
void AdviseLargePages(void *, std::size_t) {}

}  // namespace tessaline
