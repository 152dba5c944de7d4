#include "desktop/win32/ShellOpen.h"

#include "desktop/win32/Wide.h"

#include <objbase.h>
#include <shellapi.h>

#include <string>

namespace tessaline::win32 {

ShellOpenResult ShellOpen(HWND owner, std::u16string_view address) {
    const std::u16string target(address);
    // The shell may hand the address to an extension that needs COM on this
    // thread; when the program has set COM up already, this only counts up.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const HINSTANCE result = ::ShellExecuteW(owner, nullptr, WideChars(target), nullptr, nullptr, SW_SHOWNORMAL);
    if (SUCCEEDED(com)) ::CoUninitialize();
    // The result is a number dressed as a handle, for old programs' sake.
    return ShellOpenResult{static_cast<int>(reinterpret_cast<INT_PTR>(result))};
}

}  // namespace tessaline::win32
