#include "desktop/win32/Clipboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace tessaline::win32 {
namespace {

// Delivers the thread's messages until done() holds or two seconds pass: the
// change notices arrive through the message loop like any other message.
template <typename Done>
bool PumpUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// Every bit of text a message can carry: umlauts and the euro sign of
// Windows-1252, a character beyond it, a surrogate pair, CR LF line ends and
// a lone LF.
const std::u16string kLetter = u"Grüße aus Köln, 5 €\r\nÄÖÜ äöü ß\r\n\u0141\U0001F600 tab\there\nend";

TEST(Clipboard, ATextComesBackUnitForUnitThroughTheSystemsClipboard) {
    Clipboard clipboard;
    ClipboardFailure failure;
    ASSERT_TRUE(clipboard.writeText(kLetter, failure)) << std::string(failure.description.begin(), failure.description.end());
    std::u16string read = u"stale";
    ASSERT_TRUE(clipboard.readText(read, failure));
    EXPECT_EQ(read, kLetter);

    // Another reader in the same program sees it too: the text is the
    // system's, not the object's.
    Clipboard other;
    ASSERT_TRUE(other.readText(read, failure));
    EXPECT_EQ(read, kLetter);
}

TEST(Clipboard, AnEmptyTextAndAClipboardWithoutTextBothReadAsEmpty) {
    Clipboard clipboard;
    ClipboardFailure failure;
    std::u16string read;
    ASSERT_TRUE(clipboard.writeText(u"", failure));
    read = u"stale";
    ASSERT_TRUE(clipboard.readText(read, failure));
    EXPECT_EQ(read, u"");

    // Only a bitmap-like format of our own: no text at all.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ASSERT_TRUE(::EmptyClipboard());
    ASSERT_TRUE(::CloseClipboard());
    read = u"stale";
    ASSERT_TRUE(clipboard.readText(read, failure));
    EXPECT_EQ(read, u"");
}

TEST(Clipboard, EveryChangeIsAnnouncedWithoutPollingAndOnlyWhileAHandlerIsSet) {
    Clipboard watched;
    ASSERT_TRUE(watched.listening());
    int changes = 0;
    watched.setChangeHandler([&] { ++changes; });
    PumpUntil([] { return false; });  // notices of earlier tests' writes
    changes = 0;

    // A change by another owner in the program, as by another program.
    Clipboard writer;
    ClipboardFailure failure;
    ASSERT_TRUE(writer.writeText(u"first", failure));
    EXPECT_TRUE(PumpUntil([&] { return changes >= 1; }));

    // The watcher's own writes are changes too: the status line counts them.
    const int before = changes;
    ASSERT_TRUE(watched.writeText(u"second", failure));
    EXPECT_TRUE(PumpUntil([&] { return changes > before; }));

    watched.setChangeHandler({});
    const int stopped = changes;
    ASSERT_TRUE(writer.writeText(u"third", failure));
    PumpUntil([] { return false; });
    EXPECT_EQ(changes, stopped);
}

TEST(Clipboard, ASecretTextAsksClipboardHistoryAndMonitorsToLeaveItAlone) {
    Clipboard clipboard;
    ClipboardFailure failure;
    ASSERT_TRUE(clipboard.writeText(u"decrypted", failure, ClipboardContent::Secret));
    const UINT exclude = ::RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
    const UINT history = ::RegisterClipboardFormatW(L"CanIncludeInClipboardHistory");
    EXPECT_TRUE(::IsClipboardFormatAvailable(exclude));
    EXPECT_TRUE(::IsClipboardFormatAvailable(history));
    std::u16string read;
    ASSERT_TRUE(clipboard.readText(read, failure));
    EXPECT_EQ(read, u"decrypted");

    // An ordinary text carries no such marks.
    ASSERT_TRUE(clipboard.writeText(u"ordinary", failure));
    EXPECT_FALSE(::IsClipboardFormatAvailable(exclude));
    EXPECT_FALSE(::IsClipboardFormatAvailable(history));
}

TEST(Clipboard, AClipboardHeldElsewhereFailsWithTheSystemsReason) {
    Clipboard clipboard;
    ClipboardFailure failure;
    // Text, so that reading has to open the clipboard.
    ASSERT_TRUE(clipboard.writeText(u"present", failure));
    // Another thread keeps the clipboard open for longer than the object
    // retries, as a program that hangs while holding it would.
    HANDLE opened = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        const BOOL held = ::OpenClipboard(nullptr);
        ::SetEvent(opened);
        ::WaitForSingleObject(release, 10000);
        if (held) ::CloseClipboard();
    });
    ::WaitForSingleObject(opened, 10000);

    const bool written = clipboard.writeText(u"refused", failure);
    std::u16string read = u"stale";
    ClipboardFailure readFailure;
    const bool readDone = clipboard.readText(read, readFailure);
    ::SetEvent(release);
    holder.join();
    ::CloseHandle(opened);
    ::CloseHandle(release);

    EXPECT_FALSE(written);
    EXPECT_NE(failure.code, 0u);
    EXPECT_FALSE(failure.description.empty());
    EXPECT_FALSE(failure.outOfMemory);
    EXPECT_FALSE(readDone);
    EXPECT_TRUE(read.empty());
    EXPECT_NE(readFailure.code, 0u);
}

}  // namespace
}  // namespace tessaline::win32
