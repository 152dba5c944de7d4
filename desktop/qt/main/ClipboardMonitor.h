// The clipboard as the main window sees it: its text can be read and written,
// it announces changes, and its length is kept from those announcements so
// that a large clipboard is not copied once a second just to be counted.
#pragma once

#include <QString>

#include <functional>

namespace tessaline {

// Access to the system clipboard's text. A read or write may fail (another
// program holds the clipboard, memory runs out); error then tells why.
class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;

    struct Failure {
        bool outOfMemory = false;
        QString description;  // the platform's words, possibly empty
    };

    virtual bool readText(QString &text, Failure &failure) = 0;
    // Replaces the clipboard's content by text; true once the clipboard holds
    // exactly that text.
    virtual bool writeText(const QString &text, Failure &failure) = 0;
    // Called whenever the clipboard's content may have changed.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

// The clipboard's length for the status line. It reads the clipboard only
// when it announced a change, or while the last read failed. A failure is
// reported once: again only after a read has succeeded in between, so that a
// lasting failure does not bring up a message every second.
class ClipboardMonitor {
public:
    explicit ClipboardMonitor(ClipboardPort &port);

    struct Status {
        bool readable = false;
        qsizetype length = 0;
        // Set when this failure has not been reported yet.
        bool reportFailure = false;
        ClipboardPort::Failure failure;
    };

    // The content changed: the next status reads it again.
    void markChanged() { m_stale = true; }
    // The status line's figure, reading the clipboard only when needed.
    Status status();
    // Reads the whole text now (for Copy and Decrypt, which report a failure
    // themselves); keeps the length.
    bool read(QString &text, ClipboardPort::Failure &failure);

private:
    bool readNow(QString &text, ClipboardPort::Failure &failure);

    ClipboardPort &m_port;
    bool m_stale = true;
    bool m_failureReported = false;
    qsizetype m_length = 0;
};

}  // namespace tessaline
