// Small owners of the system's handles: each gives its handle back when it
// goes, however its holder is left, so that no window or function of the
// program has to pair a Create with a Delete by hand.
#pragma once

#include <windows.h>

#include <utility>

namespace tessaline::win32 {

// A handle that release gives back to the system when its holder goes.
template <typename Handle, void (*Release)(Handle)>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle handle) : m_handle(handle) {}
    ~Owned() { reset(); }
    Owned(Owned &&other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Owned &operator=(Owned &&other) noexcept {
        if (this != &other)
            reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void reset(Handle handle = nullptr) {
        if (m_handle != nullptr)
            Release(m_handle);
        m_handle = handle;
    }

private:
    Handle m_handle = nullptr;
};

inline void DeleteBrush(HBRUSH brush) { ::DeleteObject(brush); }
inline void CloseKernelHandle(HANDLE handle) { ::CloseHandle(handle); }

// A brush: deleted with its holder.
using Brush = Owned<HBRUSH, &DeleteBrush>;
// A kernel object's handle (a thread): closed with its holder.
using KernelHandle = Owned<HANDLE, &CloseKernelHandle>;

// A window's drawing context (the screen's for none), with a font chosen
// into it while it is held: both go back when it goes.
class WindowContext {
public:
    explicit WindowContext(HWND window, HGDIOBJ font = nullptr) : m_window(window), m_context(::GetDC(window)) {
        if (m_context != nullptr && font != nullptr)
            m_old = ::SelectObject(m_context, font);
    }
    ~WindowContext() {
        if (m_context == nullptr)
            return;
        if (m_old != nullptr)
            ::SelectObject(m_context, m_old);
        ::ReleaseDC(m_window, m_context);
    }
    WindowContext(const WindowContext &) = delete;
    WindowContext &operator=(const WindowContext &) = delete;

    HDC get() const { return m_context; }
    explicit operator bool() const { return m_context != nullptr; }

private:
    HWND m_window;
    HDC m_context;
    HGDIOBJ m_old = nullptr;
};

}  // namespace tessaline::win32
