#include "desktop/win32/Win32Dialogs.h"

#include "desktop/win32/Wide.h"

#include <dlgs.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaline::win32 {
namespace {

// A person at the dialogs, as a script of steps: each tick of a thread
// timer looks at the active window and does the next step when its window
// is up.
struct Step {
    enum Kind { TypeAndAccept, Cancel, AnswerQuestion } kind;
    std::u16string text;  // the file name to type
    int button = IDOK;    // the answer to a question
};
std::vector<Step> g_steps;
std::size_t g_next = 0;
std::vector<std::u16string> g_titles;  // every window a step was done in

std::u16string TitleOf(HWND window) {
    wchar_t buffer[256] = {};
    const int length = ::GetWindowTextW(window, buffer, 256);
    return std::u16string(Utf16View(buffer, static_cast<std::size_t>(length)));
}

void CALLBACK Act(HWND, UINT, UINT_PTR timer, DWORD) {
    if (g_next >= g_steps.size()) {
        ::KillTimer(nullptr, timer);
        return;
    }
    HWND window = ::GetActiveWindow();
    if (window == nullptr) return;
    const Step &step = g_steps[g_next];
    if (step.kind == Step::AnswerQuestion) {
        // A message box over the dialog: it has the answer's button.
        HWND button = ::GetDlgItem(window, step.button);
        if (button == nullptr || ::GetDlgItem(window, cmb13) != nullptr || ::GetDlgItem(window, edt1) != nullptr)
            return;
        g_titles.push_back(TitleOf(window));
        ++g_next;
        ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(step.button, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return;
    }
    HWND name = ::GetDlgItem(window, cmb13);
    if (name == nullptr) name = ::GetDlgItem(window, edt1);
    if (name == nullptr) return;  // the file dialog is not up yet
    g_titles.push_back(TitleOf(window));
    ++g_next;
    if (step.kind == Step::Cancel) {
        ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    const std::u16string text = step.text;
    ::SetWindowTextW(name, WideChars(text));
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
}

void Script(std::vector<Step> steps) {
    g_steps = std::move(steps);
    g_next = 0;
    g_titles.clear();
    ::SetTimer(nullptr, 0, 100, Act);
}

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        m_folder = std::filesystem::path(temp) / L"tessaline file dialogs";
        std::filesystem::create_directories(m_folder);
        m_existing = m_folder / L"Brief an Jürgen.txt";
        std::FILE *file = ::_wfopen(m_existing.c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        std::fputs("text", file);
        std::fclose(file);
    }
    // The dialogs move the current folder to where the person chose a file
    // (the next dialog starts there); a current folder cannot be removed.
    void TearDown() override {
        std::filesystem::current_path(m_folder.parent_path());
        std::filesystem::remove_all(m_folder);
    }

    std::u16string path(const std::filesystem::path &p) const { return p.u16string(); }

    std::filesystem::path m_folder;
    std::filesystem::path m_existing;
    Win32Dialogs m_dialogs;
};

TEST_F(FileDialogs, OpenReturnsTheChosenFileAndNothingWhenCancelled) {
    Script({{Step::TypeAndAccept, path(m_existing)}});
    EXPECT_EQ(m_dialogs.openFileName(nullptr, u"Datei öffnen", path(m_folder)), path(m_existing));
    EXPECT_EQ(g_titles, std::vector<std::u16string>{u"Datei öffnen"});

    Script({{Step::Cancel, {}}});
    EXPECT_EQ(m_dialogs.openFileName(nullptr, u"Open", {}), u"");
}

TEST_F(FileDialogs, OpenAcceptsOnlyAFileThatExists) {
    // The dialog itself refuses the name with a box; the person then gives up.
    Script({{Step::TypeAndAccept, path(m_folder / L"missing.txt")}, {Step::AnswerQuestion, {}, IDOK}, {Step::Cancel, {}}});
    EXPECT_EQ(m_dialogs.openFileName(nullptr, u"Open", path(m_folder)), u"");
    EXPECT_EQ(g_next, 3u) << "the dialog did not refuse the missing file";
}

TEST_F(FileDialogs, SaveAsksBeforeReplacingAFileAndStartsWithTheSuggestedName) {
    Script({{Step::TypeAndAccept, path(m_existing)}, {Step::AnswerQuestion, {}, IDYES}});
    EXPECT_EQ(m_dialogs.saveFileName(nullptr, u"Save", path(m_folder), u"ignored.txt"), path(m_existing));
    EXPECT_EQ(g_next, 2u) << "the dialog did not ask before replacing the file";

    // A new name needs no question.
    const std::filesystem::path fresh = m_folder / L"neu.txt";
    Script({{Step::TypeAndAccept, path(fresh)}});
    EXPECT_EQ(m_dialogs.saveFileName(nullptr, u"Save", path(m_folder)), path(fresh));
}

}  // namespace
}  // namespace tessaline::win32
