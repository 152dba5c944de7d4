#include "MessagePipeline.h"

#include "BlockFinder.h"
#include "KeyRules.h"
#include "MessageRecord.h"
#include "Windows1252.h"

#include <QChar>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace tessaline {

namespace {

// Engine destinations are sized from the source, but never below this.
constexpr qint64 kMinWorkSize = 6000;
// A record this short cannot hold a text.
constexpr qsizetype kMaxRefusedRecordSize = 3;
// The engine counts in 32 bits.
constexpr qint64 kMaxEngineLength = std::numeric_limits<std::int32_t>::max();
constexpr qint64 kMaxEngineCapacity = std::numeric_limits<std::uint32_t>::max();
// dcob's -2 is kept apart from its other results: the message for it has
// always been a text of its own.
constexpr int kDecodeMinusTwo = -2;
// oi's second argument, which the engine ignores: 1 before eb and db, 0
// before dcob, as the calling sequence has always passed it. Salt 0 leaves
// the engine's random generator alone.
constexpr std::int32_t kSpareBeforeCipher = 1;
constexpr std::int32_t kSpareBeforeDecode = 0;
constexpr std::int32_t kNoSalt = 0;
const QString kLineEnd = QStringLiteral("\r\n");

// round(1.5 × n), a half going to the even neighbour.
qint64 OneAndAHalf(qint64 n) {
    const qint64 triple = 3 * n;
    const qint64 half = triple / 2;
    if (triple % 2 == 0)
        return half;
    return half % 2 == 0 ? half : half + 1;
}

using KeyBlock = std::array<unsigned char, kEngineKeyLength>;

// The engine reads exactly 64 key bytes; a shorter key (never passed by the
// pipelines) is padded with zeros rather than read past its end.
KeyBlock ToKeyBlock(const QByteArray &key) {
    KeyBlock block{};
    std::memcpy(block.data(), key.constData(),
                static_cast<std::size_t>(std::min<qsizetype>(key.size(), kEngineKeyLength)));
    return block;
}

// A writable copy with room behind the bytes: eb, db, cob and dcob all use
// their source as working storage.
std::vector<unsigned char> SourceCopy(const QByteArray &bytes, qint64 reserve = 0) {
    std::vector<unsigned char> source(static_cast<std::size_t>(bytes.size() + reserve), 0);
    std::memcpy(source.data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return source;
}

std::uint32_t EngineLength(qint64 n) { return static_cast<std::uint32_t>(n); }

MessageNotice Notice(int entry, int title, NoticeIcon icon = NoticeIcon::Exclamation,
                     NoticeForm form = NoticeForm::Plain, qint64 number = 0) {
    return {entry, title, icon, form, number, {}};
}

// The reason for a failed engine step: the wrapper's own results, or the
// engine's, which in decryption always mean a wrong key or a damaged block.
OutcomeReason EngineFailureReason(int r, bool encrypt = false) {
    if (r == kEngineOutOfMemory)
        return OutcomeReason::OutOfMemory;
    if (r == kEngineUnavailable)
        return OutcomeReason::EngineMissing;
    return encrypt ? OutcomeReason::EngineFailed : OutcomeReason::WrongKeyOrDamage;
}

// A mail program that quotes or indents the message hides it from the search;
// it would be found once the line starts are cleaned.
bool LooksQuotedOrIndented(const QString &text) {
    static const QRegularExpression linePrefix(QStringLiteral("(^|\\n)[ \\t>|]+"));
    QString cleaned = NormaliseLineEnds(text);
    cleaned.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cleaned.replace(linePrefix, QStringLiteral("\\1"));
    return !FindMessageBlock(cleaned).isEmpty();
}

MessageNotice EncryptEngineNotice(int r) {
    switch (r) {
    case kEngineOutOfMemory:
        return Notice(entries::kEngineOutOfMemory, entries::kErrorTitle);
    case kEngineUnavailable:
        return Notice(entries::kEngineUnavailable, entries::kErrorTitle);
    case 0:
        return Notice(entries::kEngineGaveNothing, entries::kErrorTitle);
    default:
        return Notice(entries::kEngineFailed, entries::kErrorTitle, NoticeIcon::Exclamation,
                      NoticeForm::WithCode, r);
    }
}

MessageNotice DecodeNotice(int r) {
    if (r == TSN_DCOB_TOO_SMALL)
        return Notice(entries::kDecodeLengthMinusOne, entries::kErrorTitle);
    if (r == kDecodeMinusTwo)
        return Notice(entries::kDecodeLengthMinusTwo, entries::kErrorTitle);
    if (r == 0)
        return Notice(entries::kDecodeNothing, entries::kErrorTitle);
    if (r == kEngineOutOfMemory)
        return Notice(entries::kDecryptOutOfMemory, entries::kErrorTitle);
    return Notice(entries::kDecodeFailed, entries::kErrorTitle);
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

MessageNotice EncryptTextRefusal(const QString &text) {
    const QString trimmed = TrimSpaces(text);
    if (trimmed.isEmpty())
        return Notice(entries::kEmptyText, entries::kEncryptTitle);
    if (trimmed.size() > kMaxMessageSize)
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
    if (!engine.alb)
        return kEngineUnavailable;
    return engine.alb();
}

void MessagePipeline::ReleaseEngineStorage() {
    const EngineExports &engine = m_engine.exports();
    if (engine.dalb)
        engine.dalb();
}

bool MessagePipeline::obtainWork(qint64 size) {
    if (size > m_bufferLimit || size > kMaxEngineCapacity)
        return false;
    // Release the old buffer first, so that two large ones are never held
    // at once.
    strWork = {};
    try {
        strWork.assign(static_cast<std::size_t>(size), 0);
    } catch (const std::bad_alloc &) {
        return false;
    } catch (const std::length_error &) {
        return false;
    }
    return true;
}

int MessagePipeline::callEngine(const QByteArray &text, const QByteArray &key, bool encrypt,
                                qint64 capacity) {
    const EngineExports &engine = m_engine.exports();
    if (!obtainWork(capacity))
        return kEngineOutOfMemory;
    std::vector<unsigned char> source = SourceCopy(text);
    const KeyBlock keyBlock = ToKeyBlock(key);
    // The salt is the text's length, so that the same text and key always
    // give the same message.
    engine.oi(keyBlock.data(), kSpareBeforeCipher, static_cast<std::int32_t>(text.size()));
    const auto run = encrypt ? engine.eb : engine.db;
    return run(source.data(), EngineLength(text.size()), strWork.data(), EngineLength(capacity));
}

int MessagePipeline::RunEngine(const QByteArray &text, QByteArray &output, const QByteArray &key,
                               bool encrypt) {
    const EngineExports &engine = m_engine.exports();
    int r = 0;
    QByteArray result;
    if (!engine.oi || !(encrypt ? engine.eb : engine.db)) {
        r = kEngineUnavailable;
    } else if (text.size() > kMaxEngineLength) {
        r = kEngineOutOfMemory;
    } else {
        try {
            const qint64 workSize = std::max<qint64>(text.size(), kMinWorkSize);
            const qint64 capacity = encrypt ? OneAndAHalf(workSize) : 2 * workSize;
            r = callEngine(text, key, encrypt, capacity);
            // A record that compressed to less than half its size does not
            // fit twice the ciphertext. Only then, so that junk never claims
            // the large buffer, decipher once more into a destination that
            // any ciphertext of this length fits.
            // A block carries at most TSN_MAX_BLOCK_BODY plaintext bytes and
            // takes at least TSN_MIN_BLOCK_CIPHERTEXT ciphertext bytes.
            if (!encrypt && r == TSN_DB_TOO_SMALL) {
                const qint64 bound = std::min((text.size() + TSN_MIN_BLOCK_CIPHERTEXT - 1) /
                                                  TSN_MIN_BLOCK_CIPHERTEXT * qint64{TSN_MAX_BLOCK_BODY},
                                              kMaxEngineCapacity);
                if (bound > capacity)
                    r = callEngine(text, key, encrypt, bound);
            }
            if (r > 0) {
                const qsizetype written = std::min<qsizetype>(r, static_cast<qsizetype>(strWork.size()));
                result = QByteArray(reinterpret_cast<const char *>(strWork.data()), written);
            }
        } catch (const std::bad_alloc &) {
            r = kEngineOutOfMemory;
            result.clear();
        }
    }
    // Assigned last: output may be the very string that holds text.
    output = result;
    return r;
}

EncryptOutcome MessagePipeline::EncryptMessage(const QString &text, const QString &strQuickKey,
                                               const ConfirmUnmappable &confirm) {
    EncryptOutcome outcome;
    outcome.text = TrimSpaces(text);
    // The button tells an empty text before a missing key, and the missing
    // key before an over-long text.
    const MessageNotice refusal = EncryptTextRefusal(outcome.text);
    if (outcome.text.isEmpty()) {
        outcome.reason = OutcomeReason::EmptyText;
        outcome.notice = refusal;
        return outcome;
    }
    const QByteArray key = EngineKey(strQuickKey);
    if (key.size() != kEngineKeyLength) {
        outcome.reason = OutcomeReason::NoKey;
        outcome.notice = NoKeyNotice(true);
        return outcome;
    }
    if (!refusal.isEmpty()) {
        outcome.reason = OutcomeReason::TextTooLong;
        outcome.notice = refusal;
        return outcome;
    }

    const QByteArray textBytes = ToWindows1252(outcome.text, &outcome.unmappableCount);
    strMessageRecord = BuildMessageRecord(textBytes);
    if (strMessageRecord.size() <= kMaxRefusedRecordSize) {
        outcome.reason = OutcomeReason::RecordTooShort;
        outcome.notice = Notice(entries::kRecordTooShort, entries::kMessageTitle);
        return outcome;
    }
    if (outcome.unmappableCount > 0 && confirm && !confirm(outcome.unmappableCount)) {
        outcome.reason = OutcomeReason::Cancelled;
        outcome.cancelled = true;
        return outcome;
    }

    strMessage.clear();
    int r = RunEngine(strMessageRecord, strMessage, key, true);
    if (r <= 0) {
        outcome.reason = EngineFailureReason(r, true);
        outcome.result = r;
        outcome.notice = EncryptEngineNotice(r);
        return outcome;
    }

    // cob continues the key and the random sequence that eb left, so no oi
    // comes between them.
    const EngineExports &engine = m_engine.exports();
    try {
        if (!engine.cob) {
            r = kEngineUnavailable;
        } else if (!obtainWork(OneAndAHalf(std::max<qint64>(strMessage.size(), kMinWorkSize)))) {
            r = kEngineOutOfMemory;
        } else {
            std::vector<unsigned char> source = SourceCopy(strMessage, TSN_CODEC_SOURCE_RESERVE);
            r = engine.cob(source.data(), EngineLength(strMessage.size()), strWork.data(),
                           EngineLength(static_cast<qint64>(strWork.size())));
        }
    } catch (const std::bad_alloc &) {
        r = kEngineOutOfMemory;
    }
    if (r == kEngineOutOfMemory || r == kEngineUnavailable || r == 0) {
        outcome.reason = EngineFailureReason(r, true);
        outcome.result = r;
        outcome.notice = EncryptEngineNotice(r);
        return outcome;
    }
    if (r < 0) {
        // The destination was too small: no code is shown, as it is cob's
        // and not the cipher's.
        outcome.reason = OutcomeReason::EngineFailed;
        outcome.result = r;
        outcome.notice = Notice(entries::kEngineFailed, entries::kErrorTitle);
        return outcome;
    }

    const qsizetype written = std::min<qsizetype>(r, static_cast<qsizetype>(strWork.size()));
    strMessage = QByteArray(reinterpret_cast<const char *>(strWork.data()), written);
    outcome.succeeded = true;
    outcome.result = static_cast<int>(written);
    outcome.messageText = strMessage;
    outcome.notice = Notice(entries::kEncrypted, entries::kEncryptTitle, NoticeIcon::None);
    return outcome;
}

DecryptOutcome MessagePipeline::DecryptMessage(const QString &clipboardText, const QString &strQuickKey) {
    DecryptOutcome outcome;
    outcome.notice = DecryptTextRefusal(clipboardText);
    if (!outcome.notice.isEmpty()) {
        outcome.reason = clipboardText.isEmpty() ? OutcomeReason::ClipboardEmpty : OutcomeReason::ClipboardTooShort;
        return outcome;
    }
    const QByteArray key = EngineKey(strQuickKey);
    if (key.size() != kEngineKeyLength) {
        outcome.reason = OutcomeReason::NoKey;
        outcome.notice = NoKeyNotice(false);
        return outcome;
    }

    const EngineExports &engine = m_engine.exports();
    if (!engine.oi || !engine.dcob) {
        outcome.reason = OutcomeReason::EngineMissing;
        outcome.engineCode = kEngineUnavailable;
        outcome.notice = DecodeNotice(kEngineUnavailable);
        return outcome;
    }
    // dcob needs only this key's symbol alphabet.
    const KeyBlock keyBlock = ToKeyBlock(key);
    engine.oi(keyBlock.data(), kSpareBeforeDecode, kNoSalt);

    const QString block = FindMessageBlock(clipboardText + kLineEnd);
    if (block.isEmpty()) {
        outcome.reason = OutcomeReason::NoBlock;
        outcome.looksQuotedOrIndented = LooksQuotedOrIndented(clipboardText);
        outcome.notice = Notice(entries::kNoMessageBlock, entries::kMessageTitle);
        return outcome;
    }

    int r = 0;
    try {
        // The block holds only symbols and line ends, all ASCII.
        const QByteArray blockBytes = block.toLatin1();
        if (blockBytes.size() > kMaxEngineLength || !obtainWork(OneAndAHalf(blockBytes.size()))) {
            r = kEngineOutOfMemory;
        } else {
            std::vector<unsigned char> source = SourceCopy(blockBytes);
            // dcob takes the destination's size as its fourth argument and
            // stays within it.
            r = engine.dcob(source.data(), EngineLength(blockBytes.size()), strWork.data(),
                            EngineLength(static_cast<qint64>(strWork.size())));
        }
    } catch (const std::bad_alloc &) {
        r = kEngineOutOfMemory;
    }
    if (r <= 0) {
        outcome.reason = EngineFailureReason(r);
        outcome.engineCode = r;
        outcome.notice = DecodeNotice(r);
        return outcome;
    }
    const qsizetype decoded = std::min<qsizetype>(r, static_cast<qsizetype>(strWork.size()));
    strMessage = QByteArray(reinterpret_cast<const char *>(strWork.data()), decoded);

    r = RunEngine(strMessage, strReceivedRecord, key, false);
    if (r <= 0) {
        outcome.reason = EngineFailureReason(r);
        outcome.engineCode = r;
        outcome.notice = DecipherNotice(r);
        return outcome;
    }

    ReceivedRecord record = ReadMessageRecord(strReceivedRecord);
    outcome.recordError = record.error;
    outcome.textRead = record.textRead;
    if (record.textRead)
        outcome.text = FromWindows1252(record.text);
    outcome.files = std::move(record.files);
    if (record.error != 0) {
        outcome.reason = OutcomeReason::RecordDamaged;
        outcome.notice = Notice(entries::kRecordError, entries::kErrorTitle, NoticeIcon::Exclamation,
                                NoticeForm::WithNumber, record.error);
        return outcome;
    }
    outcome.succeeded = true;
    outcome.notice = Notice(entries::kDecrypted, entries::kDecryptTitle, NoticeIcon::None);
    return outcome;
}

}  // namespace tessaline
