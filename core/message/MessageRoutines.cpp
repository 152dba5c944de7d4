#include "core/message/MessageRoutines.h"

#include "core/keys/EngineKeyCopy.h"
#include "core/keys/KeyRules.h"
#include "core/message/BlockFinder.h"
#include "core/message/MessageRecord.h"
#include "core/message/TolerantSearch.h"
#include "core/platform/FilePath.h"
#include "core/text/Entries.h"
#include "core/text/Unicode.h"
#include "core/text/Windows1252.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace tessaline {

namespace {

// Engine destinations are sized from the source, but never below this.
constexpr std::int64_t kMinWorkSize = 6000;
// A record this short cannot hold a text.
constexpr std::size_t kMaxRefusedRecordSize = 3;
// The engine counts in 32 bits.
constexpr std::int64_t kMaxEngineLength = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxEngineCapacity = std::numeric_limits<std::uint32_t>::max();
// oi's second argument, which the engine ignores: 1 before eb and db, 0
// before dcob, as the calling sequence has always passed it. Salt 0 leaves
// the engine's random generator alone.
constexpr std::int32_t kSpareBeforeCipher = 1;
constexpr std::int32_t kSpareBeforeDecode = 0;
constexpr std::int32_t kNoSalt = 0;

// round(1.5 × n), a half going to the even neighbour.
std::int64_t OneAndAHalf(std::int64_t n) {
    const std::int64_t triple = 3 * n;
    const std::int64_t half = triple / 2;
    if (triple % 2 == 0) return half;
    return half % 2 == 0 ? half : half + 1;
}

// Bytes that are overwritten before their memory goes back: the engine key,
// and the texts and records that cross to the engine.
class WipedBuffer {
public:
    explicit WipedBuffer(std::size_t size) : m_bytes(size, 0) {}
    WipedBuffer(std::string_view bytes, std::size_t reserve) : m_bytes(bytes.size() + reserve, 0) {
        std::memcpy(m_bytes.data(), bytes.data(), bytes.size());
    }
    ~WipedBuffer() { EraseKeyCopy(m_bytes.data(), m_bytes.size()); }
    WipedBuffer(const WipedBuffer &) = delete;
    WipedBuffer &operator=(const WipedBuffer &) = delete;

    unsigned char *data() { return m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }

private:
    std::vector<unsigned char> m_bytes;
};

// The key as oi reads it: exactly 64 bytes, a shorter key (never passed by
// the routines) padded with zeros rather than read past its end; erased as
// soon as oi has it.
class KeyBlock {
public:
    explicit KeyBlock(std::string_view key) {
        std::memcpy(m_bytes.data(), key.data(), std::min(key.size(), m_bytes.size()));
    }
    ~KeyBlock() { EraseKeyCopy(m_bytes.data(), m_bytes.size()); }
    KeyBlock(const KeyBlock &) = delete;
    KeyBlock &operator=(const KeyBlock &) = delete;

    const unsigned char *data() const { return m_bytes.data(); }

private:
    std::array<unsigned char, kEngineKeyLength> m_bytes{};
};

// Loads the all-zero key when it goes, whichever way an operation ends.
class KeyForgetter {
public:
    explicit KeyForgetter(const EngineExports &engine) : m_oi(engine.oi) {}
    ~KeyForgetter() {
        static const std::array<unsigned char, kEngineKeyLength> zeroKey{};
        if (m_oi) m_oi(zeroKey.data(), kSpareBeforeDecode, kNoSalt);
    }
    KeyForgetter(const KeyForgetter &) = delete;
    KeyForgetter &operator=(const KeyForgetter &) = delete;

private:
    decltype(&::oi) m_oi;
};

std::uint32_t EngineLength(std::int64_t n) { return static_cast<std::uint32_t>(n); }

MessageNotice Notice(int entry, int title, NoticeIcon icon = NoticeIcon::Exclamation,
                     NoticeForm form = NoticeForm::Plain, std::int64_t number = 0) {
    return {entry, title, icon, form, number};
}

template <typename Outcome>
Outcome Failed(Outcome outcome, OutcomeReason reason, const MessageNotice &notice) {
    outcome.reason = reason;
    outcome.notice = notice;
    return outcome;
}

// The wrapper's own results, or else the engine refused: when decrypting,
// that always means a wrong key or a damaged block.
OutcomeReason EngineFailureReason(int r, bool encrypt) {
    if (r == kEngineOutOfMemory) return OutcomeReason::OutOfMemory;
    if (r == kEngineUnavailable) return OutcomeReason::EngineMissing;
    return encrypt ? OutcomeReason::EngineFailed : OutcomeReason::WrongKeyOrDamage;
}

// eb and cob alike.
MessageNotice EncryptEngineNotice(int r) {
    switch (r) {
    case kEngineOutOfMemory:
        return Notice(entries::kEncryptOutOfMemory, entries::kErrorTitle);
    case kEngineUnavailable:
        return Notice(entries::kEngineNotLoaded, entries::kErrorTitle);
    default:
        return Notice(entries::kEncryptFailed, entries::kErrorTitle, NoticeIcon::Exclamation, NoticeForm::WithCode,
                      r);
    }
}

MessageNotice DecodeNotice(int r) {
    switch (r) {
    case TSN_DCOB_TOO_SMALL:
        return Notice(entries::kDecodeLengthMinusOne, entries::kErrorTitle);
    case TSN_DCOB_NOTHING:
        // Under a wrong key the symbols decode in another order, and the
        // lines may then read as holding no data before the digest could
        // fail: the same wrong key or damaged message, told the same way.
        return Notice(entries::kDecipherFailed, entries::kErrorTitle);
    case kEngineOutOfMemory:
        return Notice(entries::kDecryptOutOfMemory, entries::kErrorTitle);
    default:  // a missing library
        return Notice(entries::kDecodeFailed, entries::kErrorTitle);
    }
}

MessageNotice DecipherNotice(int r) {
    switch (r) {
    case kEngineOutOfMemory:
        return Notice(entries::kDecryptOutOfMemory, entries::kErrorTitle);
    case kEngineUnavailable:
        return Notice(entries::kDecodeFailed, entries::kErrorTitle);
    case 0:
        return Notice(entries::kDecipherNothing, entries::kErrorTitle);
    default:
        return Notice(entries::kDecipherFailed, entries::kErrorTitle);
    }
}

}  // namespace

std::size_t CountUnmappable(std::u16string_view text) {
    std::size_t unmappable = 0;
    // Counted without keeping the converted text: a clipboard can be large.
    char chunk[4096];
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.size(), at + sizeof chunk);
        // A surrogate pair is one character; it is not cut in two.
        if (end < text.size() && IsHighSurrogate(text[end - 1])) --end;
        std::size_t part = 0;
        ToWindows1252Into(text.substr(at, end - at), chunk, &part);
        unmappable += part;
        at = end;
    }
    return unmappable;
}

std::u16string_view TrimSpaces(std::u16string_view text) {
    const std::size_t begin = text.find_first_not_of(u' ');
    if (begin == std::u16string_view::npos) return text.substr(0, 0);
    return text.substr(begin, text.find_last_not_of(u' ') - begin + 1);
}

namespace {

// The refusal of a trimmed text whose record holds recordLength characters.
MessageNotice TextRefusal(std::u16string_view trimmed, std::size_t recordLength) {
    if (trimmed.empty()) return Notice(entries::kEmptyText, entries::kEncryptTitle);
    if (recordLength > static_cast<std::size_t>(kMaxMessageSize)) return TooLargeNotice(entries::kTextTooLarge);
    return {};
}

}  // namespace

MessageNotice EncryptTextRefusal(std::u16string_view text, LineEnds ends) {
    const std::u16string_view trimmed = TrimSpaces(text);
    return TextRefusal(trimmed, RecordLength(trimmed, ends));
}

MessageNotice DecryptTextRefusal(std::u16string_view clipboardText, OutcomeReason *reason) {
    OutcomeReason refused = OutcomeReason::Succeeded;
    MessageNotice notice;
    if (clipboardText.empty()) {
        refused = OutcomeReason::ClipboardEmpty;
        notice = Notice(entries::kClipboardEmpty, entries::kMessageTitle);
    } else if (clipboardText.size() < static_cast<std::size_t>(kMinClipboardSize)) {
        refused = OutcomeReason::ClipboardTooShort;
        notice = Notice(entries::kClipboardTooShort, entries::kMessageTitle);
    } else if (static_cast<std::int64_t>(clipboardText.size()) > kMaxMailSize) {
        refused = OutcomeReason::ClipboardTooLong;
        notice = TooLargeNotice(entries::kClipboardTooLong, kMaxMailSize);
    }
    if (reason) *reason = refused;
    return notice;
}

MessageNotice EngineStorageNotice(int result, const EngineLoadFailure &failure) {
    if (result == TSN_STORAGE_READY) return {};
    if (result != kEngineUnavailable) return StorageUnavailableNotice();
    return EngineUnusableNotice(NativeSeparators(failure.fileName), failure.reason, failure.missing);
}

MessageRoutines::MessageRoutines(std::u16string engineFileName) : m_engine(std::move(engineFileName)) {}

MessageRoutines::MessageRoutines(const EngineExports &exports) : m_engine(exports) {}

int MessageRoutines::AllocateEngineStorage() {
    const EngineExports &engine = m_engine.exports();
    // A library without one of the exports messages need is refused here,
    // at start-up, where the file and the missing names can be told, rather
    // than at the first message.
    if (!engine.alb || !m_engine.failure().isEmpty()) return kEngineUnavailable;
    return engine.alb();
}

void MessageRoutines::ReleaseEngineStorage() {
    const EngineExports &engine = m_engine.exports();
    if (engine.dalb) engine.dalb();
}

int MessageRoutines::runStep(EngineStep step, std::string_view source, std::int64_t reserve, std::int64_t capacity,
                             std::string &output, const std::function<void()> &beforeStep) {
    output.clear();
    if (!step) return kEngineUnavailable;
    const auto sourceSize = static_cast<std::int64_t>(source.size());
    if (sourceSize > kMaxEngineLength || capacity > m_bufferLimit || capacity > kMaxEngineCapacity)
        return kEngineOutOfMemory;
    try {
        WipedBuffer destination(static_cast<std::size_t>(capacity));
        // eb, db, cob and dcob all use their source as working storage.
        WipedBuffer work(source, static_cast<std::size_t>(reserve));
        if (beforeStep) beforeStep();
        const int r = step(work.data(), EngineLength(sourceSize), destination.data(), EngineLength(capacity));
        if (r > 0) {
            const std::size_t written = std::min(static_cast<std::size_t>(r), destination.size());
            output.assign(reinterpret_cast<const char *>(destination.data()), written);
        }
        return r;
    } catch (const std::bad_alloc &) {
        output.clear();
        return kEngineOutOfMemory;
    } catch (const std::length_error &) {
        output.clear();
        return kEngineOutOfMemory;
    }
}

int MessageRoutines::cipherStep(EngineStep step, std::string_view text, std::string_view key, std::int64_t capacity,
                                std::string &output) {
    const auto oi = m_engine.exports().oi;
    return runStep(step, text, 0, capacity, output, [&] {
        const KeyBlock keyBlock(key);
        // The salt is the text's length, so that the same text and key always
        // give the same message.
        oi(keyBlock.data(), kSpareBeforeCipher, static_cast<std::int32_t>(text.size()));
    });
}

int MessageRoutines::RunEngine(std::string_view text, std::string &output, std::string_view key, bool encrypt) {
    const EngineExports &engine = m_engine.exports();
    const EngineStep step = encrypt ? engine.eb : engine.db;
    std::string result;
    int r = kEngineUnavailable;
    if (engine.oi && step) {
        const auto textSize = static_cast<std::int64_t>(text.size());
        const std::int64_t workSize = std::max(textSize, kMinWorkSize);
        const std::int64_t capacity = encrypt ? OneAndAHalf(workSize) : 2 * workSize;
        r = cipherStep(step, text, key, capacity, result);
        // A record that compressed to less than half its size does not fit
        // twice the ciphertext. Only then, so that junk never claims the large
        // buffer, decipher once more into a destination that any ciphertext of
        // this length fits: a block carries at most TSN_MAX_BLOCK_BODY
        // plaintext bytes and takes at least TSN_MIN_BLOCK_CIPHERTEXT bytes.
        if (!encrypt && r == TSN_DB_TOO_SMALL) {
            const std::int64_t blocks = (textSize + TSN_MIN_BLOCK_CIPHERTEXT - 1) / TSN_MIN_BLOCK_CIPHERTEXT;
            const std::int64_t bound = std::min(blocks * TSN_MAX_BLOCK_BODY, kMaxEngineCapacity);
            if (bound > capacity) r = cipherStep(step, text, key, bound, result);
        }
    }
    // Moved in last: output may be the very string that text views.
    output = std::move(result);
    return r;
}

EncryptOutcome MessageRoutines::EncryptMessage(std::u16string_view text, std::u16string_view strQuickKey,
                                               const ConfirmUnmappable &confirm,
                                               std::span<const AttachedFile> files) {
    EncryptOutcome outcome;
    const std::u16string_view trimmed = TrimSpaces(text);
    // The button tells an empty text before a missing key, and the missing
    // key before an over-long text.
    const RecordSize size = MeasureRecord(trimmed, m_lineEnds);
    const MessageNotice refusal = TextRefusal(trimmed, size.length);
    if (trimmed.empty()) return Failed(outcome, OutcomeReason::EmptyText, refusal);
    outcome.text = trimmed;
    const EngineKeyCopy key(strQuickKey);
    if (!key.isSet()) return Failed(outcome, OutcomeReason::NoKey, NoKeyNotice(true));
    if (!refusal.isEmpty()) return Failed(outcome, OutcomeReason::TextTooLong, refusal);

    std::size_t unmappable = 0;
    // A text whose every line break is CR LF already, as a file's is once
    // read as Load reads it, goes over without a converted copy.
    const bool recordEnds = size.units == trimmed.size();
    const std::string textBytes =
        ToWindows1252(recordEnds ? trimmed : std::u16string_view(RecordLineEnds(trimmed, m_lineEnds)), &unmappable);
    outcome.unmappableCount = static_cast<int>(unmappable);
    const std::string strMessageRecord = BuildMessageRecord(textBytes, files);
    if (strMessageRecord.size() <= kMaxRefusedRecordSize)
        return Failed(outcome, OutcomeReason::RecordTooShort, Notice(entries::kRecordTooShort, entries::kMessageTitle));
    if (unmappable > 0 && confirm && !confirm(unmappable, UnmappableCharacters(trimmed))) {
        outcome.cancelled = true;
        return Failed(outcome, OutcomeReason::Cancelled, {});
    }
    const KeyForgetter forget(m_engine.exports());
    return encryptRecord(std::move(outcome), strMessageRecord, key.bytes());
}

EncryptOutcome MessageRoutines::encryptRecord(EncryptOutcome outcome, const std::string &record,
                                              std::string_view key) {
    std::string ciphertext;
    int r = RunEngine(record, ciphertext, key, true);
    if (r > 0) {
        // cob continues the key and the random sequence that eb left, so no
        // oi comes between them.
        const std::string enciphered = std::exchange(ciphertext, {});
        r = runStep(m_engine.exports().cob, enciphered, TSN_CODEC_SOURCE_RESERVE,
                    OneAndAHalf(std::max(static_cast<std::int64_t>(enciphered.size()), kMinWorkSize)), ciphertext);
    }
    if (r <= 0) {
        outcome.result = r;
        return Failed(outcome, EngineFailureReason(r, true), EncryptEngineNotice(r));
    }
    outcome.succeeded = true;
    outcome.reason = OutcomeReason::Succeeded;
    outcome.result = static_cast<int>(ciphertext.size());
    outcome.messageText = std::move(ciphertext);
    outcome.notice = Notice(entries::kEncrypted, entries::kEncryptTitle, NoticeIcon::None);
    return outcome;
}

DecryptOutcome MessageRoutines::DecryptMessage(std::u16string_view clipboardText, std::u16string_view strQuickKey,
                                               const CancelFlag *cancel) {
    DecryptOutcome outcome;
    OutcomeReason refused = OutcomeReason::Succeeded;
    if (const MessageNotice refusal = DecryptTextRefusal(clipboardText, &refused); !refusal.isEmpty())
        return Failed(outcome, refused, refusal);
    const EngineKeyCopy key(strQuickKey);
    if (!key.isSet()) return Failed(outcome, OutcomeReason::NoKey, NoKeyNotice(false));
    const EngineExports &engine = m_engine.exports();
    if (!engine.oi || !engine.dcob) {
        outcome.engineCode = kEngineUnavailable;
        return Failed(outcome, OutcomeReason::EngineMissing, DecodeNotice(kEngineUnavailable));
    }

    const KeyForgetter forget(engine);
    // The Decrypt button appends CR LF to the clipboard text, and the search
    // trims it off again; not appending it spares a copy of a text that can
    // run to many megabytes. The block holds only ASCII, and goes to the
    // engine one byte per character as the search returns it.
    const std::string block = FindMessageBlockLatin1(clipboardText);
    outcome = block.empty()
                  ? Failed(outcome, OutcomeReason::NoBlock, Notice(entries::kNoMessageBlock, entries::kMessageTitle))
                  : decryptBlock(std::move(outcome), block, key.bytes());

    // Only a text that yielded no message for this key is searched again: a
    // record that deciphered stands as it is, and a missing engine or memory
    // would fail every candidate alike.
    if (m_tolerantSearch && !Cancelled(cancel) &&
        (outcome.reason == OutcomeReason::NoBlock || outcome.reason == OutcomeReason::WrongKeyOrDamage)) {
        bool messageShaped = false;
        DecryptOutcome recovered = decryptTolerantly(clipboardText, block, key.bytes(), messageShaped, cancel);
        if (recovered.succeeded) {
            outcome = std::move(recovered);
        } else if (outcome.reason == OutcomeReason::NoBlock && messageShaped) {
            // The message is there, only not as it was sent: saying that
            // there is none would send the person looking for it.
            outcome = Failed(DecryptOutcome(), OutcomeReason::FoundNotDecrypted,
                             Notice(entries::kFoundNotDecrypted, entries::kErrorTitle));
        }
    }
    // A search stopped half-way would say too little, and a decryption that
    // ended as the cancel came is no longer wanted.
    if (Cancelled(cancel)) {
        DecryptOutcome stopped;
        stopped.reason = OutcomeReason::Cancelled;
        stopped.cancelled = true;
        return stopped;
    }
    // Diagnosed only now: the tolerant search usually makes it moot. A mail
    // program that quotes or indents the message hides it from the search;
    // it would be found once the line starts are cleaned.
    if (outcome.reason == OutcomeReason::NoBlock)
        outcome.looksQuotedOrIndented = ContainsQuotedMessageBlock(clipboardText);
    return outcome;
}

DecryptOutcome MessageRoutines::decryptTolerantly(std::u16string_view clipboardText, std::string_view triedBlock,
                                                  std::string_view key, bool &messageShaped,
                                                  const CancelFlag *cancel) {
    DecryptOutcome recovered;
    messageShaped = TolerantSearch(clipboardText)
        .Propose(
            [&](const std::string &candidate) {
                recovered = decryptBlock(DecryptOutcome(), candidate, key);
                return recovered.succeeded;
            },
            triedBlock, cancel)
        .messageShaped;
    if (!recovered.succeeded) return {};
    recovered.recoveredTolerantly = true;
    recovered.recoveryNotice = Notice(entries::kRecoveredTolerantly, entries::kDecryptTitle, NoticeIcon::Information);
    return recovered;
}

DecryptOutcome MessageRoutines::decryptBlock(DecryptOutcome outcome, std::string_view block, std::string_view key) {
    std::string ciphertext;
    // dcob needs only this key's symbol order; it stays within the
    // destination's size, given as its fourth argument.
    int r = runStep(m_engine.exports().dcob, block, 0, OneAndAHalf(static_cast<std::int64_t>(block.size())), ciphertext,
                    [&] {
                        const KeyBlock keyBlock(key);
                        m_engine.exports().oi(keyBlock.data(), kSpareBeforeDecode, kNoSalt);
                    });
    if (r <= 0) {
        outcome.engineCode = r;
        return Failed(outcome, EngineFailureReason(r, false), DecodeNotice(r));
    }

    std::string strReceivedRecord;
    r = RunEngine(ciphertext, strReceivedRecord, key, false);
    if (r <= 0) {
        outcome.engineCode = r;
        return Failed(outcome, EngineFailureReason(r, false), DecipherNotice(r));
    }

    ReceivedRecord record = ReadMessageRecord(strReceivedRecord);
    outcome.recordError = record.error;
    outcome.textRead = record.textRead;
    if (record.textRead) outcome.text = FromWindows1252(record.text);
    outcome.files = std::move(record.files);
    if (record.error != 0) {
        return Failed(outcome, OutcomeReason::RecordDamaged,
                      Notice(entries::kRecordError, entries::kErrorTitle, NoticeIcon::Exclamation,
                             NoticeForm::WithNumber, record.error));
    }
    outcome.succeeded = true;
    outcome.reason = OutcomeReason::Succeeded;
    outcome.notice = Notice(entries::kDecrypted, entries::kDecryptTitle, NoticeIcon::None);
    return outcome;
}

}  // namespace tessaline
