// Opening a web address with the person's default program (ShellExecuteW).
#pragma once

#include <windows.h>

#include <string_view>

namespace tessaline::win32 {

// The shell's answers from 33 up mean the program was started; below that
// they are the shell's error numbers (2 no such file, 8 out of memory,
// 31 no program for the address's kind), which the message about a failed
// start names.
inline constexpr int kShellOpenSucceeded = 33;

struct ShellOpenResult {
    int code = 0;
    bool succeeded() const { return code >= kShellOpenSucceeded; }
};

// Asks the shell to open address (no verb, no parameters, no folder, shown
// normally), on behalf of owner.
ShellOpenResult ShellOpen(HWND owner, std::u16string_view address);

}  // namespace tessaline::win32
