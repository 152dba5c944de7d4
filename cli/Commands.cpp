#include "cli/Commands.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "cli/Attachments.h"
#include "cli/CliKey.h"
#include "cli/CliTexts.h"
#include "cli/ClipboardBridge.h"
#include "cli/Console.h"
#include "cli/InputText.h"
#include "cli/System.h"
#include "core/files/TextFile.h"
#include "core/keys/KeyRules.h"
#include "core/message/MessageRoutines.h"
#include "core/message/NoticeText.h"
#include "core/message/OutgoingFiles.h"
#include "core/message/StatusText.h"
#include "core/text/ControlEscapes.h"
#include "core/text/LineEnds.h"
#include "core/text/ProgramText.h"
#include "core/text/SizeText.h"
#include "core/text/Unicode.h"

namespace tessaline::cli {

namespace {

std::u16string entryText(int n) { return GetText(n); }

std::u16string noticeText(const MessageNotice &notice) {
    return NoticeText(notice, entryText, LocaleNumbers());
}

// The engine library cannot be used: what is wrong, with the file and the
// loader's reason on a line of their own.
void reportEngineUnusable(int result, const EngineLoadFailure &failure) {
    const MessageNotice notice = EngineStorageNotice(result, failure);
    for (const std::u16string &line : NoticeLines(notice, entryText, LocaleNumbers())) PrintError(line);
}

// The engine's work storage for one command; released on every way out.
class EngineSession {
public:
    explicit EngineSession(MessageRoutines &routines) : m_routines(routines) {
        m_result = m_routines.AllocateEngineStorage();
    }
    ~EngineSession() {
        if (m_result == TSN_STORAGE_READY) m_routines.ReleaseEngineStorage();
    }
    EngineSession(const EngineSession &) = delete;
    EngineSession &operator=(const EngineSession &) = delete;

    bool ready() const {
        if (m_result == TSN_STORAGE_READY) return true;
        reportEngineUnusable(m_result, m_routines.engineLibrary().failure());
        return false;
    }

private:
    MessageRoutines &m_routines;
    int m_result = 0;
};

void reportClipboardFailure(ClipboardFailure failure, std::u16string_view detail) {
    if (failure == ClipboardFailure::NoDisplay) {
        PrintError(GetText(entries::kNoDisplay));
    } else if (failure == ClipboardFailure::Busy) {
        PrintError(GetText(entries::kClipboardUnavailable));
    } else {
        PrintError(Text(entries::kClipboardFailed, {detail}));
    }
}

void printLines(const std::vector<TerminalLine> &lines) {
    for (const TerminalLine &line : lines) {
        if (line.hint)
            PrintHint(line.text);
        else
            PrintError(line.text);
    }
}

// textLength counts what the record would hold (RecordLength).
void reportEncryptFailure(OutcomeReason reason, const MessageNotice &notice, std::size_t textLength) {
    printLines(EncryptFailureLines(reason, notice, static_cast<std::int64_t>(textLength), LocaleNumbers()));
}

void reportDecryptFailure(const DecryptOutcome &outcome, const Options &options) {
    const DecryptFailure failure{outcome.reason, outcome.notice, outcome.looksQuotedOrIndented, outcome.engineCode,
                                 outcome.textRead};
    printLines(DecryptFailureLines(failure, options.clipboard, DisplayName(options.input, false), options.noTolerant,
                                   LocaleNumbers()));
}

void listFiles(std::span<const AttachedFile> files) {
    // A received name is the sender's choice, and must not act on the
    // terminal.
    for (const AttachedFile &file : files) {
        PrintNote(Text(entries::kAttachedFile,
                       {EscapeControls(file.name), FormatByteCount(file.size, LocaleNumbers())}));
    }
}

// How an input's bytes become its text.
enum class InputReading {
    AsGiven,  // decoded, with every character kept
    AsLoad,   // as the application's Load reads a file (TextFromFileBytes)
};

// The text of INPUT or standard input; the reason is printed when it cannot
// be read. Reading ends early, before a key is asked for, at a zero byte,
// beyond the most a command reads, and with maxCharacters once the text can
// no longer fit them.
std::optional<std::u16string> readInputText(std::u16string_view input, InputReading reading,
                                            std::int64_t maxCharacters = 0) {
    std::u16string reason;
    InputGauge gauge(kMaxMailSize, maxCharacters);
    auto bytes = ReadInput(input, gauge, &reason);
    if (!bytes) {
        PrintError(Text(entries::kCannotRead, {DisplayName(input, false), reason}));
        return std::nullopt;
    }
    switch (gauge.stop()) {
    case InputStop::TooLarge:
        PrintError(InputTooLargeText(DisplayName(input, false), LocaleNumbers()));
        return std::nullopt;
    case InputStop::CannotFit:
        PrintError(Text(entries::kTextOverLimit, {FormatInteger(maxCharacters, LocaleNumbers())}));
        return std::nullopt;
    case InputStop::NotPlainText:
    case InputStop::None:
        break;
    }
    // Binary data would be turned into different characters without a word;
    // refusing it says what went wrong.
    if (gauge.stop() == InputStop::NotPlainText || !IsPlainText(*bytes)) {
        PrintError(Text(entries::kNotPlainText, {DisplayName(input, false)}));
        return std::nullopt;
    }
    std::u16string text = reading == InputReading::AsLoad ? TextFromFileBytes(*bytes) : DecodeText(*bytes);
    // Inputs run to many megabytes: the bytes go before the work starts, and
    // so does room that a text mostly beyond ASCII did not take.
    bytes.reset();
    if (text.size() < text.capacity() / 2) std::u16string(text).swap(text);
    return text;
}

// Writes the result; the reason is printed when it cannot be written.
bool writeResult(std::u16string_view output, std::string_view bytes) {
    FileWriteError failure;
    if (WriteOutput(output, bytes, &failure)) return true;
    const std::u16string name = DisplayName(output, true);
    PrintError(Text(entries::kCannotWrite, {name, failure.reason}));
    if (failure.leftIncomplete) PrintWarning(Text(entries::kFileLeftIncomplete, {name}));
    return false;
}

// Any 32-bit pattern is a seed; negative numbers name the upper half.
std::optional<std::uint32_t> parseSeed(std::u16string_view text) {
    const auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.starts_with(u'+')) text.remove_prefix(1);
    std::string digits;
    for (char16_t c : text) {
        if (c > 0x7F) return std::nullopt;
        digits.push_back(static_cast<char>(c));
    }
    std::int64_t seed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (seed < std::numeric_limits<std::int32_t>::min() || seed > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(seed);
}

}  // namespace

int RunEncrypt(const Options &options) {
    // The record holds CR LF for every line break, as the desktop application's
    // does, so that a file with LF line ends arrives as lines on every peer.
    // The file is read as the application's Load reads it: the empty lines
    // in front and the line end that closes the last line are no part of the
    // text, so that a file saved by any editor gives the same message as the
    // same text loaded in the window. With --keep-line-ends every character
    // goes in as it is.
    const LineEnds ends = options.keepLineEnds ? LineEnds::AsGiven : LineEnds::CrLf;
    auto input = readInputText(options.input, ends == LineEnds::CrLf ? InputReading::AsLoad : InputReading::AsGiven,
                               kMaxMessageSize);
    if (!input) return kExitFailure;
    std::u16string &text = *input;

    // Refusals that need no key come first, so that nobody types a key in vain.
    if (const MessageNotice refusal = EncryptTextRefusal(text, ends); !refusal.isEmpty()) {
        const std::u16string_view trimmed = TrimSpaces(text);
        reportEncryptFailure(trimmed.empty() ? OutcomeReason::EmptyText : OutcomeReason::TextTooLong, refusal,
                             RecordLength(trimmed, ends));
        return kExitFailure;
    }

    // The files too are read, and refused, before the key is asked for.
    OutgoingFiles outgoing;
    for (const std::u16string &path : options.attachments) {
        const AttachOutcome added = outgoing.add(path);
        if (added.added()) continue;
        PrintError(AttachRefusalText(added, entryText, LocaleNumbers()));
        // More --attach than a message carries is wrong usage; the rest are
        // faults of the files.
        return added.refusal == AttachRefusal::TooManyFiles ? kExitUsage : kExitFailure;
    }

    int exitCode = kExitFailure;
    auto key = ObtainKey(options.keyFile, KeyRequest::Encrypt, &exitCode);
    if (!key) return exitCode;

    MessageRoutines routines;
    const EngineSession session(routines);
    if (!session.ready()) {
        EraseKeyCopy(*key);
        return kExitFailure;
    }

    routines.setLineEnds(ends);
    const auto confirm = [&](std::size_t n, std::u16string_view characters) {
        const std::u16string warning =
            Text(entries::kUnmappableText, {FormatInteger(static_cast<std::int64_t>(n), LocaleNumbers()),
                                            UnmappableCharactersText(characters, entryText, LocaleNumbers())});
        if (options.strict) {
            PrintError(warning);
            PrintHint(GetText(entries::kStrictRefused));
            return false;
        }
        PrintWarning(warning);
        return true;
    };
    const EncryptOutcome outcome = routines.EncryptMessage(text, *key, confirm, outgoing.files());
    EraseKeyCopy(*key);
    if (outcome.cancelled) return kExitFailure;
    if (!outcome.succeeded) {
        reportEncryptFailure(outcome.reason, outcome.notice, RecordLength(outcome.text, ends));
        return kExitFailure;
    }
    // The names as they travel, which may differ from the files' own.
    listFiles(outgoing.files());

    if (options.clipboard) {
        ClipboardFailure failure = ClipboardFailure::None;
        std::u16string reason;
        // The message is printable ASCII with CR LF line ends.
        const std::u16string message(outcome.messageText.begin(), outcome.messageText.end());
        if (!WriteClipboard(message, &failure, &reason)) {
            reportClipboardFailure(failure, reason);
            return kExitFailure;
        }
        PrintNote(noticeText(MessageSizeNotice(outcome.result)));
        return kExitSuccess;
    }
    if (!writeResult(options.output, outcome.messageText)) return kExitFailure;
    return kExitSuccess;
}

int RunDecrypt(const Options &options) {
    std::u16string text;
    if (options.clipboard) {
        ClipboardFailure failure = ClipboardFailure::None;
        std::u16string reason;
        auto clip = ReadClipboard(&failure, &reason);
        if (!clip) {
            reportClipboardFailure(failure, reason);
            return kExitFailure;
        }
        text = std::move(*clip);
    } else {
        auto input = readInputText(options.input, InputReading::AsGiven);
        if (!input) return kExitFailure;
        text = std::move(*input);
    }

    OutcomeReason refused = OutcomeReason::Succeeded;
    if (const MessageNotice refusal = DecryptTextRefusal(text, &refused); !refusal.isEmpty()) {
        DecryptOutcome early;
        early.reason = refused;
        early.notice = refusal;
        reportDecryptFailure(early, options);
        return kExitFailure;
    }

    int exitCode = kExitFailure;
    auto key = ObtainKey(options.keyFile, KeyRequest::Decrypt, &exitCode);
    if (!key) return exitCode;

    MessageRoutines routines;
    const EngineSession session(routines);
    if (!session.ready()) {
        EraseKeyCopy(*key);
        return kExitFailure;
    }

    routines.setTolerantSearch(!options.noTolerant);
    const DecryptOutcome outcome = routines.DecryptMessage(text, *key);
    EraseKeyCopy(*key);
    if (!outcome.succeeded) {
        reportDecryptFailure(outcome, options);
        return kExitFailure;
    }

    if (outcome.recoveredTolerantly) PrintRemark(noticeText(outcome.recoveryNotice));
    listFiles(outcome.files);
    // The files first, as they can be taken back if the text cannot be
    // written; text already written to a pipe could not.
    AttachmentSaver attachments(options.saveAttachmentsDir);
    if (!options.saveAttachmentsDir.empty() && !attachments.Save(outcome.files)) return kExitFailure;
    // The record holds CR LF and leaves the last line open, as the text box
    // of a Windows peer does; a text file here ends every line with the
    // system's line end, and the tools that read it (and the shell prompt
    // after it) expect that. Scripts that want the record's bytes keep them.
    std::string written = ToUtf8(outcome.text);
    if (!options.keepLineEnds) written = TextFileLines(written, ToUtf8(TextLineEnd()));
    if (!writeResult(options.output, written)) return kExitFailure;
    attachments.Keep();
    return kExitSuccess;
}

int RunChecksum(const Options &options) {
    int exitCode = kExitFailure;
    auto key = ObtainKey(options.keyFile, KeyRequest::Checksum, &exitCode);
    if (!key) return exitCode;
    const KeyRefusalResult refusal = KeyRefusal(*key, KeyPurpose::Message);
    std::u16string reduced = ReducedKey(*key);
    const int checksum = KeyChecksum(reduced);
    EraseKeyCopy(reduced);
    EraseKeyCopy(*key);
    const bool admissible = !refusal.refused();
    const std::u16string line = Decimal(checksum) + u' ' +
                                GetText(admissible ? entries::kKeyAdmissible : entries::kKeyNotAdmissible) + u'\n';
    if (!writeResult({}, ToUtf8(line))) return kExitFailure;
    if (!admissible) {
        PrintError(Text(entries::kKeyTooShort, {Decimal(refusal.length)}));
        return kExitFailure;
    }
    return kExitSuccess;
}

int RunSentences(const Options &options) {
    std::uint32_t seed = 1;
    if (!options.seed.empty()) {
        const auto parsed = parseSeed(options.seed);
        if (!parsed) {
            PrintError(Text(entries::kBadSeed, {options.seed}));
            return kExitUsage;
        }
        seed = *parsed;
    }
    MessageRoutines routines;
    EngineLibrary &library = routines.engineLibrary();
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
    const int32_t length = mt(static_cast<int32_t>(seed), buffer);
    // The generator writes CR LF, as a Windows text box holds it; written
    // out, the lines end as the decrypted text's do on this system.
    std::string_view sentences(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
    if (sentences.ends_with("\r\n")) sentences.remove_suffix(2);  // TextFileLines closes the last line itself
    if (!writeResult(options.output, ToUtf8(TextFileLines(FromUtf8(sentences), TextLineEnd()))))
        return kExitFailure;
    return kExitSuccess;
}

}  // namespace tessaline::cli
