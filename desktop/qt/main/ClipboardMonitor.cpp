#include "ClipboardMonitor.h"

namespace tessaline {

ClipboardMonitor::ClipboardMonitor(ClipboardPort &port) : m_port(port) {
    m_port.setChangeHandler([this] { markChanged(); });
}

ClipboardMonitor::Status ClipboardMonitor::status() {
    Status status;
    if (!m_stale) {
        status.readable = true;
        status.length = m_length;
        return status;
    }
    QString text;
    status.readable = readNow(text, status.failure);
    status.length = m_length;
    if (!status.readable) {
        status.reportFailure = !m_failureReported;
        m_failureReported = true;
    }
    return status;
}

bool ClipboardMonitor::read(QString &text, ClipboardPort::Failure &failure) {
    const bool ok = readNow(text, failure);
    // The caller reports this failure itself; the status line need not
    // repeat it.
    if (!ok)
        m_failureReported = true;
    return ok;
}

bool ClipboardMonitor::readNow(QString &text, ClipboardPort::Failure &failure) {
    text.clear();
    const bool ok = m_port.readText(text, failure);
    m_stale = !ok;
    m_length = ok ? text.size() : 0;
    if (ok)
        m_failureReported = false;
    return ok;
}

}  // namespace tessaline
