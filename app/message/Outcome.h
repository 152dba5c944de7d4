// What the message pipelines report. They show nothing themselves: each
// outcome carries a reason, which callers decide by, and names the message box
// a window (or the command line) shows, by text-table entry, title entry and
// icon, with whatever the text appends (an engine code, a record error
// number, a size). NoticeText composes the final texts; nobody else looks at
// the entry numbers.
#pragma once

#include "MessageRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace tessaline {

struct EngineLoadFailure;

// The most characters a message text may hold.
inline constexpr int kMaxMessageSize = 40960;
// The fewest characters of clipboard text that decryption looks at.
inline constexpr int kMinClipboardSize = 300;

// Text-table entries of the pipelines' message boxes.
namespace entries {

// Titles.
inline constexpr int kErrorTitle = 13;
inline constexpr int kMessageTitle = 51;         // refusals before anything runs
inline constexpr int kDecryptTitle = 52;
inline constexpr int kTooLargeTitle = 58;
inline constexpr int kMessageSizeTitle = 86;
inline constexpr int kClipboardWriteTitle = 87;
inline constexpr int kEncryptTitle = 147;
inline constexpr int kStorageTitle = 174;
inline constexpr int kEngineUnusableTitle = 360;

// Encryption.
inline constexpr int kEmptyText = 120;
inline constexpr int kTextTooLarge = 342;
inline constexpr int kRecordTooShort = 340;
inline constexpr int kEngineOutOfMemory = 356;
inline constexpr int kEngineUnavailable = 357;
inline constexpr int kEngineFailed = 358;
inline constexpr int kEncrypted = 146;
inline constexpr int kMessageSizeLead = 83;      // "... (n bytes) ..."
inline constexpr int kMessageSizeOnClipboard = 84;
inline constexpr int kMessageSizeHint = 85;
inline constexpr int kClipboardWriteFailed = 376;
inline constexpr int kSizeLimit = 407;           // followed by the maximum size
inline constexpr int kUnmappableCharacter = 4301; // %1 the character (empty when invisible), %2 its code
inline constexpr int kUnmappableMore = 4302;      // %1 how many more

// Decryption.
inline constexpr int kClipboardEmpty = 213;
inline constexpr int kClipboardTooShort = 88;
inline constexpr int kNoMessageBlock = 152;
inline constexpr int kDecodeLengthMinusOne = 76;
inline constexpr int kDecodeFailed = 155;        // also a missing engine library
inline constexpr int kDecryptOutOfMemory = 156;
inline constexpr int kDecipherNothing = 157;
inline constexpr int kDecipherFailed = 158;
inline constexpr int kRecordError = 160;
inline constexpr int kDecrypted = 53;
inline constexpr int kRecoveredTolerantly = 560;  // shown beside kDecrypted

// Both directions and start-up.
inline constexpr int kNoKey = 382;
inline constexpr int kStorageUnavailable = 173;
inline constexpr int kEngineCannotLoad = 361;     // %1 the file, %2 the system's reason
inline constexpr int kEngineLacksExports = 362;   // %1 the file, %2 the missing names
inline constexpr int kApplicationWillClose = 363;

}  // namespace entries

// Why an encryption or decryption ended as it did.
enum class OutcomeReason {
    Succeeded,
    Cancelled,          // the caller declined to encrypt characters that become "?"
    EmptyText,          // nothing to encrypt
    TextTooLong,        // more than kMaxMessageSize characters
    RecordTooShort,     // the record could not hold the text
    ClipboardEmpty,
    ClipboardTooShort,  // fewer than kMinClipboardSize characters
    NoKey,
    NoBlock,            // no message block in the text
    WrongKeyOrDamage,   // the block did not decode or decipher with this key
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
                  NoticeForm form = NoticeForm::Plain, qint64 number = 0, QString detail = {})
        : textEntry(textEntry), titleEntry(titleEntry), icon(icon), form(form), number(number),
          detail(std::move(detail)) {}

    int textEntry = 0;
    int titleEntry = 0;
    NoticeIcon icon = NoticeIcon::None;
    NoticeForm form = NoticeForm::Plain;
    qint64 number = 0;  // engine code, record error or size, as the form needs
    QString detail;     // the system's description of an error, for ClipboardWrite
    // What exactly failed, for Closing: an entry whose %1, %2 receive
    // detailValues (a file, the system's reason); 0 for none.
    int detailEntry = 0;
    QStringList detailValues;

    bool isEmpty() const { return textEntry == 0; }
};

// The message when no key is set; its title names the mode the button
// belongs to.
MessageNotice NoKeyNotice(bool encryptMode);

// The over-size message: textEntry, then the maximum message size.
MessageNotice TooLargeNotice(int textEntry, qint64 maxSize = kMaxMessageSize);

// The message when the engine's work storage is not available at start-up
// (result is what MessagePipeline::AllocateEngineStorage gave); empty when it
// is. The application ends after it. When the library itself is missing or
// broken, the message says which file and what is wrong with it.
MessageNotice EngineStorageNotice(int result, const EngineLoadFailure &failure);

// The message a successful encryption shows once its text is on the
// clipboard, with the size of the message text.
MessageNotice MessageSizeNotice(qint64 size);

// The message when putting the message text on the clipboard failed;
// description is the system's description of the error.
MessageNotice ClipboardWriteFailedNotice(qint64 size, const QString &description);

struct EncryptOutcome {
    // The message text is ready to go to the clipboard.
    bool succeeded = false;
    OutcomeReason reason = OutcomeReason::Succeeded;
    // The caller declined to encrypt characters that would become "?".
    bool cancelled = false;
    // Greater than 0: the size of the message text. 0 or negative: nothing
    // was encrypted; an engine code when the engine failed.
    int result = 0;
    // The text as the text box keeps it: spaces removed at both ends.
    QString text;
    // Exactly the characters the engine wrote: lines of symbols, each ended
    // by CR LF.
    QByteArray messageText;
    // Characters of the text that Windows-1252 cannot hold; each went into the
    // message as "?".
    int unmappableCount = 0;
    // On success the confirmation to show first (then MessageSizeNotice once
    // the text is on the clipboard); otherwise the failure, or nothing when
    // cancelled.
    MessageNotice notice;
};

struct DecryptOutcome {
    // The text and every attachment record were read without error.
    bool succeeded = false;
    OutcomeReason reason = OutcomeReason::Succeeded;
    // With NoBlock: the text holds a message whose lines a mail program has
    // quoted or indented; it would be found once the line starts are cleaned.
    bool looksQuotedOrIndented = false;
    // When dcob or the engine wrapper failed, its result (which may itself be
    // 0: nothing decoded or deciphered); the notice tells which step failed.
    int engineCode = 0;
    // The record check's error number (-1, 1, 2, 11, 12, 21, 22), 0 for none.
    int recordError = 0;
    // The text was read from the record and belongs in the text box, also
    // when a later attachment record failed.
    bool textRead = false;
    QString text;
    // Attachment row k receives files[k]; rows beyond files.size() were not
    // in the record and stay as they were.
    QList<AttachedFile> files;
    // The success confirmation or the failure.
    MessageNotice notice;
    // The block search's own block would not decrypt, and the message was
    // found by the tolerant search (TolerantSearch.h) instead; the text is
    // still exactly the text that was sent. recoveryNotice, empty otherwise,
    // tells the user so beside the success confirmation.
    bool recoveredTolerantly = false;
    MessageNotice recoveryNotice;
};

}  // namespace tessaline
