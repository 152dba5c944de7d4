// The clipboard's length for the status line, kept from the platform's
// announcements of a change, so that a large clipboard is not read once a
// second just to be counted.
#pragma once

#include "core/models/ClipboardAccess.h"

#include <cstdint>
#include <string>

namespace tessaline {

// Reads the clipboard only when it announced a change, or while the last
// read failed. A failure is to be reported once: again only after a read has
// succeeded in between, so that a lasting failure does not bring up a
// message every second.
class ClipboardWatch {
public:
    explicit ClipboardWatch(ClipboardAccess &clipboard) : m_clipboard(clipboard) {}

    struct Status {
        bool readable = false;
        std::int64_t length = 0;
        // This failure has not been reported yet.
        bool reportFailure = false;
        ClipboardFailure failure;
    };

    // The content may have changed: the next status reads it again.
    void markChanged() { m_stale = true; }
    Status status();
    // Reads the whole text now, for an action that reports a failure itself;
    // keeps the length.
    bool read(std::u16string &text, ClipboardFailure &failure);

private:
    bool readNow(std::u16string &text, ClipboardFailure &failure);

    ClipboardAccess &m_clipboard;
    bool m_stale = true;
    bool m_failureReported = false;
    std::int64_t m_length = 0;
};

}  // namespace tessaline
