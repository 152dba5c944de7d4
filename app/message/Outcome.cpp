#include "Outcome.h"

#include "EngineLibrary.h"

namespace tessaline {

MessageNotice NoKeyNotice(bool encryptMode) {
    return {entries::kNoKey, encryptMode ? entries::kEncryptTitle : entries::kDecryptTitle,
            NoticeIcon::None, NoticeForm::Exclaimed, 0, {}};
}

MessageNotice TooLargeNotice(int textEntry, qint64 maxSize) {
    return {textEntry, entries::kTooLargeTitle, NoticeIcon::Exclamation, NoticeForm::OverSize, maxSize, {}};
}

MessageNotice EngineStorageNotice(int result) {
    if (result == TSN_STORAGE_READY)
        return {};
    // A missing library says so rather than blaming the memory.
    const int entry = result == kEngineUnavailable ? entries::kEngineUnavailable
                                                   : entries::kStorageUnavailable;
    return {entry, entries::kStorageTitle, NoticeIcon::Critical, NoticeForm::Plain, 0, {}};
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
