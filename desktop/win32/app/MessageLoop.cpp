#include "desktop/win32/app/MessageLoop.h"

namespace tessaline::win32 {

namespace {

bool IsPushButton(HWND window) {
    wchar_t name[16] = {};
    if (window == nullptr || ::GetClassNameW(window, name, 16) == 0 || ::lstrcmpiW(name, L"Button") != 0)
        return false;
    const LONG_PTR type = ::GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsEdit(HWND window) {
    wchar_t name[16] = {};
    return window != nullptr && ::GetClassNameW(window, name, 16) != 0 && ::lstrcmpiW(name, L"Edit") == 0;
}

FocusedKind KindOf(HWND focused) {
    if (IsPushButton(focused))
        return FocusedKind::Button;
    return IsEdit(focused) ? FocusedKind::TextBox : FocusedKind::Other;
}

constexpr wchar_t kGesturesProperty[] = L"TessalineKeyGestures";

bool IsStatic(HWND window) {
    wchar_t name[16] = {};
    return ::GetClassNameW(window, name, 16) != 0 && ::lstrcmpiW(name, L"Static") == 0;
}

// The label whose access key is key, among root's visible labels.
struct LabelSearch {
    wchar_t key = 0;
    HWND found = nullptr;
};

BOOL CALLBACK FindLabel(HWND child, LPARAM parameter) {
    auto *search = reinterpret_cast<LabelSearch *>(parameter);
    if (!IsStatic(child) || !::IsWindowVisible(child) ||
        (::GetWindowLongPtrW(child, GWL_STYLE) & SS_NOPREFIX) != 0)
        return TRUE;
    wchar_t text[256] = {};
    ::GetWindowTextW(child, text, 256);
    for (const wchar_t *p = text; *p != 0 && p[1] != 0; ++p) {
        if (*p != L'&')
            continue;
        if (p[1] == L'&') {
            ++p;
            continue;
        }
        if (::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(p[1]))) ==
            ::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(search->key)))) {
            search->found = child;
            return FALSE;
        }
        break;
    }
    return TRUE;
}

// A label's access key moves the focus to the control after the label, as
// in a dialog; the system's dialog keyboard leaves that to a dialog's own
// procedure, which windows of our own do not have.
bool LabelAccessKey(HWND root, const MSG &message) {
    if (message.message != WM_SYSCHAR)
        return false;
    LabelSearch search{static_cast<wchar_t>(message.wParam), nullptr};
    ::EnumChildWindows(root, &FindLabel, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr)
        return false;
    const HWND next = ::GetNextDlgTabItem(root, search.found, FALSE);
    if (next != nullptr)
        ::SetFocus(next);
    return next != nullptr;
}

// Does what gesture says; false leaves the key to the focused control.
bool Apply(KeyGesture gesture, const KeyGestures &gestures) {
    switch (gesture) {
    case KeyGesture::PressFocusedButton:
        if (!IsPushButton(::GetFocus()))
            return false;
        ::SendMessageW(::GetFocus(), BM_CLICK, 0, 0);
        return true;
    case KeyGesture::ToControl: return false;
    case KeyGesture::Accept:
        if (gestures.accept)
            gestures.accept();
        return true;
    case KeyGesture::Close:
        if (gestures.close)
            gestures.close();
        return true;
    case KeyGesture::Nothing: return true;
    }
    return false;
}

// True when the message was taken as a dialog's keyboard would take it.
bool DialogKeyboard(MSG &message, const KeyGestures *gestures) {
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    if (root == nullptr)
        return false;
    if (gestures == nullptr)
        gestures = static_cast<const KeyGestures *>(::GetPropW(root, kGesturesProperty));
    bool keyDown = message.message == WM_KEYDOWN;
    if (keyDown && message.wParam == VK_RETURN) {
        if (gestures != nullptr ? Apply(gestures->returnPressed(KindOf(::GetFocus())), *gestures)
                                : IsPushButton(::GetFocus()) && Apply(KeyGesture::PressFocusedButton, {}))
            return true;
    }
    // With no control able to take the focus (while a decryption holds the
    // controls' input), keys reach the active window as system keys, Alt
    // not held (bit 29 clear).
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_ESCAPE && (message.lParam & (1L << 29)) == 0)
        keyDown = true;
    if ((keyDown || message.message == WM_CHAR) && message.wParam == VK_ESCAPE) {
        // Without a model, a window hears Escape as a dialog does, as Cancel.
        // The character is never the control's either.
        if (keyDown && gestures != nullptr)
            Apply(gestures->escapePressed(), *gestures);
        else if (keyDown)
            ::SendMessageW(root, WM_COMMAND, IDCANCEL, 0);
        return true;
    }
    if (message.message == WM_KEYUP && message.wParam == VK_F1 && gestures != nullptr && gestures->f1Released &&
        Apply(gestures->f1Released(), *gestures))
        return true;
    if (LabelAccessKey(root, message))
        return true;
    return ::IsDialogMessageW(root, &message) != FALSE;
}

}  // namespace

bool TakeDialogKeys(MSG &message) { return DialogKeyboard(message, nullptr); }

void SetKeyGestures(HWND root, const KeyGestures *gestures) {
    if (gestures != nullptr)
        ::SetPropW(root, kGesturesProperty, const_cast<KeyGestures *>(gestures));
    else
        ::RemovePropW(root, kGesturesProperty);
}

int RunMainLoop() {
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (TakeDialogKeys(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void RunModalLoop(HWND window, HWND owner, const bool *open, const KeyGestures &gestures) {
    const bool ownerWasEnabled = owner != nullptr && ::IsWindowEnabled(owner);
    if (owner != nullptr)
        ::EnableWindow(owner, FALSE);
    ::ShowWindow(window, SW_SHOW);
    MSG message;
    while (*open && ::IsWindow(window)) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The quit belongs to the main loop, which must still see it.
            if (got == 0)
                ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (::GetAncestor(message.hwnd, GA_ROOT) == window && DialogKeyboard(message, &gestures))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // The owner comes back before the window goes, or the system activates
    // some other program's window meanwhile.
    if (owner != nullptr && ownerWasEnabled)
        ::EnableWindow(owner, TRUE);
    ::ShowWindow(window, SW_HIDE);
    if (owner != nullptr)
        ::SetActiveWindow(owner);
}

}  // namespace tessaline::win32
