// What the person is told when the text table cannot be loaded. The table is
// what is missing, so these few texts are the only ones of the application
// written into the program, and in English.
#pragma once

#include <string>
#include <string_view>

namespace tessaline {

// The message for a failed load with the given TextTable status: what is
// wrong, on the next line the file as the person knows it (with the
// platform's separators), and for a fault of the file itself that installing
// the program again restores it. For the line-numbered statuses a line above
// 0 replaces the one the status encodes (the status can only tell lines up to
// 500). Empty for a status of 1 or more.
std::u16string LoadFailureMessage(int status, std::u16string_view path, int line = 0);

}  // namespace tessaline
