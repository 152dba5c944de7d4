// The folder that holds the running program, where the text table, the
// engine library and the helper programs are installed beside it.
#pragma once

#include <QString>

namespace tessaline {

// The application object's folder when there is one; otherwise the folder of
// the executable as the system reports it, so that a command-line program can
// find its files without the cost of starting an application object. Empty
// when the system cannot tell.
QString ProgramFolder();

}  // namespace tessaline
