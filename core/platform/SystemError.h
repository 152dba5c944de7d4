// The system's own description of an error number, as the system gives it to
// the person (strerror_r on POSIX, FormatMessageW on Windows), without a
// trailing line end.
#pragma once

#include <string>

namespace tessaline {

// code: errno on POSIX, a GetLastError code on Windows. 0 gives the system's
// word for success. An error the system has no words for (Wine lacks many of
// Windows' texts) gets UndescribedErrorText's.
std::u16string SystemErrorText(int code);

// The program's words for an error the system does not describe, with its
// number, from the text table (the number alone before the table is
// loaded).
std::u16string UndescribedErrorText(int code);

}  // namespace tessaline
