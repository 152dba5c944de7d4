// What the message pipelines report: the reason and notice of MessageNotice.h,
// and what an encryption or a decryption produced.
#pragma once

#include "core/message/AttachedFile.h"
#include "core/message/MessageNotice.h"

#include <string>
#include <vector>

namespace tessaline {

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
    std::u16string text;
    // Exactly the characters the engine wrote: lines of symbols, each ended
    // by CR LF.
    std::string messageText;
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
    // The caller's cancel flag stopped the decryption: nothing else in the
    // outcome holds, and there is no notice to show.
    bool cancelled = false;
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
    std::u16string text;
    // Attachment row k receives files[k]; rows beyond files.size() were not
    // in the record and stay as they were.
    std::vector<AttachedFile> files;
    // The success confirmation or the failure.
    MessageNotice notice;
    // The block search's own block would not decrypt, and the message was
    // found by the tolerant search instead; the text is still exactly the
    // text that was sent. recoveryNotice, empty otherwise, tells the user so
    // beside the success confirmation.
    bool recoveredTolerantly = false;
    MessageNotice recoveryNotice;
};

}  // namespace tessaline
