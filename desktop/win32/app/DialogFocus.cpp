/*
 * Keeps a dialog's focus rules in a plain window. handle saves the focused child when the window
 * goes inactive, and hands the focus back on activation or WM_SETFOCUS through restore, which
 * tries the saved control, then the model's fallback, then the first Tab stop. CanTakeFocus is the
 * test every candidate passes: a visible, enabled child other than the window itself. Moves made
 * by Tab or WM_NEXTDLGCTL go through FocusControl, which selects a field's whole text first.
 * KeepTabOrder arranges the sibling z-order that GetNextDlgTabItem follows.
 */
#include "desktop/win32/app/DialogFocus.h"

namespace tessaline::win32 {

namespace {

void FocusControl(HWND control) {
    // A field reached from another control shows its whole text chosen, so
    // that typing replaces it, as in every dialog of the system.
    const LRESULT code = ::SendMessageW(control, WM_GETDLGCODE, 0, 0);
    // DLGC_HASSETSEL marks controls such as edit fields that answer EM_SETSEL; the range 0 to -1
    // selects all their text, and other controls are only focused.
    if ((code & DLGC_HASSETSEL) != 0)
        ::SendMessageW(control, EM_SETSEL, 0, -1);
    ::SetFocus(control);
}

}  // namespace

bool CanTakeFocus(HWND window, HWND control) {
    // IsChild also accepts children of children, so controls inside a nested child window count as
    // well.
    return control != nullptr && control != window && ::IsWindow(control) && ::IsChild(window, control) &&
           ::IsWindowVisible(control) && ::IsWindowEnabled(control);
}

void KeepTabOrder(const std::vector<HWND> &controls) {
    HWND previous = nullptr;
    for (const HWND control : controls) {
        ::SetWindowLongPtrW(control, GWL_STYLE, ::GetWindowLongPtrW(control, GWL_STYLE) | WS_TABSTOP);
        if (previous != nullptr) {
            // Tab order is the siblings' z-order, so the walk looks for control anywhere after
            // previous. Listed A then B: if B already lies after A (perhaps behind a label), it is
            // found and left alone; if B lies before A, the walk ends at nullptr and B is moved to
            // just after A.
            HWND later = ::GetWindow(previous, GW_HWNDNEXT);
            while (later != nullptr && later != control)
                later = ::GetWindow(later, GW_HWNDNEXT);
            if (later == nullptr)
                ::SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        previous = control;
    }
}

void FocusNextControl(HWND window, bool previous) {
    const HWND focused = ::GetFocus();
    // A focus outside window counts as none, so the search does not start from another window's
    // control.
    const HWND from = focused != nullptr && ::IsChild(window, focused) ? focused : nullptr;
    const HWND next = ::GetNextDlgTabItem(window, from, previous ? TRUE : FALSE);
    // When the only Tab stop is already focused, next equals from and nothing is done, which keeps
    // its selection.
    if (next != nullptr && next != from)
        FocusControl(next);
}

bool DialogFocus::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // Only a focused child of this window is remembered, so a focus already lost elsewhere
        // does not overwrite m_saved.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focused = ::GetFocus();
            if (focused != nullptr && ::IsChild(window, focused))
                m_saved = focused;
            return true;
        }
        // Not while minimised: the focus stays with the window then, as the
        // system's dialogs keep it.
        if (HIWORD(wParam) != 0)
            return false;
        // A control focused on the way (a click activates the window and
        // focuses what it hit) keeps the focus.
        if (!CanTakeFocus(window, ::GetFocus()))
            restore(window, m_saved);
        return true;
    case WM_SETFOCUS:
        restore(window, m_saved);
        return true;
    case WM_NEXTDLGCTL:
        // A nonzero LOWORD(lParam) means wParam is the control's handle; otherwise a nonzero
        // wParam asks for the previous control.
        if (LOWORD(lParam) != 0) {
            const HWND control = reinterpret_cast<HWND>(wParam);
            if (CanTakeFocus(window, control))
                FocusControl(control);
        } else {
            FocusNextControl(window, wParam != 0);
        }
        return true;
    default: return false;
    }
}

void DialogFocus::keepOnControl(HWND window) {
    if (::GetActiveWindow() != window)
        return;
    const HWND focused = ::GetFocus();
    // No focus, the window itself, or a child now hidden or disabled all count as lost; nullptr
    // makes restore go straight to the fallback.
    if (focused == nullptr || focused == window || (::IsChild(window, focused) && !CanTakeFocus(window, focused)))
        restore(window, nullptr);
}

void DialogFocus::restore(HWND window, HWND saved) {
    HWND target = CanTakeFocus(window, saved) ? saved : nullptr;
    if (target == nullptr && m_fallback) {
        const HWND fallback = m_fallback();
        target = CanTakeFocus(window, fallback) ? fallback : nullptr;
    }
    if (target == nullptr)
        target = ::GetNextDlgTabItem(window, nullptr, FALSE);
    if (target != nullptr && target != ::GetFocus())
        ::SetFocus(target);
}

}  // namespace tessaline::win32
