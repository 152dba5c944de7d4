// The minimal window with what tessaline.exe's first window asks of Windows
// besides: the program's manifest (version 6 of the common controls, their
// visual style, the screen density), as many controls of each system class as
// the main window shows at start, one font on them all, and a clipboard
// listener. Timed beside minimal.exe and tessaline.exe, it tells the part of
// the start-up that is the system's (under Wine: the controls' library and
// its themes, each control's window) from the part that is the program's.
#include "bench/win32/BenchWindow.h"

namespace {

// The main window's controls at start: options and push buttons, labels,
// the text box and the key field, the language list.
constexpr int kButtons = 16;
constexpr int kLabels = 7;
constexpr int kEdits = 2;
constexpr int kLists = 1;

void MakeControls(HWND parent, HINSTANCE instance, const wchar_t *className, DWORD style, int count,
                  HFONT font, int &row) {
    for (int k = 0; k < count; ++k, ++row) {
        HWND control = CreateWindowExW(0, className, L"Control", WS_CHILD | WS_VISIBLE | style, 10 + (row % 3) * 200,
                                       10 + (row / 3) * 30, 180, 24, parent, nullptr, instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    HWND window =
        tessaline::bench::MakeBenchWindow(instance, L"TessalineBenchControlsWindow", L"Controls window", 640, 400);
    if (!window) return 1;
    // A message-only window hears of clipboard changes, as the program's does.
    HWND listener = CreateWindowExW(0, L"TessalineBenchControlsWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    instance, nullptr);
    if (listener) AddClipboardFormatListener(listener);

    LOGFONTW face{};
    face.lfHeight = -13;
    lstrcpyW(face.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&face);
    int row = 0;
    MakeControls(window, instance, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, kButtons, font, row);
    MakeControls(window, instance, L"STATIC", SS_LEFT, kLabels, font, row);
    MakeControls(window, instance, L"EDIT", ES_MULTILINE | WS_VSCROLL, kEdits, font, row);
    MakeControls(window, instance, L"COMBOBOX", CBS_DROPDOWNLIST, kLists, font, row);
    return tessaline::bench::ShowAndRun(window, show);
}
