/*
 * Builds the MessageNotice values the program shows for message errors and size reports, each from
 * a text entry, title entry and icon, and most with a form and a size or description. Only
 * EngineUnusableNotice picks among details, preferring a load failure reason over a list of
 * missing exports.
 */
#include "core/message/MessageNotice.h"

#include "core/text/Entries.h"

namespace tessaline {

MessageNotice NoKeyNotice(bool encryptMode) {
    // The same no-key text serves both directions; only the title follows encryptMode.
    return {entries::kNoKey, encryptMode ? entries::kEncryptTitle : entries::kDecryptTitle, NoticeIcon::None,
            NoticeForm::Exclaimed};
}

MessageNotice TooLargeNotice(int textEntry, std::int64_t maxSize) {
    return {textEntry, entries::kTooLargeTitle, NoticeIcon::Exclamation, NoticeForm::OverSize, maxSize};
}

MessageNotice StorageUnavailableNotice() {
    return {entries::kStorageUnavailable, entries::kStorageTitle, NoticeIcon::Critical};
}

MessageNotice EngineUnusableNotice(std::u16string_view file, std::u16string_view reason,
                                   const std::vector<std::u16string> &missing) {
    // A missing or broken library says so rather than blaming the memory,
    // and names the file, so that whoever repairs the installation knows
    // where to look.
    MessageNotice notice{entries::kEngineNotLoaded, entries::kEngineUnusableTitle, NoticeIcon::Critical,
                         NoticeForm::Closing};
    // A reason wins even when names are also missing; with both empty the notice has no detail
    // entry.
    if (!reason.empty()) {
        notice.detailEntry = entries::kEngineCannotLoad;
        notice.detailValues = {std::u16string(file), std::u16string(reason)};
    } else if (!missing.empty()) {
        // Names joined by comma and space, so missing {"A", "B"} gives "A, B".
        std::u16string names;
        for (const std::u16string &name : missing) {
            if (!names.empty()) names += u", ";
            names += name;
        }
        notice.detailEntry = entries::kEngineLacksExports;
        notice.detailValues = {std::u16string(file), std::move(names)};
    }
    return notice;
}

MessageNotice MessageSizeNotice(std::int64_t size) {
    return {entries::kMessageSizeLead, entries::kMessageSizeTitle, NoticeIcon::None, NoticeForm::MessageSize, size};
}

// Shares the message-size lead but adds the failure description as a second value.
MessageNotice ClipboardWriteFailedNotice(std::int64_t size, std::u16string_view description) {
    return {entries::kMessageSizeLead, entries::kClipboardWriteTitle, NoticeIcon::Exclamation,
            NoticeForm::ClipboardWrite, size, std::u16string(description)};
}

}  // namespace tessaline
