/*
 * Adapts a ClipboardPort to the core's ClipboardAccess. Each read or write goes through the port
 * in QString form, the text is converted between QString and UTF-16, and a port failure becomes a
 * ClipboardFailure. The constructor hands the port the change handler and the destructor clears it
 * again, so the port stops calling into a monitor that no longer exists.
 */
#include "desktop/qt/main/ClipboardMonitor.h"

#include "desktop/qt/support/CoreStrings.h"

namespace tessaline {

namespace {

// Keeps the out-of-memory flag and carries the platform's description over as UTF-16, which may be
// empty.
ClipboardFailure CoreFailure(const ClipboardPort::Failure &failure) {
    return {failure.outOfMemory, failure.description.toStdU16String()};
}

}  // namespace

ClipboardMonitor::ClipboardMonitor(ClipboardPort &port, std::function<void()> changed) : m_port(port) {
    m_port.setChangeHandler(std::move(changed));
}

// The port outlives the window that announced its changes to.
ClipboardMonitor::~ClipboardMonitor() { m_port.setChangeHandler({}); }

bool ClipboardMonitor::readText(std::u16string &text, ClipboardFailure &failure) {
    QString read;
    ClipboardPort::Failure portFailure;
    if (!m_port.readText(read, portFailure)) {
        failure = CoreFailure(portFailure);
        return false;
    }
    text.assign(CoreView(read));
    return true;
}

bool ClipboardMonitor::writeText(std::u16string_view text, ClipboardFailure &failure) {
    ClipboardPort::Failure portFailure;
    if (m_port.writeText(ToQString(text), portFailure))
        return true;
    failure = CoreFailure(portFailure);
    return false;
}

bool ClipboardMonitor::writeSecretText(std::u16string_view text, ClipboardFailure &failure) {
    ClipboardPort::Failure portFailure;
    if (m_port.writeSecretText(ToQString(text), portFailure))
        return true;
    failure = CoreFailure(portFailure);
    return false;
}

}  // namespace tessaline
