/*
 * Forwards each call to the one MessageRoutines member. QString and QByteArray arguments become
 * core views on the way in, and core results are copied back to Qt types.
 */
#include "desktop/qt/message/MessagePipeline.h"

#include "desktop/qt/text/CoreStrings.h"

#include <string>

namespace tessaline {

MessagePipeline::MessagePipeline(const QString &engineFileName)
    : m_routines(std::u16string(CoreView(engineFileName))) {}

MessagePipeline::MessagePipeline(const EngineExports &exports) : m_routines(exports) {}

int MessagePipeline::RunEngine(const QByteArray &text, QByteArray &output, const QByteArray &key, bool encrypt) {
    std::string result;
    const int r = m_routines.RunEngine(CoreView(text), result, CoreView(key), encrypt);
    // Assigned last: output may be the very array that holds text.
    output = ToQByteArray(result);
    return r;
}

EncryptOutcome MessagePipeline::EncryptMessage(const QString &text, const QString &strQuickKey,
                                               const ConfirmUnmappable &confirm, std::span<const AttachedFile> files) {
    MessageRoutines::ConfirmUnmappable ask;
    // Without confirm, ask stays empty and the routines get no callback. Otherwise the lambda
    // passes the count as int and the characters as a QString to the caller's function.
    if (confirm) {
        ask = [&confirm](std::size_t count, std::u16string_view characters) {
            return confirm(static_cast<int>(count), ToQString(characters));
        };
    }
    return m_routines.EncryptMessage(CoreView(text), CoreView(strQuickKey), ask, files);
}

DecryptOutcome MessagePipeline::DecryptMessage(const QString &clipboardText, const QString &strQuickKey) {
    return m_routines.DecryptMessage(CoreView(clipboardText), CoreView(strQuickKey));
}

}  // namespace tessaline
