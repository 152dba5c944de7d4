// Every window of the Windows program in the tests' pseudo-language: each
// text it shows comes from the table (bracketed there), and each caption,
// a third longer than in English, is whole. With TSN_SHOTS_DIR set, each
// window is also saved there as a picture.
#include "core/text/Entries.h"
#include "tests/desktop/win32/MainWindowHarness.h"
#include "tests/support/PseudoLanguage.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tessaline::win32 {
namespace {

std::string Narrow(std::u16string_view text) { return ToUtf8(text); }

BOOL CALLBACK CollectVisible(HWND child, LPARAM found) {
    if (::IsWindowVisible(child)) reinterpret_cast<std::vector<HWND> *>(found)->push_back(child);
    return TRUE;
}

// The window's own caption and every visible control's text that is not the
// person's: buttons, labels, the chosen item of a list, a read-only text.
void ExpectEveryTextFromTheTable(HWND window, const char *situation) {
    SCOPED_TRACE(situation);
    // The program's name in titles is its identity, formed once at start-up
    // whatever the language.
    std::u16string title = TextOf(window);
    const std::u16string name = CurrentProgramIdentity().displayName;
    if (const std::size_t at = title.find(name); !name.empty() && at != std::u16string::npos) title.erase(at, name.size());
    std::vector<std::u16string> shown{title};
    std::vector<HWND> controls;
    ::EnumChildWindows(window, CollectVisible, reinterpret_cast<LPARAM>(&controls));
    for (HWND control : controls) {
        const std::wstring kind = ClassOf(control);
        if (kind == L"Button" || kind == L"Static") {
            shown.push_back(TextOf(control));
            if (kind == L"Button") ExpectCaptionFits(control);
            else ExpectLabelFits(control);
        } else if (kind == L"ComboBox") {
            const LRESULT count = ::SendMessageW(control, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                std::u16string item(static_cast<std::size_t>(::SendMessageW(control, CB_GETLBTEXTLEN, i, 0)) + 1, u'\0');
                item.resize(static_cast<std::size_t>(
                    ::SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
                shown.push_back(item);
            }
        } else if (kind == L"Edit" && (::GetWindowLongPtrW(control, GWL_STYLE) & ES_READONLY) != 0) {
            shown.push_back(TextOf(control));
        }
    }
    for (const std::u16string &text : shown)
        EXPECT_FALSE(ShowsUnbracketedLetters(text)) << "not from the table: \"" << Narrow(text) << '"';
}

// The window as the screen shows it, frame included, as a BMP file.
void SaveShot(HWND window, const char *name) {
    const char *folder = std::getenv("TSN_SHOTS_DIR");
    if (folder == nullptr || *folder == 0) return;
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    RECT frame{};
    ::GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    const HBITMAP picture = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = ::SelectObject(memory, picture);
    ::BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    ::SelectObject(memory, old);
    const DWORD size = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + size;
    const std::string path = std::string(folder) + "/" + name + ".bmp";
    if (std::FILE *out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&file, sizeof file, 1, out);
        std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
        std::fwrite(bits, 1, size, out);
        std::fclose(out);
    }
    ::DeleteObject(picture);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
}

// Checks the first shown window of a class once the modal loop that shows
// it runs, then closes it.
const wchar_t *g_inspected = nullptr;
const char *g_shotName = nullptr;
bool g_seen = false;

void CALLBACK InspectIfShown(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND shown = ::FindWindowW(g_inspected, nullptr);
    if (shown == nullptr || !::IsWindowVisible(shown)) return;
    ::KillTimer(nullptr, timer);
    g_seen = true;
    ExpectEveryTextFromTheTable(shown, g_shotName);
    SaveShot(shown, g_shotName);
    ::PostMessageW(shown, WM_CLOSE, 0, 0);
}

class PseudoLanguage : public MainWindowTest {
protected:
    void SetUp() override {
        m_tableFile = kPseudoTableFile;
        MainWindowTest::SetUp();
        const std::optional<int> pseudo = LanguageOfCode(kPseudoLanguageCode);
        ASSERT_TRUE(pseudo.has_value()) << "the pseudo-language's table";
        ChooseLanguage(m_handle, *pseudo);
        ASSERT_EQ(CurrentLanguage(), *pseudo);
    }

    void inspectWhenShown(const wchar_t *className, const char *name, HWND button) {
        g_inspected = className;
        g_shotName = name;
        g_seen = false;
        ::SetTimer(nullptr, 0, 50, &InspectIfShown);
        click(button);
        Pump();
        EXPECT_TRUE(g_seen) << name << " was not shown";
    }
};

TEST_F(PseudoLanguage, EveryWindowShowsOnlyTheTablesTextsWhole) {
    ExpectEveryTextFromTheTable(m_handle, "main window, encrypt mode");
    SaveShot(m_handle, "win32-main-window-encrypt");

    // The key dialog, opened by the key button.
    inspectWhenShown(L"TessalineKeyDialog", "win32-key-dialog", controlWithEntry(entries::kKey));

    // The enlarged text box over a text.
    HWND text = EditWithStyle(m_handle, ES_MULTILINE);
    ASSERT_NE(text, nullptr);
    ::SetWindowTextW(text, L"12345");
    ::SendMessageW(m_handle, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(text), EN_CHANGE), reinterpret_cast<LPARAM>(text));
    ::SendMessageW(m_handle, WM_TIMER, 1, 0);
    inspectWhenShown(L"TessalineLargeTextbox", "win32-large-textbox", controlWithEntry(entries::kEnlargeTextbox));

    // The help window, which stays open beside the main window.
    click(controlWithEntry(entries::kHelpButton));
    Pump();
    const HWND help = ::FindWindowW(L"TessalineHelp", nullptr);
    ASSERT_NE(help, nullptr);
    ExpectEveryTextFromTheTable(help, "help window");
    SaveShot(help, "win32-help-window");
    ::ShowWindow(help, SW_HIDE);

    // Decrypt mode, with the received files' rows.
    click(controlWithEntry(entries::kDecryptOption));
    Pump();
    ExpectEveryTextFromTheTable(m_handle, "main window, decrypt mode");
    SaveShot(m_handle, "win32-main-window-decrypt");
    EXPECT_TRUE(m_dialogs.boxes.empty());
}

}  // namespace
}  // namespace tessaline::win32
