#include "Outcome.h"

#include "EngineLibrary.h"

#include <QDir>

namespace tessaline {

MessageNotice NoKeyNotice(bool encryptMode) {
    return {entries::kNoKey, encryptMode ? entries::kEncryptTitle : entries::kDecryptTitle,
            NoticeIcon::None, NoticeForm::Exclaimed, 0, {}};
}

MessageNotice TooLargeNotice(int textEntry, qint64 maxSize) {
    return {textEntry, entries::kTooLargeTitle, NoticeIcon::Exclamation, NoticeForm::OverSize, maxSize, {}};
}

MessageNotice EngineStorageNotice(int result, const EngineLoadFailure &failure) {
    if (result == TSN_STORAGE_READY)
        return {};
    if (result != kEngineUnavailable)
        return {entries::kStorageUnavailable, entries::kStorageTitle, NoticeIcon::Critical, NoticeForm::Plain, 0, {}};
    // A missing or broken library says so rather than blaming the memory,
    // and names the file, so that whoever repairs the installation knows
    // where to look.
    MessageNotice notice{entries::kEngineUnavailable, entries::kEngineUnusableTitle, NoticeIcon::Critical,
                         NoticeForm::Closing, 0, {}};
    const QString file = QDir::toNativeSeparators(failure.fileName);
    if (!failure.reason.isEmpty()) {
        notice.detailEntry = entries::kEngineCannotLoad;
        notice.detailValues = {file, failure.reason};
    } else if (!failure.missing.isEmpty()) {
        notice.detailEntry = entries::kEngineLacksExports;
        notice.detailValues = {file, failure.missing.join(QStringLiteral(", "))};
    }
    return notice;
}

MessageNotice MessageSizeNotice(qint64 size) {
    return {entries::kMessageSizeLead, entries::kMessageSizeTitle, NoticeIcon::None,
            NoticeForm::MessageSize, size, {}};
}

MessageNotice ClipboardWriteFailedNotice(qint64 size, const QString &description) {
    return {entries::kMessageSizeLead, entries::kClipboardWriteTitle, NoticeIcon::Exclamation,
            NoticeForm::ClipboardWrite, size, description};
}

}  // namespace tessaline
