// The real main window of the Windows program in a test: started as the
// program starts it, with settings under a key of the test's own and message
// boxes answered by a double that keeps what they said; and the ways a test
// finds its controls.
#pragma once

#include "core/message/MessageRoutines.h"
#include "core/platform/ProgramTextSetup.h"
#include "core/text/Identity.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"
#include "desktop/win32/app/MainWindow.h"
#include "desktop/win32/app/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tessaline::win32 {

class SilentDialogs final : public Dialogs {
public:
    DialogAnswer messageBox(HWND, std::u16string_view text, std::u16string_view, DialogIcon,
                            DialogButtons) override {
        boxes.emplace_back(text);
        return DialogAnswer::Ok;
    }
    std::u16string openFileName(HWND, std::u16string_view, std::u16string_view) override { return {}; }
    std::u16string saveFileName(HWND, std::u16string_view, std::u16string_view, std::u16string_view) override {
        return {};
    }
    std::vector<std::u16string> boxes;
};

inline std::wstring ClassOf(HWND control) {
    wchar_t name[32] = {};
    ::GetClassNameW(control, name, 32);
    return name;
}

inline std::u16string TextOf(HWND control) {
    std::u16string shown(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, u'\0');
    shown.resize(static_cast<std::size_t>(
        ::GetWindowTextW(control, reinterpret_cast<wchar_t *>(shown.data()), static_cast<int>(shown.size()))));
    return shown;
}

inline std::vector<HWND> VisibleControls(HWND window) {
    std::vector<HWND> controls;
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child))
            controls.push_back(child);
    return controls;
}

inline HWND ControlWithText(HWND window, const std::u16string &text) {
    for (HWND control : VisibleControls(window))
        if (TextOf(control) == text)
            return control;
    return nullptr;
}

// The visible edit control whose style has all of withStyle.
inline HWND EditWithStyle(HWND window, LONG_PTR withStyle) {
    for (HWND control : VisibleControls(window))
        if (ClassOf(control) == L"Edit" && (::GetWindowLongPtrW(control, GWL_STYLE) & withStyle) == withStyle)
            return control;
    return nullptr;
}

// Runs the thread's messages as the program's main loop does, until none is
// left.
inline void Pump() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (TakeDialogKeys(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// The room text takes in control's font, drawn within width (or on one line).
inline RECT DrawnText(HWND control, int width, bool wrapped) {
    HDC context = ::GetDC(control);
    const HGDIOBJ old = ::SelectObject(context, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    const std::u16string caption = TextOf(control);
    RECT text{0, 0, width, 0};
    ::DrawTextW(context, reinterpret_cast<const wchar_t *>(caption.c_str()), -1, &text,
                DT_CALCRECT | (wrapped ? DT_WORDBREAK : DT_SINGLELINE));
    ::SelectObject(context, old);
    ::ReleaseDC(control, context);
    return text;
}

// Whether the caption fits inside the control as the system draws it: a
// push button loses its edges to the text, an option its circle.
inline void ExpectCaptionFits(HWND control) {
    const LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
    const LONG_PTR type = style & BS_TYPEMASK;
    RECT client{};
    ::GetClientRect(control, &client);
    const bool option = type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON;
    const int room = client.right - (option ? ::GetSystemMetrics(SM_CXMENUCHECK) + 3 : 6);
    const RECT text = DrawnText(control, room, (style & BS_MULTILINE) != 0);
    EXPECT_LE(text.right, room) << "the caption \"" << ToUtf8(TextOf(control)) << "\" is wider than its control";
    EXPECT_LE(text.bottom, client.bottom) << "the caption \"" << ToUtf8(TextOf(control)) << "\" is taller than its control";
}

// Whether a label's text fits it: on its one line, or wrapped within its
// width where the label wraps.
inline void ExpectLabelFits(HWND control) {
    const LONG_PTR type = ::GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE)
        return;  // a picture or a frame
    RECT client{};
    ::GetClientRect(control, &client);
    const bool wrapped = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    const RECT text = DrawnText(control, client.right, wrapped);
    EXPECT_LE(text.right, client.right) << "the label \"" << ToUtf8(TextOf(control)) << "\" is wider than its room";
    EXPECT_LE(text.bottom, client.bottom) << "the label \"" << ToUtf8(TextOf(control)) << "\" is taller than its room";
}

// Chooses the language in the window's list as a person does.
inline void ChooseLanguage(HWND window, int language) {
    for (HWND list : VisibleControls(window)) {
        if (ClassOf(list) != L"ComboBox")
            continue;
        const LRESULT items = ::SendMessageW(list, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < items; ++i)
            if (::SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == language)
                ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list));
    }
}

class MainWindowTest : public ::testing::Test {
protected:
    // The settings are kept under a key of the test's own, removed afterwards.
    static constexpr wchar_t kSettingsRoot[] = L"Software\\Tessaline Window Tests";

    void SetUp() override {
        ASSERT_TRUE(LoadProgramText(m_tableFile).loaded()) << "the text table beside the tests";
        ProgramIdentity identity = FormProgramIdentity();
        identity.settingsKeyPath = std::u16string(reinterpret_cast<const char16_t *>(kSettingsRoot)) + u"\\TSNL";
        SetProgramIdentity(identity);
        m_window = std::make_unique<MainWindow>(m_dialogs, m_routines);
        ASSERT_TRUE(m_window->startup());
        m_handle = ::FindWindowW(L"TessalineMainWindow", nullptr);
        ASSERT_NE(m_handle, nullptr);
    }

    void TearDown() override {
        m_window.reset();
        // The window's end asks the thread to quit; that must not end the
        // next test's modal loops.
        MSG message{};
        while (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsRoot);
        SetProgramIdentity(FormProgramIdentity());
    }

    HWND controlWithEntry(int entry) const { return ControlWithText(m_handle, GetProgramText(entry)); }

    void click(HWND control) const {
        ::SendMessageW(m_handle, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), BN_CLICKED),
                       reinterpret_cast<LPARAM>(control));
    }

    // The table the window's texts come from, beside the tests.
    std::u16string_view m_tableFile = kProgramTextFile;
    SilentDialogs m_dialogs;
    MessageRoutines m_routines;
    std::unique_ptr<MainWindow> m_window;
    HWND m_handle = nullptr;
};

}  // namespace tessaline::win32
