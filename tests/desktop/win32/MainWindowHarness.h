// The real main window of the Windows program in a test: started as the
// program starts it, with settings under a key of the test's own and message
// boxes answered by a double that keeps what they said; and the ways a test
// finds its controls.
#pragma once

#include "core/message/MessageRoutines.h"
#include "core/platform/ProgramTextSetup.h"
#include "core/text/Identity.h"
#include "core/text/ProgramText.h"
#include "desktop/win32/app/MainWindow.h"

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

class MainWindowTest : public ::testing::Test {
protected:
    // The settings are kept under a key of the test's own, removed afterwards.
    static constexpr wchar_t kSettingsRoot[] = L"Software\\Tessaline Window Tests";

    void SetUp() override {
        ASSERT_TRUE(LoadProgramText().loaded()) << "the text table beside the tests";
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

    SilentDialogs m_dialogs;
    MessageRoutines m_routines;
    std::unique_ptr<MainWindow> m_window;
    HWND m_handle = nullptr;
};

}  // namespace tessaline::win32
