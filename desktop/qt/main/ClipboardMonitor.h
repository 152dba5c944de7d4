// The clipboard as the main window reaches it: the toolkit's side
// (ClipboardPort, which the application fills with QClipboard and the window
// tests with a string) and its bridge to the window model's ClipboardAccess,
// which also passes on the announcements of a change.
#pragma once

#include "core/models/ClipboardAccess.h"

#include <QString>

#include <functional>

namespace tessaline {

// Access to the system clipboard's text. A read or write may fail (another
// program holds the clipboard, memory runs out); failure then tells why.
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
    // As writeText, marked so that clipboard histories leave it out.
    virtual bool writeSecretText(const QString &text, Failure &failure) { return writeText(text, failure); }
    // Called whenever the clipboard's content may have changed.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

class ClipboardMonitor final : public ClipboardAccess {
public:
    // changed is called whenever the port announces a change.
    ClipboardMonitor(ClipboardPort &port, std::function<void()> changed);
    ~ClipboardMonitor() override;
    ClipboardMonitor(const ClipboardMonitor &) = delete;
    ClipboardMonitor &operator=(const ClipboardMonitor &) = delete;

    bool readText(std::u16string &text, ClipboardFailure &failure) override;
    bool writeText(std::u16string_view text, ClipboardFailure &failure) override;
    bool writeSecretText(std::u16string_view text, ClipboardFailure &failure) override;

private:
    ClipboardPort &m_port;
};

}  // namespace tessaline
