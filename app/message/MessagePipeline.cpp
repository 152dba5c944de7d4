#include "MessagePipeline.h"

#include "BlockFinder.h"
#include "KeyRules.h"
#include "MessageRecord.h"
#include "CoreStrings.h"
#include "core/message/TolerantSearch.h"
#include "Windows1252.h"

#include <QChar>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tessaline {

namespace {

// Engine destinations are sized from the source, but never below this.
constexpr qint64 kMinWorkSize = 6000;
// A record this short cannot hold a text.
constexpr qsizetype kMaxRefusedRecordSize = 3;
// The engine counts in 32 bits.
constexpr qint64 kMaxEngineLength = std::numeric_limits<std::int32_t>::max();
constexpr qint64 kMaxEngineCapacity = std::numeric_limits<std::uint32_t>::max();
// oi's second argument, which the engine ignores: 1 before eb and db, 0
// before dcob, as the calling sequence has always passed it. Salt 0 leaves
// the engine's random generator alone.
constexpr std::int32_t kSpareBeforeCipher = 1;
constexpr std::int32_t kSpareBeforeDecode = 0;
constexpr std::int32_t kNoSalt = 0;

// round(1.5 × n), a half going to the even neighbour.
qint64 OneAndAHalf(qint64 n) {
    const qint64 triple = 3 * n;
    const qint64 half = triple / 2;
    if (triple % 2 == 0)
        return half;
    return half % 2 == 0 ? half : half + 1;
}

// Bytes that are overwritten before their memory goes back: the engine key,
// and the texts and records that cross to the engine.
class WipedBuffer {
public:
    explicit WipedBuffer(std::size_t size) : m_bytes(size, 0) {}
    WipedBuffer(QByteArrayView bytes, std::size_t reserve) : m_bytes(bytes.size() + reserve, 0) {
        std::memcpy(m_bytes.data(), bytes.data(), static_cast<std::size_t>(bytes.size()));
    }
    ~WipedBuffer() { EraseKeyCopy(m_bytes.data(), m_bytes.size()); }
    WipedBuffer(const WipedBuffer &) = delete;
    WipedBuffer &operator=(const WipedBuffer &) = delete;

    unsigned char *data() { return m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }

private:
    std::vector<unsigned char> m_bytes;
};

// The pipeline's copy of the engine key, overwritten when it goes.
class EngineKeyCopy {
public:
    explicit EngineKeyCopy(const QString &strQuickKey) : m_key(EngineKey(strQuickKey)) {}
    ~EngineKeyCopy() { EraseKeyCopy(m_key); }
    EngineKeyCopy(const EngineKeyCopy &) = delete;
    EngineKeyCopy &operator=(const EngineKeyCopy &) = delete;

    bool isSet() const { return m_key.size() == kEngineKeyLength; }
    const QByteArray &bytes() const { return m_key; }

private:
    QByteArray m_key;
};

std::uint32_t EngineLength(qint64 n) { return static_cast<std::uint32_t>(n); }

MessageNotice Notice(int entry, int title, NoticeIcon icon = NoticeIcon::Exclamation,
                     NoticeForm form = NoticeForm::Plain, qint64 number = 0) {
    return {entry, title, icon, form, number, {}};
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
    if (r == kEngineOutOfMemory)
        return OutcomeReason::OutOfMemory;
    if (r == kEngineUnavailable)
        return OutcomeReason::EngineMissing;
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
        return Notice(entries::kEncryptFailed, entries::kErrorTitle, NoticeIcon::Exclamation,
                      NoticeForm::WithCode, r);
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

// A mail program that quotes or indents the message hides it from the search;
// it would be found once the line starts are cleaned.
bool LooksQuotedOrIndented(const QString &text) { return ContainsQuotedMessageBlock(text); }

}  // namespace

int CountUnmappable(const QString &text) {
    int unmappable = 0;
    ToWindows1252(text, &unmappable);
    return unmappable;
}

QString TrimSpaces(const QString &text) {
    const QChar space(u' ');
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == space)
        ++begin;
    while (end > begin && text.at(end - 1) == space)
        --end;
    return text.mid(begin, end - begin);
}

MessageNotice EncryptTextRefusal(const QString &text, LineEnds ends) {
    const QString trimmed = TrimSpaces(text);
    if (trimmed.isEmpty())
        return Notice(entries::kEmptyText, entries::kEncryptTitle);
    if (RecordLength(trimmed, ends) > kMaxMessageSize)
        return TooLargeNotice(entries::kTextTooLarge);
    return {};
}

MessageNotice DecryptTextRefusal(const QString &clipboardText) {
    if (clipboardText.isEmpty())
        return Notice(entries::kClipboardEmpty, entries::kMessageTitle);
    if (clipboardText.size() < kMinClipboardSize)
        return Notice(entries::kClipboardTooShort, entries::kMessageTitle);
    return {};
}

MessagePipeline::MessagePipeline(QString engineFileName) : m_engine(std::move(engineFileName)) {}

MessagePipeline::MessagePipeline(const EngineExports &exports) : m_engine(exports) {}

int MessagePipeline::AllocateEngineStorage() {
    const EngineExports &engine = m_engine.exports();
    // A library without one of the exports messages need is refused here,
    // at start-up, where the file and the missing names can be told, rather
    // than at the first message.
    if (!engine.alb || !m_engine.failure().isEmpty())
        return kEngineUnavailable;
    return engine.alb();
}

void MessagePipeline::ReleaseEngineStorage() {
    const EngineExports &engine = m_engine.exports();
    if (engine.dalb)
        engine.dalb();
}

int MessagePipeline::runStep(EngineStep step, QByteArrayView source, qint64 reserve, qint64 capacity,
                             QByteArray &output, const std::function<void()> &beforeStep) {
    output.clear();
    if (!step)
        return kEngineUnavailable;
    if (source.size() > kMaxEngineLength || capacity > m_bufferLimit || capacity > kMaxEngineCapacity)
        return kEngineOutOfMemory;
    try {
        WipedBuffer destination(static_cast<std::size_t>(capacity));
        // eb, db, cob and dcob all use their source as working storage.
        WipedBuffer work(source, static_cast<std::size_t>(reserve));
        if (beforeStep)
            beforeStep();
        const int r = step(work.data(), EngineLength(source.size()), destination.data(), EngineLength(capacity));
        if (r > 0) {
            const qsizetype written = std::min<qsizetype>(r, static_cast<qsizetype>(destination.size()));
            output = QByteArray(reinterpret_cast<const char *>(destination.data()), written);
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

int MessagePipeline::cipherStep(EngineStep step, const QByteArray &text, const QByteArray &key, qint64 capacity,
                                QByteArray &output) {
    const auto oi = m_engine.exports().oi;
    return runStep(step, text, 0, capacity, output, [&] {
        // The engine reads exactly 64 key bytes; a shorter key (never passed
        // by the pipelines) is padded with zeros rather than read past its end.
        std::array<unsigned char, kEngineKeyLength> keyBlock{};
        std::memcpy(keyBlock.data(), key.constData(),
                    static_cast<std::size_t>(std::min<qsizetype>(key.size(), kEngineKeyLength)));
        // The salt is the text's length, so that the same text and key always
        // give the same message.
        oi(keyBlock.data(), kSpareBeforeCipher, static_cast<std::int32_t>(text.size()));
        EraseKeyCopy(keyBlock.data(), keyBlock.size());
    });
}

int MessagePipeline::RunEngine(const QByteArray &text, QByteArray &output, const QByteArray &key, bool encrypt) {
    const EngineExports &engine = m_engine.exports();
    const EngineStep step = encrypt ? engine.eb : engine.db;
    QByteArray result;
    int r = kEngineUnavailable;
    if (engine.oi && step) {
        const qint64 workSize = std::max<qint64>(text.size(), kMinWorkSize);
        const qint64 capacity = encrypt ? OneAndAHalf(workSize) : 2 * workSize;
        r = cipherStep(step, text, key, capacity, result);
        // A record that compressed to less than half its size does not fit
        // twice the ciphertext. Only then, so that junk never claims the large
        // buffer, decipher once more into a destination that any ciphertext of
        // this length fits: a block carries at most TSN_MAX_BLOCK_BODY
        // plaintext bytes and takes at least TSN_MIN_BLOCK_CIPHERTEXT bytes.
        if (!encrypt && r == TSN_DB_TOO_SMALL) {
            const qint64 blocks = (text.size() + TSN_MIN_BLOCK_CIPHERTEXT - 1) / TSN_MIN_BLOCK_CIPHERTEXT;
            const qint64 bound = std::min(blocks * TSN_MAX_BLOCK_BODY, kMaxEngineCapacity);
            if (bound > capacity)
                r = cipherStep(step, text, key, bound, result);
        }
    }
    // Assigned last: output may be the very string that holds text.
    output = result;
    return r;
}

void MessagePipeline::forgetKey() {
    static const std::array<unsigned char, kEngineKeyLength> zeroKey{};
    if (const auto oi = m_engine.exports().oi)
        oi(zeroKey.data(), kSpareBeforeDecode, kNoSalt);
}

EncryptOutcome MessagePipeline::EncryptMessage(const QString &text, const QString &strQuickKey,
                                               const ConfirmUnmappable &confirm,
                                               std::span<const AttachedFile> files) {
    EncryptOutcome outcome;
    outcome.text = TrimSpaces(text);
    // The button tells an empty text before a missing key, and the missing
    // key before an over-long text.
    const MessageNotice refusal = EncryptTextRefusal(outcome.text, m_lineEnds);
    if (outcome.text.isEmpty())
        return Failed(outcome, OutcomeReason::EmptyText, refusal);
    const EngineKeyCopy key(strQuickKey);
    if (!key.isSet())
        return Failed(outcome, OutcomeReason::NoKey, NoKeyNotice(true));
    if (!refusal.isEmpty())
        return Failed(outcome, OutcomeReason::TextTooLong, refusal);

    const QByteArray textBytes = ToWindows1252(RecordLineEnds(outcome.text, m_lineEnds), &outcome.unmappableCount);
    const QByteArray strMessageRecord = BuildMessageRecord(textBytes, files);
    if (strMessageRecord.size() <= kMaxRefusedRecordSize)
        return Failed(outcome, OutcomeReason::RecordTooShort,
                      Notice(entries::kRecordTooShort, entries::kMessageTitle));
    if (outcome.unmappableCount > 0 && confirm &&
        !confirm(outcome.unmappableCount, UnmappableCharacters(outcome.text))) {
        outcome.cancelled = true;
        return Failed(outcome, OutcomeReason::Cancelled, {});
    }
    const auto forget = qScopeGuard([this] { forgetKey(); });
    return encryptRecord(std::move(outcome), strMessageRecord, key.bytes());
}

EncryptOutcome MessagePipeline::encryptRecord(EncryptOutcome outcome, const QByteArray &record,
                                              const QByteArray &key) {
    QByteArray ciphertext;
    int r = RunEngine(record, ciphertext, key, true);
    if (r > 0) {
        // cob continues the key and the random sequence that eb left, so no
        // oi comes between them.
        const QByteArray enciphered = std::exchange(ciphertext, {});
        r = runStep(m_engine.exports().cob, enciphered, TSN_CODEC_SOURCE_RESERVE,
                    OneAndAHalf(std::max<qint64>(enciphered.size(), kMinWorkSize)), ciphertext);
    }
    if (r <= 0) {
        outcome.result = r;
        return Failed(outcome, EngineFailureReason(r, true), EncryptEngineNotice(r));
    }
    outcome.succeeded = true;
    outcome.reason = OutcomeReason::Succeeded;
    outcome.result = static_cast<int>(ciphertext.size());
    outcome.messageText = ciphertext;
    outcome.notice = Notice(entries::kEncrypted, entries::kEncryptTitle, NoticeIcon::None);
    return outcome;
}

DecryptOutcome MessagePipeline::DecryptMessage(const QString &clipboardText, const QString &strQuickKey) {
    DecryptOutcome outcome;
    if (const MessageNotice refusal = DecryptTextRefusal(clipboardText); !refusal.isEmpty()) {
        return Failed(outcome, clipboardText.isEmpty() ? OutcomeReason::ClipboardEmpty
                                                       : OutcomeReason::ClipboardTooShort,
                      refusal);
    }
    const EngineKeyCopy key(strQuickKey);
    if (!key.isSet())
        return Failed(outcome, OutcomeReason::NoKey, NoKeyNotice(false));
    const EngineExports &engine = m_engine.exports();
    if (!engine.oi || !engine.dcob) {
        outcome.engineCode = kEngineUnavailable;
        return Failed(outcome, OutcomeReason::EngineMissing, DecodeNotice(kEngineUnavailable));
    }

    const auto forget = qScopeGuard([this] { forgetKey(); });
    // The Decrypt button appends CR LF to the clipboard text, and the search
    // trims it off again; not appending it spares a copy of a text that can
    // run to many megabytes.
    const QString block = FindMessageBlock(clipboardText);
    outcome = block.isEmpty()
                  ? Failed(outcome, OutcomeReason::NoBlock, Notice(entries::kNoMessageBlock, entries::kMessageTitle))
                  : decryptBlock(std::move(outcome), block, key.bytes());

    // Only a text that yielded no message for this key is searched again: a
    // record that deciphered stands as it is, and a missing engine or memory
    // would fail every candidate alike.
    if (m_tolerantSearch &&
        (outcome.reason == OutcomeReason::NoBlock || outcome.reason == OutcomeReason::WrongKeyOrDamage)) {
        DecryptOutcome recovered = decryptTolerantly(clipboardText, block, key.bytes());
        if (recovered.succeeded)
            return recovered;
    }
    // Diagnosed only now: the tolerant search usually makes it moot.
    if (outcome.reason == OutcomeReason::NoBlock)
        outcome.looksQuotedOrIndented = LooksQuotedOrIndented(clipboardText);
    return outcome;
}

DecryptOutcome MessagePipeline::decryptTolerantly(const QString &clipboardText, const QString &triedBlock,
                                                  const QByteArray &key) {
    DecryptOutcome recovered;
    const QByteArray tried = triedBlock.toLatin1();
    TolerantSearch(CoreView(clipboardText))
        .Propose(
            [&](const std::string &candidate) {
                recovered = decryptBlock(DecryptOutcome(), QString::fromLatin1(candidate.data(), static_cast<qsizetype>(candidate.size())), key);
                return recovered.succeeded;
            },
            CoreView(tried));
    if (!recovered.succeeded)
        return {};
    recovered.recoveredTolerantly = true;
    recovered.recoveryNotice =
        Notice(entries::kRecoveredTolerantly, entries::kDecryptTitle, NoticeIcon::Information);
    return recovered;
}

DecryptOutcome MessagePipeline::decryptBlock(DecryptOutcome outcome, const QString &block, const QByteArray &key) {
    // The block holds only symbols and line ends, all ASCII.
    const QByteArray blockBytes = block.toLatin1();
    QByteArray ciphertext;
    // dcob needs only this key's symbol order; it stays within the
    // destination's size, given as its fourth argument.
    int r = runStep(m_engine.exports().dcob, blockBytes, 0, OneAndAHalf(blockBytes.size()), ciphertext, [&] {
        std::array<unsigned char, kEngineKeyLength> keyBlock{};
        std::memcpy(keyBlock.data(), key.constData(), keyBlock.size());
        m_engine.exports().oi(keyBlock.data(), kSpareBeforeDecode, kNoSalt);
        EraseKeyCopy(keyBlock.data(), keyBlock.size());
    });
    if (r <= 0) {
        outcome.engineCode = r;
        return Failed(outcome, EngineFailureReason(r, false), DecodeNotice(r));
    }

    QByteArray strReceivedRecord;
    r = RunEngine(ciphertext, strReceivedRecord, key, false);
    if (r <= 0) {
        outcome.engineCode = r;
        return Failed(outcome, EngineFailureReason(r, false), DecipherNotice(r));
    }

    ReceivedRecord record = ReadMessageRecord(strReceivedRecord);
    outcome.recordError = record.error;
    outcome.textRead = record.textRead;
    if (record.textRead)
        outcome.text = FromWindows1252(QByteArrayView(record.text.data(), static_cast<qsizetype>(record.text.size())));
    outcome.files = QList<AttachedFile>(std::make_move_iterator(record.files.begin()),
                                        std::make_move_iterator(record.files.end()));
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
