// Encryption and decryption of one message, between a text box (or the
// clipboard) and the engine library. Nothing here shows anything: every
// refusal and failure comes back in the outcome, for a window or the command
// line to show.
//
// One encryption calls the engine as oi, eb, cob; one decryption as oi, dcob,
// oi, db. Each ends by loading an all-zero key, so that whatever the outcome
// no key stays in the engine after it. The engine keeps one module-level
// state, so the program owns one set of routines and runs one operation at a
// time, on one thread.
#pragma once

#include "core/message/AttachedFile.h"
#include "core/message/CancelFlag.h"
#include "core/message/EngineLibrary.h"
#include "core/message/Outcome.h"
#include "core/text/LineEnds.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// How many characters of text would go into a message as "?", so that a
// caller can warn before it encrypts.
std::size_t CountUnmappable(std::u16string_view text);

// The text with the space characters removed from both ends (only the space:
// TABs and line breaks stay), as the Encrypt button leaves it in the text box.
// A view into text.
std::u16string_view TrimSpaces(std::u16string_view text);

// The refusals of the Encrypt and Decrypt buttons that need no key (an empty
// or over-long text; an empty, too short or too long clipboard text), so that
// a caller can tell them before it asks for a key. Empty when the text
// passes. EncryptMessage and DecryptMessage make the same checks. The length
// that counts is the record's (RecordLength), with ends as the routines'.
// reason, when given, receives the refusal's reason.
MessageNotice EncryptTextRefusal(std::u16string_view text, LineEnds ends = LineEnds::CrLf);
MessageNotice DecryptTextRefusal(std::u16string_view clipboardText, OutcomeReason *reason = nullptr);

// What the person is told when AllocateEngineStorage gave result: nothing
// when the storage is ready; that the engine library cannot be used, naming
// its file (with the system's separators) and the loader's reason or the
// exports it lacks; or that its storage is not available. The windows and
// the command line end after either.
MessageNotice EngineStorageNotice(int result, const EngineLoadFailure &failure);

class MessageRoutines {
public:
    // Asked before a text whose characters Windows-1252 cannot hold is
    // encrypted: each such character would reach the recipient as "?". count
    // is how many there are, characters each of them once, in the order they
    // first appear. Returning false cancels the encryption.
    using ConfirmUnmappable = std::function<bool(std::size_t count, std::u16string_view characters)>;

    // engineFileName: see EngineLibrary; empty for the installed library.
    explicit MessageRoutines(std::u16string engineFileName = {});
    explicit MessageRoutines(const EngineExports &exports);

    // The engine's work storage, obtained once at start-up: alb's result
    // (TSN_STORAGE_READY or TSN_STORAGE_UNAVAILABLE), or kEngineUnavailable
    // when the library cannot be loaded or lacks an export that messages
    // need; engineLibrary().failure() then tells which file and why.
    int AllocateEngineStorage();
    // Releases it when the program quits; this also erases every trace of
    // the last key from the engine.
    void ReleaseEngineStorage();

    // Calls the engine for one text: oi(key, 1, length), then eb (encrypt)
    // or db into a destination of the size the format needs. Returns the
    // engine's result (bytes written, or its negative code), or
    // kEngineOutOfMemory / kEngineUnavailable. output receives the bytes
    // written, or nothing when the result is not positive; it may be the
    // very string that holds text. key is the 64-byte engine key. A step of
    // the sequences above: it leaves the rest of the sequence (and the key's
    // erasure) to its caller.
    int RunEngine(std::string_view text, std::string &output, std::string_view key, bool encrypt);

    // The Encrypt button: text is the text box's content, strQuickKey the
    // current key (empty for none). On success the outcome holds the message
    // text for the clipboard. confirm, when given, is asked before a text with
    // characters Windows-1252 cannot hold is encrypted. files go into the
    // record behind the text (OutgoingFiles has checked them); without any,
    // the record is the text alone.
    EncryptOutcome EncryptMessage(std::u16string_view text, std::u16string_view strQuickKey,
                                  const ConfirmUnmappable &confirm = {},
                                  std::span<const AttachedFile> files = {});

    // The Decrypt button: finds the message in clipboardText and deciphers it
    // with strQuickKey. When the block search finds nothing, or its block does
    // not decode or decipher, the tolerant search's candidates are tried in
    // turn; when none of them decrypts either, the outcome is the block
    // search's, except that a text where the block search found nothing but
    // the tolerant search found a block of a message's shape fails as
    // FoundNotDecrypted. cancel, when given, may be set from another thread:
    // the decryption then stops after the engine call under way, and the
    // outcome says only that it was cancelled.
    DecryptOutcome DecryptMessage(std::u16string_view clipboardText, std::u16string_view strQuickKey,
                                  const CancelFlag *cancel = nullptr);

    // Whether DecryptMessage falls back on the tolerant search (it does
    // unless turned off).
    void setTolerantSearch(bool on) { m_tolerantSearch = on; }

    // How EncryptMessage puts the text's line breaks into the record: as CR
    // LF (unless set otherwise) or byte for byte.
    void setLineEnds(LineEnds ends) { m_lineEnds = ends; }
    LineEnds lineEnds() const { return m_lineEnds; }

    // The largest buffer the routines obtain for the engine; a larger one
    // fails as running out of memory would. Unlimited unless set.
    void setBufferLimit(std::int64_t bytes) { m_bufferLimit = bytes; }

    EngineLibrary &engineLibrary() { return m_engine; }

private:
    // eb, db, cob and dcob share one signature.
    using EngineStep = decltype(&::eb);

    // The one place that calls eb, db, cob or dcob: step runs on a copy of
    // source with reserve bytes of room behind it, into a zero-filled
    // destination of capacity bytes; beforeStep, when given, runs once both
    // buffers are there. Returns step's result, kEngineUnavailable when step
    // is missing, or kEngineOutOfMemory when the buffers cannot be had.
    // output receives the bytes written when the result is positive and is
    // empty otherwise. Both buffers are overwritten before they are released.
    int runStep(EngineStep step, std::string_view source, std::int64_t reserve, std::int64_t capacity,
                std::string &output, const std::function<void()> &beforeStep = {});

    // oi(key, 1, text length) just before step, as eb and db need.
    int cipherStep(EngineStep step, std::string_view text, std::string_view key, std::int64_t capacity,
                   std::string &output);

    EncryptOutcome encryptRecord(EncryptOutcome outcome, const std::string &record, std::string_view key);
    DecryptOutcome decryptBlock(DecryptOutcome outcome, std::string_view block, std::string_view key);
    // The first candidate of the tolerant search that decrypts without
    // error; an outcome that did not succeed when there is none.
    // messageShaped receives whether a candidate had a message's shape.
    DecryptOutcome decryptTolerantly(std::u16string_view clipboardText, std::string_view triedBlock,
                                     std::string_view key, bool &messageShaped, const CancelFlag *cancel);

    EngineLibrary m_engine;
    std::int64_t m_bufferLimit = std::numeric_limits<std::int64_t>::max();
    bool m_tolerantSearch = true;
    LineEnds m_lineEnds = LineEnds::CrLf;
};

}  // namespace tessaline
