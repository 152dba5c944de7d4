// The system clipboard's text (CF_UNICODETEXT) and its change notices.
//
// The clipboard object owns a message-only window: the system sends it
// WM_CLIPBOARDUPDATE whenever any program changes the clipboard, and it is
// the owner of what this program puts there. Nothing is polled; a change
// handler runs on the thread that made the object, from its message loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace tessaline::win32 {

struct ClipboardFailure {
    bool outOfMemory = false;
    unsigned long code = 0;    // the system's error number; 0 when it gave none
    std::u16string description; // the system's words for code
};

// How a text put on the clipboard may be treated by other programs.
enum class ClipboardContent {
    Ordinary,
    // A decrypted message: clipboard history, cloud clipboard and clipboard
    // monitors are asked to leave it alone.
    Secret,
};

class Clipboard {
public:
    Clipboard();
    ~Clipboard();
    Clipboard(const Clipboard &) = delete;
    Clipboard &operator=(const Clipboard &) = delete;

    // The clipboard's text. A clipboard without text (empty, an image,
    // files) reads as an empty text and succeeds; the text ends at its first
    // NUL, as every program reading the format sees it.
    bool readText(std::u16string &text, ClipboardFailure &failure);

    // Replaces the clipboard's whole content by text.
    bool writeText(std::u16string_view text, ClipboardFailure &failure,
                   ClipboardContent content = ClipboardContent::Ordinary);

    // Called after every change of the clipboard, including this program's
    // own writes. An empty handler stops the calls.
    void setChangeHandler(std::function<void()> handler);

    // Whether the system accepted the window as a listener; without it no
    // change is ever announced.
    bool listening() const { return m_listening; }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool open(ClipboardFailure &failure);

    HWND m_window = nullptr;
    bool m_listening = false;
    std::function<void()> m_changed;
};

}  // namespace tessaline::win32
