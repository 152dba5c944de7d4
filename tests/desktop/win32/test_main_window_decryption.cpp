// A long decryption in the main window, held in the engine until the test has
// made its gesture, so that nothing depends on time: Esc before the busy
// panel shows, Esc and Cancel on the panel, and the close box each stop it,
// the tolerant search tries no further candidate, nothing is shown, and the
// close box's window closes once the decryption has stopped.
#include "core/text/Entries.h"
#include "desktop/win32/Wide.h"
#include "tests/desktop/win32/MainWindowHarness.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace tessaline::win32 {
namespace {

constexpr UINT_PTR kBusyTimer = 2;  // the main window's, for the busy panel
const std::u16string kKey = u"Correct Horse Battery Staple";
const std::u16string kOtherKey = u"Another Horse Battery Staple";

std::atomic<bool> g_released{false};
std::atomic<int> g_dcobCalls{0};
decltype(&::dcob) g_realDcob = nullptr;

std::int32_t TSN_CALL HeldDcob(unsigned char *source, std::uint32_t length, unsigned char *destination,
                               std::uint32_t capacity) {
    ++g_dcobCalls;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!g_released && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return g_realDcob(source, length, destination, capacity);
}

// The key dialog answered with kOtherKey and Yes once its modal loop runs.
void CALLBACK AnswerKeyDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND dialog = ::FindWindowW(L"TessalineKeyDialog", nullptr);
    if (dialog == nullptr || !::IsWindowVisible(dialog))
        return;
    ::KillTimer(nullptr, timer);
    const HWND field = ::FindWindowExW(dialog, nullptr, L"Edit", nullptr);
    ::SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(WideChars(kOtherKey)));
    const HWND yes = ControlWithText(dialog, GetProgramText(entries::kYes));
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(yes), BN_CLICKED), reinterpret_cast<LPARAM>(yes));
}

void PutOnClipboard(const std::u16string &text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    auto *to = static_cast<char16_t *>(::GlobalLock(memory));
    std::copy(text.begin(), text.end(), to);
    to[text.size()] = 0;
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
}

class MainWindowDecryption : public MainWindowTest {};

TEST_F(MainWindowDecryption, ALongDecryptionCanBeStopped) {
    // A quoted reply under another key: the tolerant search has several
    // candidates to try, none of which decrypts.
    const EncryptOutcome message = m_routines.EncryptMessage(u"a letter", kKey);
    ASSERT_TRUE(message.succeeded);
    std::u16string quoted = u"On Monday you wrote:\r\n";
    for (std::size_t at = 0; at < message.messageText.size();) {
        const std::size_t end = message.messageText.find("\r\n", at) + 2;
        quoted += u"> " + std::u16string(message.messageText.begin() + static_cast<std::ptrdiff_t>(at),
                                         message.messageText.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    m_window.reset();
    EngineExports exports = m_routines.engineLibrary().exports();
    g_realDcob = exports.dcob;
    exports.dcob = &HeldDcob;
    MessageRoutines held(exports);

    enum class Gesture { EscAtOnce, EscOnPanel, Cancel, CloseBox };
    const struct {
        const char *name;
        Gesture gesture;
    } rows[] = {{"Esc at once", Gesture::EscAtOnce},
                {"Esc on the panel", Gesture::EscOnPanel},
                {"the panel's Cancel", Gesture::Cancel},
                {"the close box", Gesture::CloseBox}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        MSG quit{};
        while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        m_window = std::make_unique<MainWindow>(m_dialogs, held);
        ASSERT_TRUE(m_window->startup());
        m_handle = ::FindWindowW(L"TessalineMainWindow", nullptr);
        click(controlWithEntry(entries::kDecryptOption));
        ::SetTimer(nullptr, 0, 50, &AnswerKeyDialog);
        click(controlWithEntry(entries::kKey));
        Pump();
        PutOnClipboard(quoted);
        m_dialogs.boxes.clear();
        g_released = false;
        g_dcobCalls = 0;

        const HWND decrypt = controlWithEntry(entries::kDecryptButton);
        click(decrypt);
        Pump();
        EXPECT_FALSE(::IsWindowEnabled(decrypt));
        const HWND cancel = controlWithEntry(entries::kCancelDecryption);
        EXPECT_EQ(cancel, nullptr) << "the busy panel shows at once";
        if (row.gesture == Gesture::EscAtOnce) {
            // With no control able to take it, the focus is nowhere, and the
            // system hands the key to the active window as a system key.
            const HWND focused = ::GetFocus();
            if (focused != nullptr)
                ::PostMessageW(focused, WM_KEYDOWN, VK_ESCAPE, 1);
            else
                ::PostMessageW(m_handle, WM_SYSKEYDOWN, VK_ESCAPE, 1);
            Pump();
        } else {
            ::SendMessageW(m_handle, WM_TIMER, kBusyTimer, 0);
            Pump();
            const HWND shown = controlWithEntry(entries::kCancelDecryption);
            ASSERT_NE(shown, nullptr) << "no busy panel";
            EXPECT_EQ(::GetFocus(), shown);
            EXPECT_TRUE(::IsWindowEnabled(controlWithEntry(entries::kQuitButton)));
            if (row.gesture == Gesture::EscOnPanel) {
                ::PostMessageW(shown, WM_KEYDOWN, VK_ESCAPE, 1);
                Pump();
            } else if (row.gesture == Gesture::Cancel) {
                click(shown);
            } else {
                ::SendMessageW(m_handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            EXPECT_TRUE(::IsWindow(m_handle)) << "the window closed under the running decryption";
        }
        g_released = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (::IsWindow(m_handle) && !::IsWindowEnabled(decrypt) && std::chrono::steady_clock::now() < until) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(g_dcobCalls.load(), 1);
        EXPECT_TRUE(m_dialogs.boxes.empty());
        if (row.gesture == Gesture::CloseBox) {
            EXPECT_FALSE(::IsWindow(m_handle));
        } else {
            ASSERT_TRUE(::IsWindowEnabled(decrypt));
            EXPECT_EQ(controlWithEntry(entries::kCancelDecryption), nullptr);
            EXPECT_TRUE(TextOf(EditWithStyle(m_handle, ES_MULTILINE)).empty());
            EXPECT_EQ(::GetFocus(), decrypt);
        }
        m_window.reset();
    }
}

}  // namespace
}  // namespace tessaline::win32
