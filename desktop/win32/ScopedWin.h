// Small owners of the system's handles: each gives its handle back when it
// goes, however its holder is left, so that no window or function of the
// program has to pair a Create with a Delete by hand.
#pragma once

#include <windows.h>

#include <utility>

namespace tessaline::win32 {

// A drawing object (a brush, a bitmap): deleted with its holder.
template <typename Object>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Object object) : m_object(object) {}
    ~GdiObject() { reset(); }
    GdiObject(GdiObject &&other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    GdiObject &operator=(GdiObject &&other) noexcept {
        if (this != &other)
            reset(std::exchange(other.m_object, nullptr));
        return *this;
    }
    GdiObject(const GdiObject &) = delete;
    GdiObject &operator=(const GdiObject &) = delete;

    Object get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset(Object object = nullptr) {
        if (m_object != nullptr)
            ::DeleteObject(m_object);
        m_object = object;
    }

private:
    Object m_object = nullptr;
};

using Brush = GdiObject<HBRUSH>;

// A kernel object's handle (a thread): closed with its holder.
class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle) : m_handle(handle) {}
    ~KernelHandle() { reset(); }
    KernelHandle(KernelHandle &&other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    KernelHandle &operator=(KernelHandle &&other) noexcept {
        if (this != &other)
            reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    KernelHandle(const KernelHandle &) = delete;
    KernelHandle &operator=(const KernelHandle &) = delete;

    HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void reset(HANDLE handle = nullptr) {
        if (m_handle != nullptr)
            ::CloseHandle(m_handle);
        m_handle = handle;
    }

private:
    HANDLE m_handle = nullptr;
};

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
