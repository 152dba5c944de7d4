#include "Commands.h"

#include <QLocale>

#include "Attachments.h"
#include "CliKey.h"
#include "CliTexts.h"
#include "ClipboardBridge.h"
#include "CoreStrings.h"
#include "Console.h"
#include "KeyRules.h"
#include "LineEnds.h"
#include "MessagePipeline.h"
#include "NoticeText.h"
#include "OutgoingFiles.h"
#include "ProgramText.h"
#include "SizeText.h"
#include "StatusText.h"
#include "core/text/Unicode.h"

namespace tessaline::cli {

namespace {

QString noticeText(const MessageNotice &notice) {
    return NoticeText(notice, [](int n) { return GetText(n); }, CurrentLanguage() == kLanguageGerman);
}

// The engine library cannot be used: what is wrong, with the file and the
// loader's reason on a line of their own.
void reportEngineUnusable(int result, const EngineLoadFailure &failure) {
    const MessageNotice notice = EngineStorageNotice(result, failure);
    const auto entry = [](int n) { return GetText(n); };
    for (const QString &line : NoticeLines(notice, entry, CurrentLanguage() == kLanguageGerman)) PrintError(line);
}

// The engine's work storage for one command; released on every way out.
class EngineSession {
public:
    explicit EngineSession(MessagePipeline &pipeline) : m_pipeline(pipeline) {
        m_result = m_pipeline.AllocateEngineStorage();
    }
    ~EngineSession() {
        if (m_result == TSN_STORAGE_READY) m_pipeline.ReleaseEngineStorage();
    }
    EngineSession(const EngineSession &) = delete;
    EngineSession &operator=(const EngineSession &) = delete;

    bool ready() const {
        if (m_result == TSN_STORAGE_READY) return true;
        reportEngineUnusable(m_result, m_pipeline.engineLibrary().failure());
        return false;
    }

private:
    MessagePipeline &m_pipeline;
    int m_result = 0;
};

void reportClipboardFailure(ClipboardFailure failure, const QString &detail) {
    if (failure == ClipboardFailure::NoDisplay) {
        PrintError(GetText(entries::kNoDisplay));
    } else {
        PrintError(Text(entries::kClipboardFailed, detail));
    }
}

QString count(qint64 n) { return QLocale().toString(n); }

void printLines(const std::vector<TerminalLine> &lines) {
    for (const TerminalLine &line : lines) {
        if (line.hint)
            PrintHint(ToQString(line.text));
        else
            PrintError(ToQString(line.text));
    }
}

// textLength counts what the record would hold (RecordLength).
void reportEncryptFailure(OutcomeReason reason, const MessageNotice &notice, qsizetype textLength) {
    printLines(EncryptFailureLines(reason, notice, textLength, DefaultNumberFormat()));
}

void reportDecryptFailure(const DecryptOutcome &outcome, const Options &options) {
    const DecryptFailure failure{outcome.reason, outcome.notice, outcome.looksQuotedOrIndented, outcome.engineCode,
                                 outcome.textRead};
    printLines(DecryptFailureLines(failure, options.clipboard, CoreView(DisplayName(options.input, false)),
                                   options.noTolerant, DefaultNumberFormat()));
}

// The text of INPUT or standard input; the reason is printed when it cannot
// be read.
std::optional<QString> readInputText(const QString &input) {
    QString reason;
    const auto bytes = ReadInput(input, &reason);
    if (!bytes) {
        PrintError(Text(entries::kCannotRead, DisplayName(input, false), reason));
        return std::nullopt;
    }
    // Binary data would be turned into different characters without a word;
    // refusing it says what went wrong.
    QString text;
    if (!IsPlainText(*bytes, &text)) {
        PrintError(Text(entries::kNotPlainText, DisplayName(input, false)));
        return std::nullopt;
    }
    return text;
}

// Writes the result; the reason is printed when it cannot be written.
bool writeResult(const QString &output, const QByteArray &bytes) {
    FileWriteFailure failure;
    if (WriteOutput(output, bytes, &failure)) return true;
    const QString name = DisplayName(output, true);
    PrintError(Text(entries::kCannotWrite, name, failure.reason));
    if (failure.leftIncomplete) PrintWarning(Text(tessaline::entries::kFileLeftIncomplete, name));
    return false;
}

}  // namespace

int RunEncrypt(const Options &options) {
    const auto input = readInputText(options.input);
    if (!input) return kExitFailure;
    QString text = *input;
    // The record holds CR LF for every line break, as the desktop application's
    // does, so that a file with LF line ends arrives as lines on every peer.
    const LineEnds ends = options.keepLineEnds ? LineEnds::AsGiven : LineEnds::CrLf;
    // As the application's Load reads a file, the line end that closes the
    // last line is no part of the text: a file saved by any editor gives the
    // same message as the same text typed in the window.
    if (ends == LineEnds::CrLf) {
        if (text.endsWith(u'\n')) text.chop(1);
        if (text.endsWith(u'\r')) text.chop(1);
    }

    // Refusals that need no key come first, so that nobody types a key in vain.
    if (const MessageNotice refusal = EncryptTextRefusal(text, ends); !refusal.isEmpty()) {
        const QString trimmed = TrimSpaces(text);
        reportEncryptFailure(trimmed.isEmpty() ? OutcomeReason::EmptyText : OutcomeReason::TextTooLong, refusal,
                             RecordLength(trimmed, ends));
        return kExitFailure;
    }

    // The files too are read, and refused, before the key is asked for.
    OutgoingFiles outgoing;
    for (const QString &path : options.attachments) {
        const AttachOutcome added = outgoing.add(CoreView(path));
        if (added.added()) continue;
        PrintError(AttachRefusalText(added, [](int n) { return GetText(n); }));
        // More --attach than a message carries is wrong usage; the rest are
        // faults of the files.
        return added.refusal == AttachRefusal::TooManyFiles ? kExitUsage : kExitFailure;
    }

    int exitCode = kExitFailure;
    const auto key = ObtainKey(options.keyFile, KeyRequest::Encrypt, &exitCode);
    if (!key) return exitCode;

    MessagePipeline pipeline;
    const EngineSession session(pipeline);
    if (!session.ready()) return kExitFailure;

    pipeline.setLineEnds(ends);
    const EncryptOutcome outcome = pipeline.EncryptMessage(text, *key, [&](int n, const QString &characters) {
        const QString warning = Text(entries::kUnmappableText, count(n),
                                     UnmappableCharactersText(characters, [](int n) { return GetText(n); }));
        if (options.strict) {
            PrintError(warning);
            PrintHint(GetText(entries::kStrictRefused));
            return false;
        }
        PrintWarning(warning);
        return true;
    }, outgoing.files());
    if (outcome.cancelled) return kExitFailure;
    if (!outcome.succeeded) {
        reportEncryptFailure(outcome.reason, outcome.notice, RecordLength(std::u16string_view(outcome.text), ends));
        return kExitFailure;
    }
    // The names as they travel, which may differ from the files' own.
    for (const AttachedFile &file : outgoing.files()) {
        const bool keepCase = CurrentLanguage() == kLanguageGerman;
        PrintNote(Text(entries::kAttachedFile, ToQString(file.name), FormatByteCount(file.size, keepCase)));
    }

    if (options.clipboard) {
        ClipboardFailure failure = ClipboardFailure::None;
        QString reason;
        const QString message = QString::fromLatin1(outcome.messageText);
        if (!WriteClipboard(message, &failure, &reason)) {
            reportClipboardFailure(failure, reason);
            return kExitFailure;
        }
        PrintNote(noticeText(MessageSizeNotice(outcome.result)));
        return kExitSuccess;
    }
    if (!writeResult(options.output, ToQByteArray(outcome.messageText))) return kExitFailure;
    return kExitSuccess;
}

int RunDecrypt(const Options &options) {
    QString reason;
    QString text;
    if (options.clipboard) {
        ClipboardFailure failure = ClipboardFailure::None;
        const auto clip = ReadClipboard(&failure, &reason);
        if (!clip) {
            reportClipboardFailure(failure, reason);
            return kExitFailure;
        }
        text = *clip;
    } else {
        const auto input = readInputText(options.input);
        if (!input) return kExitFailure;
        text = *input;
    }

    if (const MessageNotice refusal = DecryptTextRefusal(text); !refusal.isEmpty()) {
        DecryptOutcome early;
        early.reason = text.isEmpty() ? OutcomeReason::ClipboardEmpty : OutcomeReason::ClipboardTooShort;
        early.notice = refusal;
        reportDecryptFailure(early, options);
        return kExitFailure;
    }

    int exitCode = kExitFailure;
    const auto key = ObtainKey(options.keyFile, KeyRequest::Decrypt, &exitCode);
    if (!key) return exitCode;

    MessagePipeline pipeline;
    const EngineSession session(pipeline);
    if (!session.ready()) return kExitFailure;

    pipeline.setTolerantSearch(!options.noTolerant);
    const DecryptOutcome outcome = pipeline.DecryptMessage(text, *key);
    if (!outcome.succeeded) {
        reportDecryptFailure(outcome, options);
        return kExitFailure;
    }

    if (outcome.recoveredTolerantly) PrintRemark(noticeText(outcome.recoveryNotice));
    for (const AttachedFile &file : outcome.files) {
        // German nouns keep their capital.
        const bool keepCase = CurrentLanguage() == kLanguageGerman;
        PrintNote(Text(entries::kAttachedFile, ToQString(file.name), FormatByteCount(file.size, keepCase)));
    }
    // The files first, as they can be taken back if the text cannot be
    // written; text already written to a pipe could not.
    AttachmentSaver attachments(options.saveAttachmentsDir);
    if (!options.saveAttachmentsDir.isEmpty() && !attachments.Save(outcome.files)) return kExitFailure;
    if (!writeResult(options.output, ToQByteArray(ToUtf8(outcome.text)))) return kExitFailure;
    attachments.Keep();
    return kExitSuccess;
}

int RunChecksum(const Options &options) {
    int exitCode = kExitFailure;
    const auto key = ObtainKey(options.keyFile, KeyRequest::Checksum, &exitCode);
    if (!key) return exitCode;
    const KeyRefusalResult refusal = KeyRefusal(*key, KeyPurpose::Message);
    const bool admissible = !refusal.refused();
    const QString line = QString::number(KeyChecksum(ReducedKey(*key))) + u' ' +
                         GetText(admissible ? entries::kKeyAdmissible : entries::kKeyNotAdmissible) + u'\n';
    if (!writeResult(QString(), line.toUtf8())) return kExitFailure;
    if (!admissible) {
        PrintError(Text(entries::kKeyTooShort, refusal.length));
        return kExitFailure;
    }
    return kExitSuccess;
}

int RunSentences(const Options &options) {
    qint64 seed = 1;
    if (!options.seed.isEmpty()) {
        bool ok = false;
        seed = options.seed.toLongLong(&ok);
        // Any 32-bit pattern is a seed; negative numbers name the upper half.
        if (!ok || seed < INT32_MIN || seed > UINT32_MAX) {
            PrintError(Text(entries::kBadSeed, options.seed));
            return kExitUsage;
        }
    }
    MessagePipeline pipeline;
    EngineLibrary &library = pipeline.engineLibrary();
    const auto mt = library.exports().mt;
    if (mt == nullptr) {
        // mt is the one export that messages do not need, so a library that
        // loaded without it is not counted as broken; here it is.
        EngineLoadFailure failure = library.failure();
        if (failure.isEmpty()) failure = {library.fileName(), {}, {u"mt"}};
        reportEngineUnusable(kEngineUnavailable, failure);
        return kExitFailure;
    }
    char buffer[TSN_MT_BUFFER_SIZE] = {};
    const int32_t length = mt(static_cast<int32_t>(static_cast<uint32_t>(seed)), buffer);
    if (!writeResult(options.output, QByteArray(buffer, length))) return kExitFailure;
    return kExitSuccess;
}

}  // namespace tessaline::cli
