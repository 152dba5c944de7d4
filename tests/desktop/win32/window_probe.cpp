// A second program for the shared journeys: what the windows of the program
// whose main window has a class show, as another program on the same desktop
// reads them, one line per window, tab-separated, in UTF-8:
//
//   window_probe.exe CLASS
//
//   top    HWND  CLASS  TITLE
//   child  HWND  TOP-HWND  ID  CLASS  FLAGS  X  Y  WIDTH  HEIGHT  TEXT
//   row    HWND  INDEX  SELECTED  TEXT          (a list view's rows)
//   focus  HWND                                 (0 when no window has it)
//
// FLAGS holds v (visible), e (enabled), c (checked); positions are on the
// screen. A control's TEXT is what WM_GETTEXT answers (an edit control's
// content), with backslash, tab, CR and LF written as \\, \t, \r and \n.
// Exits 1 when there is no window of that class.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr UINT kAnswerMs = 2000;
constexpr int kTextUnits = 65536;

std::string Utf8(const std::wstring &text) {
    std::wstring escaped;
    for (wchar_t c : text) {
        switch (c) {
        case L'\\': escaped += L"\\\\"; break;
        case L'\t': escaped += L"\\t"; break;
        case L'\r': escaped += L"\\r"; break;
        case L'\n': escaped += L"\\n"; break;
        default: escaped += c;
        }
    }
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), out.data(), n, nullptr,
                          nullptr);
    return out;
}

std::wstring TextOf(HWND window) {
    std::vector<wchar_t> buffer(kTextUnits);
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                               SMTO_ABORTIFHUNG, kAnswerMs, &copied))
        return L"";
    return std::wstring(buffer.data(), copied);
}

// A list view's rows: their text lives in the other process, so the item
// and its text buffer are placed there and read back.
void PrintRows(HWND list) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(list, &pid);
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr)
        return;
    const SIZE_T textBytes = 1024 * sizeof(wchar_t);
    auto *remote = static_cast<char *>(
        ::VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + textBytes, MEM_COMMIT, PAGE_READWRITE));
    if (remote != nullptr) {
        const LRESULT count = ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            LVITEMW item{};
            item.iSubItem = 0;
            item.pszText = reinterpret_cast<LPWSTR>(remote + sizeof(LVITEMW));
            item.cchTextMax = 1024;
            ::WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
            const LRESULT length = ::SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(remote));
            std::vector<wchar_t> text(1024);
            ::ReadProcessMemory(process, remote + sizeof(LVITEMW), text.data(), textBytes, nullptr);
            const bool selected = ::SendMessageW(list, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED;
            std::printf("row\t%p\t%ld\t%d\t%s\n", static_cast<void *>(list), static_cast<long>(i), selected ? 1 : 0,
                        Utf8(std::wstring(text.data(), length > 0 ? length : 0)).c_str());
        }
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
}

struct Walk {
    HWND top;
};

BOOL CALLBACK PrintChild(HWND child, LPARAM context) {
    const HWND top = reinterpret_cast<Walk *>(context)->top;
    wchar_t kind[64] = {};
    ::GetClassNameW(child, kind, 64);
    RECT place{};
    ::GetWindowRect(child, &place);
    std::string flags;
    if (::IsWindowVisible(child))
        flags += 'v';
    if (::IsWindowEnabled(child))
        flags += 'e';
    if (::lstrcmpiW(kind, L"Button") == 0 &&
        ::SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED)
        flags += 'c';
    std::printf("child\t%p\t%p\t%d\t%s\t%s\t%ld\t%ld\t%ld\t%ld\t%s\n", static_cast<void *>(child),
                static_cast<void *>(top), ::GetDlgCtrlID(child), Utf8(kind).c_str(), flags.c_str(), place.left,
                place.top, place.right - place.left, place.bottom - place.top, Utf8(TextOf(child)).c_str());
    if (::lstrcmpiW(kind, WC_LISTVIEWW) == 0)
        PrintRows(child);
    return TRUE;
}

struct Owner {
    DWORD pid;
};

BOOL CALLBACK PrintTop(HWND window, LPARAM context) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    if (pid != reinterpret_cast<Owner *>(context)->pid || !::IsWindowVisible(window))
        return TRUE;
    wchar_t kind[64] = {};
    ::GetClassNameW(window, kind, 64);
    std::printf("top\t%p\t%s\t%s\n", static_cast<void *>(window), Utf8(kind).c_str(), Utf8(TextOf(window)).c_str());
    Walk walk{window};
    ::EnumChildWindows(window, PrintChild, reinterpret_cast<LPARAM>(&walk));
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc != 2) {
        std::fputs("usage: window_probe.exe CLASS\n", stderr);
        return 2;
    }
    const HWND main = ::FindWindowW(argv[1], nullptr);
    if (main == nullptr) {
        std::puts("no such window");
        return 1;
    }
    Owner owner{};
    const DWORD thread = ::GetWindowThreadProcessId(main, &owner.pid);
    ::EnumWindows(PrintTop, reinterpret_cast<LPARAM>(&owner));
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const HWND focus = ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
    std::printf("focus\t%p\n", static_cast<void *>(focus));
    return 0;
}
