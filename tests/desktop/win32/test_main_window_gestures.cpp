// The main window's gestures as the system delivers them: Tab and Shift+Tab
// through the message loop's dialog keyboard, a click into the empty key
// field, the focus after a control goes and after another window closes, a
// file dropped on the text box, and the publisher's name with no address.
#include "core/text/Entries.h"
#include "core/text/WebLink.h"
#include "desktop/win32/Wide.h"
#include "desktop/win32/app/MessageLoop.h"
#include "tests/desktop/win32/MainWindowHarness.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace tessaline::win32 {
namespace {

// The main window's clock, as its timer delivers it.
constexpr UINT_PTR kClockTimer = 1;

// A key pressed where the focus is, with Shift held or not.
void Press(UINT key, bool shift = false) {
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(state);
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, key, 1);
    Pump();
    state[VK_SHIFT] = 0;
    ::SetKeyboardState(state);
}

// The class of the window that CloseWhenShown waits for.
const wchar_t *g_closeWhenShown = nullptr;

void CALLBACK CloseIfShown(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND shown = ::FindWindowW(g_closeWhenShown, nullptr);
    if (shown == nullptr || !::IsWindowVisible(shown))
        return;
    ::KillTimer(nullptr, timer);
    ::PostMessageW(shown, WM_CLOSE, 0, 0);
}

// Closes the first shown window of className once the modal loop that shows
// it runs; the test's thread is inside that loop meanwhile.
void CloseWhenShown(const wchar_t *className) {
    g_closeWhenShown = className;
    ::SetTimer(nullptr, 0, 50, &CloseIfShown);
}

std::string Describe(HWND control) {
    const std::u16string text = TextOf(control);
    std::string narrow;
    for (char16_t c : text)
        narrow += c < 128 ? static_cast<char>(c) : '?';
    wchar_t name[32] = {};
    ::GetClassNameW(control, name, 32);
    std::string kind;
    for (const wchar_t *c = name; *c != 0; ++c)
        kind += static_cast<char>(*c);
    return control == nullptr ? "nothing" : kind + " \"" + narrow + "\"";
}

class MainWindowGestures : public MainWindowTest {
protected:
    HWND textBox() const { return EditWithStyle(m_handle, ES_MULTILINE); }
    HWND keyField() const { return EditWithStyle(m_handle, ES_READONLY | ES_AUTOHSCROLL); }

    void tick() {
        ::SendMessageW(m_handle, WM_TIMER, kClockTimer, 0);
        Pump();
    }

    // As typing puts text in: a multi-line text box does not report a text
    // set whole (WM_SETTEXT) as a change.
    void typeText(const std::u16string &text) {
        ::SendMessageW(textBox(), EM_SETSEL, 0, -1);
        ::SendMessageW(textBox(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(WideChars(text)));
        tick();
    }

    void expectFocusOnControl(const char *after) {
        const HWND focused = ::GetFocus();
        EXPECT_TRUE(focused != nullptr && ::IsChild(m_handle, focused) && ::IsWindowEnabled(focused) &&
                    ::IsWindowVisible(focused))
            << "after " << after << " the focus is on " << (focused == m_handle ? "the window" : Describe(focused));
    }
};

TEST_F(MainWindowGestures, TabAndShiftTabLeaveTheTextBoxAndWalkEveryControl) {
    typeText(u"a message");
    ::SetFocus(textBox());
    Press(VK_TAB);
    EXPECT_EQ(::GetFocus(), controlWithEntry(entries::kClearTextbox)) << "Tab gave it to " << Describe(::GetFocus());
    EXPECT_EQ(TextOf(textBox()), u"a message") << "Tab is not typed into the text";
    ::SetFocus(textBox());
    Press(VK_TAB, true);
    EXPECT_EQ(ClassOf(::GetFocus()), L"ComboBox") << "Shift+Tab gave it to " << Describe(::GetFocus());

    // Round the window and back to the text box, each step on a control
    // that can take the focus, every button on the way.
    ::SetFocus(textBox());
    std::vector<HWND> walked;
    for (int step = 0; step < 40 && (walked.empty() || walked.back() != textBox()); ++step) {
        Press(VK_TAB);
        walked.push_back(::GetFocus());
        expectFocusOnControl("Tab");
    }
    ASSERT_EQ(walked.back(), textBox()) << "Tab does not come round to the text box";
    for (int entry : {entries::kClearTextbox, entries::kCopyFromClipboard, entries::kLoadTextbox,
                      entries::kSaveTextbox, entries::kEnlargeTextbox, entries::kEncryptButton,
                      entries::kHelpButton, entries::kQuitButton})
        EXPECT_NE(std::find(walked.begin(), walked.end(), controlWithEntry(entry)), walked.end())
            << "Tab never reaches " << Describe(controlWithEntry(entry));
    std::vector<HWND> back;
    for (std::size_t step = 0; step + 1 < walked.size(); ++step) {
        Press(VK_TAB, true);
        back.push_back(::GetFocus());
    }
    EXPECT_TRUE(std::equal(back.begin(), back.end(), walked.rbegin() + 1)) << "Shift+Tab walks another way back";
}

TEST_F(MainWindowGestures, TheFocusStaysOnAControl) {
    // Clear disables itself with the text it removed.
    typeText(u"a message");
    const HWND clear = controlWithEntry(entries::kClearTextbox);
    ::SetFocus(clear);
    click(clear);
    tick();
    EXPECT_FALSE(::IsWindowEnabled(clear));
    expectFocusOnControl("Clear");

    // Another window of the program's comes and goes, as a message box does.
    const HWND encrypt = controlWithEntry(entries::kEncryptButton);
    ::SetFocus(encrypt);
    const HWND other = ::CreateWindowExW(0, L"STATIC", L"box", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, m_handle,
                                         nullptr, nullptr, nullptr);
    ::SetActiveWindow(other);
    Pump();
    ::DestroyWindow(other);
    ::SetActiveWindow(m_handle);
    Pump();
    EXPECT_EQ(::GetFocus(), encrypt) << "after a box closed the focus is on " << Describe(::GetFocus());

    // The enlarged text box opens over the window and is closed.
    typeText(u"a message");
    const HWND enlarge = controlWithEntry(entries::kEnlargeTextbox);
    ::SetFocus(enlarge);
    CloseWhenShown(L"TessalineLargeTextbox");
    click(enlarge);
    Pump();
    expectFocusOnControl("the enlarged text box closed");
}

// The field took the mouse on button-down; the key dialog that button-up
// opens must find it let go, or every later click goes to the field.
TEST_F(MainWindowGestures, AClickIntoTheEmptyKeyFieldLetsTheMouseGo) {
    const HWND field = keyField();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(TextOf(field).empty());
    CloseWhenShown(L"TessalineKeyDialog");
    ::SendMessageW(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(field, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    const HWND dialog = ::FindWindowW(L"TessalineKeyDialog", nullptr);
    ASSERT_NE(dialog, nullptr) << "the click opened no key dialog";
    EXPECT_FALSE(::IsWindowVisible(dialog));
    EXPECT_EQ(::GetCapture(), nullptr) << "the mouse is still held by " << Describe(::GetCapture());
    expectFocusOnControl("the key dialog closed");
}

// A drop as the shell hands it over: DROPFILES, then the wide paths, each
// ending in a NUL, and one more NUL.
HGLOBAL DropOf(const std::vector<std::wstring> &paths) {
    std::size_t units = 1;
    for (const std::wstring &path : paths)
        units += path.size() + 1;
    const std::size_t bytes = sizeof(DROPFILES) + units * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GHND, bytes);
    auto *drop = static_cast<DROPFILES *>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto *at = reinterpret_cast<wchar_t *>(drop + 1);
    for (const std::wstring &path : paths) {
        std::memcpy(at, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        at += path.size() + 1;
    }
    ::GlobalUnlock(memory);
    return memory;
}

TEST_F(MainWindowGestures, AFileDroppedOnTheTextBoxIsLoadedAsLoadLoadsIt) {
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring file = std::wstring(folder) + L"tessaline-dropped.txt";
    std::ofstream(file.c_str(), std::ios::binary) << "\xEF\xBB\xBF" "Dropped \xC3\xBC" "ber Nacht\r\nwhole";
    typeText(u"typed before");

    // Several files, or a folder, are no text to load.
    ::SendMessageW(textBox(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({file, file})), 0);
    ::SendMessageW(textBox(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({folder})), 0);
    Pump();
    EXPECT_EQ(TextOf(textBox()), u"typed before");

    ::SendMessageW(textBox(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({file})), 0);
    Pump();
    EXPECT_EQ(TextOf(textBox()), u"Dropped \u00fcber Nacht\r\nwhole");
    EXPECT_TRUE(m_dialogs.boxes.empty());
    ::DeleteFileW(file.c_str());
}

TEST_F(MainWindowGestures, ThePublisherIsPlainTextWithoutAnAddress) {
    if (PublisherNameIsLink())
        GTEST_SKIP() << "this build names a web address";
    const HWND publisher = controlWithEntry(entries::kPublisherName);
    ASSERT_NE(publisher, nullptr);
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(publisher, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_FALSE(font.lfUnderline) << "the name is underlined as a link";
    ::SendMessageW(publisher, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(publisher, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    EXPECT_TRUE(m_dialogs.boxes.empty()) << "a click on the name said something";
}

// A themed button asks for a hover after 1 ms to take its hot look, and
// under Wine that period stayed the check for the pointer leaving, a wakeup
// each millisecond while the pointer rested on the button.
TEST_F(MainWindowGestures, APointerRestingOnAButtonIsCheckedCalmly) {
    const HWND load = controlWithEntry(entries::kLoadTextbox);
    RECT place{};
    ::GetWindowRect(load, &place);
    ::SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    TRACKMOUSEEVENT asked{sizeof asked, TME_HOVER | TME_LEAVE, load, 1};
    ASSERT_TRUE(::TrackMouseEvent(&asked));
    ::SendMessageW(load, WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
    TRACKMOUSEEVENT now{sizeof now, TME_QUERY, nullptr, 0};
    ASSERT_TRUE(::TrackMouseEvent(&now));
    ASSERT_EQ(now.hwndTrack, load);
    ASSERT_NE(now.dwFlags & TME_LEAVE, 0u) << "the pointer's leaving is no longer followed";
    EXPECT_GE(now.dwHoverTime, 50u) << "the pointer's leaving is checked every " << now.dwHoverTime << " ms";
    ::SetCursorPos(0, 0);
}

}  // namespace
}  // namespace tessaline::win32
