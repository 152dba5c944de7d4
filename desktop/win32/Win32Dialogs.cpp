#include "desktop/win32/Win32Dialogs.h"

#include "core/text/Entries.h"
#include "core/text/ProgramText.h"
#include "desktop/win32/Fonts.h"
#include "desktop/win32/OnDemand.h"
#include "desktop/win32/ScopedWin.h"
#include "desktop/win32/Wide.h"

#include <algorithm>
#include <string>

namespace tessaline::win32 {

namespace {

// Room for the longest path the system accepts, so that a deep folder is
// never refused for our buffer's sake.
constexpr std::size_t kPathUnits = 32768;

// The system's box names its buttons in the system's language; the program's
// language may be another. The box is renamed the moment it is activated,
// before it is painted, through a hook on the thread's window activations.
// One box is shown at a time on the one window thread.
HHOOK g_answerHook = nullptr;

void NameButton(HWND box, int id, int entry) {
    HWND button = ::GetDlgItem(box, id);
    if (button == nullptr) return;
    // Before the text table is loaded (its own failure message) the system's
    // words stay.
    const std::u16string caption = GetProgramText(entry);
    if (!caption.empty()) ::SetWindowTextW(button, WideChars(caption));
}

// Title bars hold an icon and up to three buttons beside the title, and a
// margin at each end.
constexpr int kTitleBarButtonWidths = 5;

BOOL CALLBACK ShiftButton(HWND child, LPARAM shift) {
    wchar_t className[16] = {};
    ::GetClassNameW(child, className, 16);
    if (std::wstring_view(className) != L"Button") return TRUE;
    RECT place{};
    ::GetWindowRect(child, &place);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT *>(&place), 2);
    ::SetWindowPos(child, nullptr, place.left + static_cast<int>(shift), place.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// The system sizes a box for its text and buttons alone, so that a title
// wider than a short text was cut ("Verschlüsselungsbibliothek unbrauchbar"
// over one line of text). The box is widened to hold its title, centred
// where the system put it, and its buttons keep to its middle.
void FitTitle(HWND box) {
    const int length = ::GetWindowTextLengthW(box);
    if (length <= 0) return;
    std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
    title.resize(static_cast<std::size_t>(::GetWindowTextW(box, title.data(), length + 1)));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return;
    const Font font(::CreateFontIndirectW(&metrics.lfCaptionFont));
    const WindowContext context(box, font.handle());
    SIZE size{};
    if (!context || !::GetTextExtentPoint32W(context.get(), title.c_str(), static_cast<int>(title.size()), &size))
        return;
    RECT frame{};
    ::GetWindowRect(box, &frame);
    const int width = frame.right - frame.left;
    const int needed = size.cx + kTitleBarButtonWidths * ::GetSystemMetrics(SM_CXSIZE);
    if (needed <= width) return;
    const int grow = needed - width;
    ::SetWindowPos(box, nullptr, frame.left - grow / 2, frame.top, needed, frame.bottom - frame.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::EnumChildWindows(box, ShiftButton, grow / 2);
}

// Windows lays a box out before it activates it; Wine activates it while it
// initialises and sets its size afterwards, which would undo the widening.
// So the box is fitted when it is activated and again at a message posted
// then, which comes after the initialisation and before the first paint.
constexpr UINT kFitTitleMessage = WM_APP + 1;
WNDPROC g_boxProcedure = nullptr;

LRESULT CALLBACK FitAfterLayout(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC procedure = g_boxProcedure;
    if (message != kFitTitleMessage)
        return ::CallWindowProcW(procedure, box, message, wParam, lParam);
    ::SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    g_boxProcedure = nullptr;
    FitTitle(box);
    return 0;
}

LRESULT CALLBACK NameAnswerButtons(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = g_answerHook;
    if (code == HCBT_ACTIVATE && hook != nullptr) {
        const auto box = reinterpret_cast<HWND>(wParam);
        NameButton(box, IDYES, entries::kYes);
        NameButton(box, IDNO, entries::kNo);
        NameButton(box, IDCANCEL, entries::kCancel);
        FitTitle(box);
        g_boxProcedure = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FitAfterLayout)));
        ::PostMessageW(box, kFitTitleMessage, 0, 0);
        // Only the box itself: a window it activates later is not ours.
        ::UnhookWindowsHookEx(hook);
        g_answerHook = nullptr;
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

std::u16string TextOrEmpty(std::u16string_view text) { return std::u16string(text); }

// Runs one of the common file dialogs; empty when it was cancelled or could
// not be shown, which the caller treats alike.
std::u16string ChooseFile(bool save, HWND owner, std::u16string_view title, std::u16string_view folder,
                          std::u16string_view suggestedName) {
    std::u16string path(kPathUnits, u'\0');
    std::copy_n(suggestedName.begin(), std::min(suggestedName.size(), kPathUnits - 1), path.begin());
    const std::u16string titleText = TextOrEmpty(title);
    const std::u16string folderText = TextOrEmpty(folder);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // No filter: every file is listed.
    dialog.lpstrFile = WideBuffer(path);
    dialog.nMaxFile = static_cast<DWORD>(kPathUnits);
    dialog.lpstrTitle = titleText.empty() ? nullptr : WideChars(titleText);
    dialog.lpstrInitialDir = folderText.empty() ? nullptr : WideChars(folderText);
    dialog.Flags = save ? kSaveFileFlags : kOpenFileFlags;
    static const auto saveDialog =
        OnDemandFunction<decltype(::GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    static const auto openDialog =
        OnDemandFunction<decltype(::GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    // Without the system's dialog no file is chosen, as when it is cancelled.
    const auto run = save ? saveDialog : openDialog;
    if (run == nullptr || !run(&dialog)) return {};
    path.resize(std::char_traits<char16_t>::length(path.c_str()));
    return path;
}

}  // namespace

UINT MessageBoxStyle(DialogIcon icon, DialogButtons buttons) {
    UINT style = 0;
    switch (icon) {
        case DialogIcon::Information: style |= MB_ICONINFORMATION; break;
        case DialogIcon::Exclamation: style |= MB_ICONEXCLAMATION; break;
        case DialogIcon::Critical: style |= MB_ICONERROR; break;
        case DialogIcon::Question: style |= MB_ICONQUESTION; break;
        case DialogIcon::None: break;
    }
    switch (buttons) {
        case DialogButtons::YesNo: style |= MB_YESNO; break;
        case DialogButtons::YesNoCancel: style |= MB_YESNOCANCEL; break;
        case DialogButtons::OkCancel: style |= MB_OKCANCEL; break;
        case DialogButtons::Ok: style |= MB_OK; break;
    }
    return style;
}

DialogAnswer AnswerOf(int result, DialogButtons buttons) {
    switch (result) {
        case IDYES: return DialogAnswer::Yes;
        case IDNO: return DialogAnswer::No;
        case IDOK: return DialogAnswer::Ok;
        case IDCANCEL:
            // Escape on a box with only OK answers IDCANCEL on some systems.
            return buttons == DialogButtons::Ok ? DialogAnswer::Ok : DialogAnswer::Cancel;
        default: break;
    }
    if (buttons == DialogButtons::Ok) return DialogAnswer::Ok;
    return buttons == DialogButtons::YesNo ? DialogAnswer::No : DialogAnswer::Cancel;
}

DialogAnswer Win32Dialogs::messageBox(HWND owner, std::u16string_view text, std::u16string_view title,
                                      DialogIcon icon, DialogButtons buttons) {
    const std::u16string textCopy(text);
    const std::u16string titleCopy(title);
    UINT style = MessageBoxStyle(icon, buttons);
    // Without an owner the box still keeps the program's other windows
    // from taking input until it is answered.
    if (owner == nullptr) style |= MB_TASKMODAL;
    if (g_answerHook == nullptr)
        g_answerHook = ::SetWindowsHookExW(WH_CBT, NameAnswerButtons, nullptr, ::GetCurrentThreadId());
    // An empty title stays empty: only a missing one gets the system's "Error".
    const int result = ::MessageBoxW(owner, WideChars(textCopy), WideChars(titleCopy), style);
    if (g_answerHook != nullptr) {
        ::UnhookWindowsHookEx(g_answerHook);
        g_answerHook = nullptr;
    }
    return AnswerOf(result, buttons);
}

std::u16string Win32Dialogs::openFileName(HWND owner, std::u16string_view title, std::u16string_view folder) {
    return ChooseFile(false, owner, title, folder, {});
}

std::u16string Win32Dialogs::saveFileName(HWND owner, std::u16string_view title, std::u16string_view folder,
                                          std::u16string_view suggestedName) {
    return ChooseFile(true, owner, title, folder, suggestedName);
}

}  // namespace tessaline::win32
