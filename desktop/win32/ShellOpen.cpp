#include "desktop/win32/ShellOpen.h"

#include "desktop/win32/OnDemand.h"
#include "desktop/win32/Wide.h"

#include <objbase.h>
#include <shellapi.h>

#include <string>

namespace tessaline::win32 {

ShellOpenResult ShellOpen(HWND owner, std::u16string_view address) {
    static const auto shellExecute =
        OnDemandFunction<decltype(::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    static const auto comInitialize =
        OnDemandFunction<decltype(::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    static const auto comUninitialize =
        OnDemandFunction<decltype(::CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    if (shellExecute == nullptr) return ShellOpenResult{SE_ERR_DLLNOTFOUND};
    const std::u16string target(address);
    // The shell may hand the address to an extension that needs COM on this
    // thread; when the program has set COM up already, this only counts up.
    const HRESULT com = comInitialize != nullptr && comUninitialize != nullptr
                            ? comInitialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)
                            : E_NOTIMPL;
    const HINSTANCE result =
        shellExecute(owner, nullptr, WideChars(target), nullptr, nullptr, SW_SHOWNORMAL);
    if (SUCCEEDED(com)) comUninitialize();
    // The result is a number dressed as a handle, for old programs' sake.
    return ShellOpenResult{static_cast<int>(reinterpret_cast<INT_PTR>(result))};
}

}  // namespace tessaline::win32
