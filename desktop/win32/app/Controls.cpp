#include "desktop/win32/app/Controls.h"

#include "desktop/win32/Twips.h"
#include "desktop/win32/Wide.h"

#include <memory>

namespace tessaline::win32 {

namespace {

struct Hook {
    WNDPROC original = nullptr;
    ControlHook handler;
};

constexpr wchar_t kHookProperty[] = L"TessalineHook";

LRESULT CALLBACK HookedProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    auto *hook = static_cast<Hook *>(::GetPropW(control, kHookProperty));
    const WNDPROC original = hook->original;
    if (message == WM_NCDESTROY) {
        ::RemovePropW(control, kHookProperty);
        ::SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        delete hook;
    } else if (hook->handler(control, message, wParam, lParam)) {
        return 0;
    }
    return ::CallWindowProcW(original, control, message, wParam, lParam);
}

}  // namespace

HWND MakeControl(HWND parent, const wchar_t *className, DWORD style, TwipsRect place, int id,
                 DWORD extendedStyle) {
    HWND control = ::CreateWindowExW(extendedStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                     parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     ::GetModuleHandleW(nullptr), nullptr);
    PlaceControl(control, place);
    return control;
}

void PlaceControl(HWND control, TwipsRect place) {
    const HWND parent = ::GetParent(control);
    ::MoveWindow(control, TwipsToPixels(parent, place.left), TwipsToPixels(parent, place.top),
                 TwipsToPixels(parent, place.width), TwipsToPixels(parent, place.height), TRUE);
}

void SetText(HWND control, std::u16string_view text) {
    const std::u16string copy(text);
    ::SetWindowTextW(control, WideChars(copy));
}

std::u16string GetText(HWND control) {
    std::u16string text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, u'\0');
    const int length = ::GetWindowTextW(control, WideBuffer(text), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

void SetFont(HWND control, const Font &font) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), TRUE);
}

void Show(HWND control, bool visible) { ::ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE); }

void HookControl(HWND control, ControlHook handler) {
    auto hook = std::make_unique<Hook>();
    hook->handler = std::move(handler);
    hook->original = reinterpret_cast<WNDPROC>(
        ::GetWindowLongPtrW(control, GWLP_WNDPROC));
    ::SetPropW(control, kHookProperty, hook.release());
    ::SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookedProcedure));
}

}  // namespace tessaline::win32
