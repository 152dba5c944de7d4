// The system clipboard's text, as a window model reaches it. A read or a
// write may fail: another program holds the clipboard, or memory runs out.
#pragma once

#include <string>
#include <string_view>

namespace tessaline {

struct ClipboardFailure {
    bool outOfMemory = false;
    std::u16string description;  // the platform's words, possibly empty
};

class ClipboardAccess {
public:
    virtual ~ClipboardAccess() = default;

    // The clipboard's text; empty when it holds none (an image, files).
    virtual bool readText(std::u16string &text, ClipboardFailure &failure) = 0;
    // Replaces the clipboard's content by text; true once the clipboard holds
    // exactly that text.
    virtual bool writeText(std::u16string_view text, ClipboardFailure &failure) = 0;
    // As writeText, marked where the platform can so that clipboard
    // histories leave it out (a decrypted text).
    virtual bool writeSecretText(std::u16string_view text, ClipboardFailure &failure) { return writeText(text, failure); }
};

}  // namespace tessaline
