// The folder of the running executable, where the text table, the engine
// library and the helper programs are installed beside it.
#pragma once

#include <string>

namespace tessaline {

// As the system reports it (/proc/self/exe, GetModuleFileNameW), with no
// trailing separator; empty when the system cannot tell.
std::u16string ExecutableFolder();

}  // namespace tessaline
