#include "desktop/win32/app/Controls.h"

#include "desktop/win32/Twips.h"
#include "desktop/win32/Wide.h"

#include <memory>
#include <vector>

namespace tessaline::win32 {

namespace {

// Every hook of a control, in the order they were added.
struct Hook {
    WNDPROC original = nullptr;
    std::vector<ControlHook> handlers;
};

// Wine's buttons follow the pointer for their hot look by asking to hear of
// a hover after 1 ms, and that 1 ms stays the period at which the system
// then checks whether the pointer has left: a pointer resting on a button
// (as it does after every click) cost some 3 % of a core between the program
// and the Wine server, all the while. Once the button has its hot look, the
// leave is checked at the system's hover time instead (400 ms unless the
// person set another), so a hot look may stay that long after the pointer
// left. Where the system follows the pointer without asking, as Windows
// does, nothing changes.
constexpr DWORD kShortestLeaveCheckMs = 50;

bool CalmLeaveCheck(HWND button, UINT message, WPARAM, LPARAM) {
    if (message != WM_MOUSEHOVER)
        return false;
    TRACKMOUSEEVENT now{sizeof now, TME_QUERY, nullptr, 0};
    if (::TrackMouseEvent(&now) && now.hwndTrack == button && (now.dwFlags & TME_LEAVE) != 0 &&
        now.dwHoverTime < kShortestLeaveCheckMs) {
        TRACKMOUSEEVENT calmer{sizeof calmer, TME_LEAVE, button, HOVER_DEFAULT};
        ::TrackMouseEvent(&calmer);
    }
    return false;
}

constexpr wchar_t kHookProperty[] = L"TessalineHook";
// A control's place in twips, kept as four numbers beside it: the system
// removes them with the control, and nothing has to be freed.
constexpr const wchar_t *kPlaceProperties[] = {L"TessalineLeft", L"TessalineTop", L"TessalineWidth",
                                                L"TessalineHeight"};
constexpr wchar_t kPlacedProperty[] = L"TessalinePlaced";

void KeepPlace(HWND control, TwipsRect place) {
    const int values[] = {place.left, place.top, place.width, place.height};
    for (int i = 0; i < 4; ++i)
        ::SetPropW(control, kPlaceProperties[i], reinterpret_cast<HANDLE>(static_cast<INT_PTR>(values[i])));
    ::SetPropW(control, kPlacedProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
}

BOOL CALLBACK PlaceAgain(HWND control, LPARAM) {
    if (::GetPropW(control, kPlacedProperty) == nullptr)
        return TRUE;
    int values[4] = {};
    for (int i = 0; i < 4; ++i)
        values[i] = static_cast<int>(reinterpret_cast<INT_PTR>(::GetPropW(control, kPlaceProperties[i])));
    PlaceControl(control, {values[0], values[1], values[2], values[3]});
    return TRUE;
}

struct FontSwap {
    HFONT old;
    const Font *replacement;
};

BOOL CALLBACK SwapFont(HWND control, LPARAM parameter) {
    const auto *swap = reinterpret_cast<const FontSwap *>(parameter);
    if (reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)) == swap->old)
        SetFont(control, *swap->replacement);
    return TRUE;
}

LRESULT CALLBACK HookedProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    auto *hook = static_cast<Hook *>(::GetPropW(control, kHookProperty));
    const WNDPROC original = hook->original;
    if (message == WM_NCDESTROY) {
        ::RemovePropW(control, kHookProperty);
        ::SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        delete hook;
    } else {
        for (const ControlHook &handler : hook->handlers)
            if (handler(control, message, wParam, lParam))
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
    if (::lstrcmpiW(className, L"BUTTON") == 0)
        HookControl(control, &CalmLeaveCheck);
    return control;
}

void PlaceControl(HWND control, TwipsRect place) {
    const HWND parent = ::GetParent(control);
    // The far edges are rounded where they lie, not as a size added to a
    // rounded edge: two controls that meet in twips then meet in pixels
    // and never overlap by one.
    const int left = TwipsToPixels(parent, place.left);
    const int top = TwipsToPixels(parent, place.top);
    ::MoveWindow(control, left, top, TwipsToPixels(parent, place.left + place.width) - left,
                 TwipsToPixels(parent, place.top + place.height) - top, TRUE);
    KeepPlace(control, place);
}

void PlaceControlsAgain(HWND parent) { ::EnumChildWindows(parent, &PlaceAgain, 0); }

void ReplaceFont(HWND parent, const Font &old, const Font &replacement) {
    if (!old)
        return;
    FontSwap swap{old.handle(), &replacement};
    ::EnumChildWindows(parent, &SwapFont, reinterpret_cast<LPARAM>(&swap));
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
    if (auto *hooked = static_cast<Hook *>(::GetPropW(control, kHookProperty))) {
        hooked->handlers.push_back(std::move(handler));
        return;
    }
    auto hook = std::make_unique<Hook>();
    hook->handlers.push_back(std::move(handler));
    hook->original = reinterpret_cast<WNDPROC>(
        ::GetWindowLongPtrW(control, GWLP_WNDPROC));
    ::SetPropW(control, kHookProperty, hook.release());
    ::SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookedProcedure));
}

}  // namespace tessaline::win32
