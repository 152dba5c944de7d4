// The files of a drop on a window that accepts them (WM_DROPFILES).
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace tessaline::win32 {

// The dropped files' full paths, in the order given; the drop's memory is
// given back, so drop must not be used afterwards.
std::vector<std::u16string> DroppedFiles(HDROP drop);

}  // namespace tessaline::win32
