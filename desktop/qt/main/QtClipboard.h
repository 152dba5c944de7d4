// The system clipboard through QClipboard, in its clipboard mode.
#pragma once

#include "desktop/qt/main/ClipboardMonitor.h"

#include <QMetaObject>

namespace tessaline {

// Implements ClipboardPort over QClipboard. Copying and assignment are deleted, so the connection
// handle in m_connection stays with a single object.
class QtClipboard final : public ClipboardPort {
public:
    QtClipboard() = default;
    ~QtClipboard() override;
    QtClipboard(const QtClipboard &) = delete;
    QtClipboard &operator=(const QtClipboard &) = delete;

    bool readText(QString &text, Failure &failure) override;
    bool writeText(const QString &text, Failure &failure) override;
    bool writeSecretText(const QString &text, Failure &failure) override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    // Private writer that takes a secret flag along with the text, and reports problems through
    // failure.
    bool write(const QString &text, bool secret, Failure &failure);

    // Connection handle held by the object.
    QMetaObject::Connection m_connection;
};

}  // namespace tessaline
