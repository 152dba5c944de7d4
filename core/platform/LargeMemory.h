// Room for texts of tens of megabytes: the system supplies it a page at a
// time, as it is first written, and each page costs the system a fault.
#pragma once

#include <cstddef>

namespace tessaline {

// Asks the system to supply the untouched room from `begin` on in its large
// pages (2 MB on Linux), where it can: a view of a large text that is
// written whole then takes hundreds of times fewer faults. Only whole large
// pages inside the room are asked for; nothing happens where the system has
// no such pages, or on a room too small to hold one.
void AdviseLargePages(void *begin, std::size_t bytes);

}  // namespace tessaline
