// What the message pipelines report. The reasons and notices are the core's
// (core/message/MessageNotice.h); the outcomes here still carry the toolkit's
// strings that the pipeline hands to its callers.
#pragma once

#include "MessageRecord.h"
#include "core/message/MessageNotice.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

struct EngineLoadFailure;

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

// The message when the engine's work storage is not available at start-up
// (result is what MessagePipeline::AllocateEngineStorage gave); empty when it
// is. The application ends after it. When the library itself is missing or
// broken, the message says which file and what is wrong with it.
MessageNotice EngineStorageNotice(int result, const EngineLoadFailure &failure);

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
