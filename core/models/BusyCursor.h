// How long work may run before the pointer shows that the program is busy:
// shorter work would only make the pointer flicker. Both front-ends wait
// this long.
#pragma once

namespace tessaline {

inline constexpr int kBusyCursorDelayMs = 200;

}  // namespace tessaline
