// What a message operation shows when it ends: a reason that callers decide
// by, and a notice naming the message box (text entry, title entry, icon, and
// whatever the text appends: an engine code, a record error number, a size).
// The notices show nothing themselves; NoticeText (core/message/NoticeText.h)
// composes their words, and nobody else looks at the entry numbers.
#pragma once

#include <cstdint>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// The most characters a message text may hold.
inline constexpr int kMaxMessageSize = 40960;
// The fewest characters of clipboard text that decryption looks at.
inline constexpr int kMinClipboardSize = 300;
// The most it searches: a mail with its attachments, or an archive of many
// mails, in characters of clipboard text or bytes of the command line's
// input. The search holds a few copies of the text, so this bounds the
// memory a decryption takes.
inline constexpr std::int64_t kMaxMailSize = std::int64_t{128} << 20;

// Why an encryption or decryption ended as it did.
enum class OutcomeReason {
    Succeeded,
    Cancelled,          // the caller declined to encrypt characters that become "?",
                        // or stopped a decryption
    EmptyText,          // nothing to encrypt
    TextTooLong,        // more than kMaxMessageSize characters
    RecordTooShort,     // the record could not hold the text
    ClipboardEmpty,
    ClipboardTooShort,  // fewer than kMinClipboardSize characters
    ClipboardTooLong,   // more than kMaxMailSize characters
    NoKey,
    NoBlock,            // no message block in the text
    WrongKeyOrDamage,   // the block did not decode or decipher with this key
    FoundNotDecrypted,  // no block as it was sent, but one of a message's shape that
                        // no candidate of the tolerant search decrypts with this key
    EngineMissing,      // the engine library or one of its exports is missing
    OutOfMemory,
    EngineFailed,       // the engine refused to encipher or to write the lines
    RecordDamaged,      // deciphered, but the record is not well formed
};

enum class NoticeIcon { None, Information, Exclamation, Critical };

// How a notice's text is made from its entry.
enum class NoticeForm {
    Plain,          // the entry
    WithCode,       // the entry, " (", number, ")"
    WithNumber,     // the entry, " ", number
    Exclaimed,      // the entry, "!"
    OverSize,       // the entry, CR LF, CR LF, entry 407, " ", size text of number, "."
    MessageSize,    // entry 83, " (", byte count of number, ") ", entry 84, two spaces, entry 85
    ClipboardWrite, // entry 83, " (", byte count of number, ") ", entry 376, CR LF, detail
    Closing,        // the entry, an empty line, the detail line, an empty line, entry 363
};

// One message box. An empty notice (textEntry 0) shows nothing.
struct MessageNotice {
    MessageNotice() = default;
    MessageNotice(int textEntry, int titleEntry, NoticeIcon icon = NoticeIcon::None,
                  NoticeForm form = NoticeForm::Plain, std::int64_t number = 0, std::u16string detail = {})
        : textEntry(textEntry), titleEntry(titleEntry), icon(icon), form(form), number(number),
          detail(std::move(detail)) {}

    int textEntry = 0;
    int titleEntry = 0;
    NoticeIcon icon = NoticeIcon::None;
    NoticeForm form = NoticeForm::Plain;
    std::int64_t number = 0;  // engine code, record error or size, as the form needs
    std::u16string detail;    // the system's description of an error, for ClipboardWrite
    // What exactly failed, for Closing: an entry whose %1, %2 receive
    // detailValues (a file, the system's reason); 0 for none.
    int detailEntry = 0;
    std::vector<std::u16string> detailValues;

    bool isEmpty() const { return textEntry == 0; }
};

// The message when no key is set; its title names the mode the button
// belongs to.
MessageNotice NoKeyNotice(bool encryptMode);

// The over-size message: textEntry, then the maximum message size.
MessageNotice TooLargeNotice(int textEntry, std::int64_t maxSize = kMaxMessageSize);

// The message when the engine's work storage is not available at start-up;
// the application ends after it.
MessageNotice StorageUnavailableNotice();

// The message when the engine library itself is missing or broken, so that
// start-up cannot go on: it names the file (as the person knows it, with the
// platform's separators) and either the system's reason it could not be
// loaded or, when reason is empty, the exports it lacks (none: neither is
// said). The application ends after it.
MessageNotice EngineUnusableNotice(std::u16string_view file, std::u16string_view reason,
                                   const std::vector<std::u16string> &missing);

// The message a successful encryption shows once its text is on the
// clipboard, with the size of the message text.
MessageNotice MessageSizeNotice(std::int64_t size);

// The message when putting the message text on the clipboard failed;
// description is the system's description of the error.
MessageNotice ClipboardWriteFailedNotice(std::int64_t size, std::u16string_view description);

}  // namespace tessaline
