// The system's own description of an error number, as the system gives it to
// the person (strerror_r on POSIX, FormatMessageW on Windows), without a
// trailing line end.
#pragma once

#include <string>

namespace tessaline {

// code: errno on POSIX, a GetLastError code on Windows. 0 gives the system's
// word for success.
std::u16string SystemErrorText(int code);

}  // namespace tessaline
