// The version a program or library carries in its version resource: what the
// main window's caption shows (major, minor) and what the shell shows in a
// file's properties come from the same numbers.
#pragma once

#include <windows.h>

namespace tessaline::win32 {

struct ModuleVersion {
    bool found = false;
    int major = 0;
    int minor = 0;
    int patch = 0;
    int build = 0;
};

// The file version of module (the running program for nullptr); not found
// when it carries no version resource.
ModuleVersion FileVersionOf(HMODULE module);

}  // namespace tessaline::win32
