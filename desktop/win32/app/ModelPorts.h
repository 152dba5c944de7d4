// The window models reach the person's message boxes, file dialogs and the
// clipboard through the core's interfaces; these forward them to the Win32
// front-end's own.
#pragma once

#include "core/models/ClipboardAccess.h"
#include "core/models/DialogHost.h"
#include "desktop/win32/Clipboard.h"
#include "desktop/win32/Dialogs.h"

#include <windows.h>

namespace tessaline::win32 {

// Forwards the model's message boxes and file dialogs to the front-end's Dialogs, always with the
// window last given to setOwner as owner; until setOwner is called, that owner is nullptr.
class ModelDialogs final : public DialogHost {
public:
    explicit ModelDialogs(Dialogs &dialogs) : m_dialogs(dialogs) {}
    // The window the boxes belong to, once it exists.
    void setOwner(HWND owner) { m_owner = owner; }

    DialogAnswer show(const MessageBoxRequest &request) override { return m_dialogs.messageBox(m_owner, request); }
    // Only FileDialogKind::Open picks the open dialog; any other kind goes to the save dialog, the
    // only one that gets the suggested name.
    std::u16string chooseFile(const FileDialogRequest &request) override {
        return request.kind == FileDialogKind::Open
                   ? m_dialogs.openFileName(m_owner, request.title, request.folder)
                   : m_dialogs.saveFileName(m_owner, request.title, request.folder, request.suggestedName);
    }

private:
    // Held by reference: the Dialogs object must outlive this forwarder.
    Dialogs &m_dialogs;
    HWND m_owner = nullptr;
};

// Forwards the model's clipboard reads and writes to the Win32 Clipboard, translating its failure
// record into the core's.
class ModelClipboard final : public ClipboardAccess {
public:
    explicit ModelClipboard(Clipboard &clipboard) : m_clipboard(clipboard) {}

    // The front-end's failure is copied field by field into the core's, so failure is overwritten
    // even when the read succeeds.
    bool readText(std::u16string &text, tessaline::ClipboardFailure &failure) override {
        ClipboardFailure system;
        const bool read = m_clipboard.readText(text, system);
        failure = {system.outOfMemory, system.description};
        return read;
    }
    bool writeText(std::u16string_view text, tessaline::ClipboardFailure &failure) override {
        ClipboardFailure system;
        const bool written = m_clipboard.writeText(text, system);
        failure = {system.outOfMemory, system.description};
        return written;
    }
    // The same write as writeText, except that the content is marked ClipboardContent::Secret.
    bool writeSecretText(std::u16string_view text, tessaline::ClipboardFailure &failure) override {
        ClipboardFailure system;
        const bool written = m_clipboard.writeText(text, system, ClipboardContent::Secret);
        failure = {system.outOfMemory, system.description};
        return written;
    }

private:
    // Held by reference: the Clipboard must outlive this forwarder.
    Clipboard &m_clipboard;
};

}  // namespace tessaline::win32
