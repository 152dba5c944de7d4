#include "core/models/ClipboardWatch.h"

#include "core/text/LineEnds.h"

namespace tessaline {

ClipboardWatch::Status ClipboardWatch::status() {
    Status status;
    if (!m_stale) {
        status.readable = true;
        status.length = m_length;
        return status;
    }
    std::u16string text;
    status.readable = readNow(text, status.failure);
    status.length = m_length;
    if (!status.readable) {
        status.reportFailure = !m_failureReported;
        m_failureReported = true;
    }
    return status;
}

bool ClipboardWatch::read(std::u16string &text, ClipboardFailure &failure) {
    const bool ok = readNow(text, failure);
    // The caller reports this failure; the status line need not repeat it.
    if (!ok)
        m_failureReported = true;
    return ok;
}

bool ClipboardWatch::readNow(std::u16string &text, ClipboardFailure &failure) {
    text.clear();
    const bool ok = m_clipboard.readText(text, failure);
    m_stale = !ok;
    // Counted as the text box and the limit count it, a line break as CR LF,
    // so that the status line and a refusal of the same text agree.
    m_length = ok ? static_cast<std::int64_t>(RecordLength(text)) : 0;
    if (ok)
        m_failureReported = false;
    return ok;
}

}  // namespace tessaline
