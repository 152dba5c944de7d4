// Functions of system libraries that only a person's request needs (the
// file dialogs, handing an address to the shell). Linked as imports, their
// libraries and the many they pull in would be loaded and set up before the
// first window, on every start; loaded here, they cost only the first use.
#pragma once

#include <windows.h>

namespace tessaline::win32 {

// function in library, loaded the first time and kept for the program's
// life; null when the system has no such function. The libraries asked for
// are the system's known ones, which the loader takes from the system
// folder only, whatever the program's folder holds.
template <typename Function>
Function *OnDemandFunction(const wchar_t *library, const char *function) {
    HMODULE module = ::LoadLibraryW(library);
    if (module == nullptr) return nullptr;
    // Through the generic function type, which the compiler lets stand for
    // any other.
    return reinterpret_cast<Function *>(reinterpret_cast<void (*)()>(::GetProcAddress(module, function)));
}

}  // namespace tessaline::win32
