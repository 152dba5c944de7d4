/*
 * Gets the key for one command, either from a key file or typed on the terminal, normalised like
 * the quick key and judged by the key rules for its purpose. Each copy of the key that is no
 * longer needed (the raw line, the typed text, the repeat, a refused key) is passed to
 * EraseKeyCopy before the function moves on. Every failing path prints its reason and sets
 * *exitCode before returning nothing. For Encrypt, the key typed on the terminal is confirmed by a
 * second entry after its checksum is shown.
 */
#include "cli/CliKey.h"

#include "cli/CliTexts.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/KeyPrompt.h"
#include "cli/System.h"
#include "cli/Terminal.h"
#include "core/keys/KeyRefusalText.h"

namespace tessaline::cli {

namespace {

// Three tries in all, counted by attempt in ObtainKey; the third refusal becomes the command's
// error.
constexpr int kKeyAttempts = 3;

std::u16string keyPrompt() { return GetText(entries::kEnterTheKey) + u" (" + GetText(entries::kKeyRule) + u"): "; }

// The checksum of the reduced key, padded to at least four digits: 42 becomes "0042", and 12345 is
// left as it is.
std::u16string checksumLine(std::u16string_view key) {
    std::u16string reduced = ReducedKey(key);
    std::u16string digits = Decimal(KeyChecksum(reduced));
    EraseKeyCopy(reduced);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), u'0');
    return GetText(entries::kChecksum) + u' ' + digits + u'\n';
}

}  // namespace

// The core's refusal carries the key's characters; they are erased once the words are formed, so
// only the text leaves here.
std::u16string KeyRefusalText(std::u16string_view key, KeyPurpose purpose) {
    KeyRefusalResult refusal = KeyRefusal(key, purpose);
    std::u16string text = tessaline::KeyRefusalText(refusal);
    EraseKeyCopy(refusal.characters);
    return text;
}

std::optional<std::u16string> ObtainKey(std::u16string_view keyFile, KeyRequest request, int *exitCode) {
    // Decrypt and Encrypt are both judged as message keys; only Checksum has its own purpose.
    const KeyPurpose purpose = request == KeyRequest::Checksum ? KeyPurpose::Checksum : KeyPurpose::Message;
    ProtectKeyMemory();
    if (!keyFile.empty()) {
        std::u16string reason;
        bool othersMayRead = false;
        auto line = ReadKeyFile(keyFile, &reason, &othersMayRead);
        if (!line) {
            PrintError(Text(entries::kCannotRead, {DisplayName(keyFile, false), reason}));
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        // As a private key of ssh's: the key is used, but the person learns
        // that others can read it too.
        if (othersMayRead) PrintWarning(Text(entries::kKeyFileReadable, {DisplayName(keyFile, false)}));
        // A line of nothing but spaces normalises to empty and is refused as an empty key file.
        std::u16string key = NormaliseQuickKey(*line);
        EraseKeyCopy(*line);
        if (key.empty()) {
            PrintError(Text(entries::kEmptyKeyFile, {DisplayName(keyFile, false)}));
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        if (const std::u16string refusal = KeyRefusalText(key, purpose); !refusal.empty()) {
            EraseKeyCopy(key);
            PrintError(refusal);
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        return key;
    }

    // No key file and no terminal to type on is wrong usage, not a failed read.
    if (!TerminalAvailable()) {
        PrintError(GetText(entries::kNoKeyGiven));
        *exitCode = kExitUsage;
        return std::nullopt;
    }
    // A mistyped key is asked for again, as a dialog would stay open; the
    // reason goes to the terminal, where the one typing reads it, and only
    // the last one becomes the command's error.
    std::u16string key;
    // Leaves only by break when the key is accepted; every other way out returns.
    for (int attempt = 1;; ++attempt) {
        auto typed = AskOnTerminal(keyPrompt());
        if (!typed) {  // input ended (Ctrl-D)
            PrintError(GetText(entries::kNoKeyEntered));
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        key = NormaliseQuickKey(*typed);
        EraseKeyCopy(*typed);
        // An empty line counts as a refused attempt, while ended input (Ctrl-D) gives up at once.
        const std::u16string refusal = key.empty() ? GetText(entries::kNoKeyEntered) : KeyRefusalText(key, purpose);
        if (refusal.empty()) break;
        EraseKeyCopy(key);
        if (attempt == kKeyAttempts) {
            PrintError(refusal);
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        TellOnTerminal(refusal + u'\n');
    }
    // The repeat is asked once and not retried: ended input or a different key both end as
    // kKeysDiffer.
    if (request == KeyRequest::Encrypt) {
        TellOnTerminal(checksumLine(key));
        auto again = AskOnTerminal(GetText(entries::kRepeatKey) + u": ");
        std::u16string repeated = again ? NormaliseQuickKey(*again) : std::u16string();
        const bool same = again && repeated == key;
        if (again) EraseKeyCopy(*again);
        EraseKeyCopy(repeated);
        if (!same) {
            EraseKeyCopy(key);
            PrintError(GetText(entries::kKeysDiffer));
            *exitCode = kExitFailure;
            return std::nullopt;
        }
    }
    return key;
}

}  // namespace tessaline::cli
