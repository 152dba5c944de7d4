// The messages of a window of our own reach the object that made it: the
// object travels through CreateWindowExW's last argument and stays in the
// window's user data. Before that, and once the object has let go of its
// window (its m_window is null), the system's default handles them.
#pragma once

#include <windows.h>

namespace tessaline::win32 {

// Called from Owner's own window procedure, which may name its private
// members: RouteToOwner<Owner, &Owner::m_window, &Owner::handle>(...).
template <typename Owner, HWND Owner::*Window, LRESULT (Owner::*Handle)(UINT, WPARAM, LPARAM)>
LRESULT RouteToOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto *self = static_cast<Owner *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->*Window = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<Owner *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->*Window == nullptr)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return (self->*Handle)(message, wParam, lParam);
}

}  // namespace tessaline::win32
