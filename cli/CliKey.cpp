#include "CliKey.h"

#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "CoreStrings.h"
#include "KeyPrompt.h"
#include "KeyRules.h"
#include "ProgramText.h"

namespace tessaline::cli {

namespace {

constexpr int kKeyAttempts = 3;

QString keyPrompt() {
    return QStringLiteral("%1 (%2): ").arg(GetText(entries::kEnterTheKey), GetText(entries::kKeyRule));
}

QString checksumLine(const QString &key) {
    return GetText(entries::kChecksum) + u' ' +
           QString::number(KeyChecksum(ReducedKey(key))).rightJustified(4, u'0') + u'\n';
}

}  // namespace

QString KeyRefusalText(const QString &key, KeyPurpose purpose) {
    const KeyRefusalResult refusal = KeyRefusal(key, purpose);
    switch (refusal.reason) {
    case KeyRefusalReason::None: break;
    case KeyRefusalReason::Unmappable: return Text(entries::kKeyUnmappable, ToQString(refusal.characters));
    case KeyRefusalReason::TooLong: return GetText(entries::kKeyTooLong);
    case KeyRefusalReason::TooShort: return Text(entries::kKeyTooShort, refusal.length);
    }
    return {};
}

std::optional<QString> ObtainKey(const QString &keyFile, KeyRequest request, int *exitCode) {
    const KeyPurpose purpose = request == KeyRequest::Checksum ? KeyPurpose::Checksum : KeyPurpose::Message;
    if (!keyFile.isEmpty()) {
        QString reason;
        const auto line = ReadKeyFile(keyFile, &reason);
        if (!line) {
            PrintError(Text(entries::kCannotRead, DisplayName(keyFile, false), reason));
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        const QString key = NormaliseQuickKey(*line);
        if (key.isEmpty()) {
            PrintError(Text(entries::kEmptyKeyFile, DisplayName(keyFile, false)));
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        if (const QString refusal = KeyRefusalText(key, purpose); !refusal.isEmpty()) {
            PrintError(refusal);
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        return key;
    }

    if (!TerminalAvailable()) {
        PrintError(GetText(entries::kNoKeyGiven));
        *exitCode = kExitUsage;
        return std::nullopt;
    }
    // A mistyped key is asked for again, as a dialog would stay open; the
    // reason goes to the terminal, where the one typing reads it, and only
    // the last one becomes the command's error.
    QString key;
    for (int attempt = 1;; ++attempt) {
        const auto typed = AskOnTerminal(keyPrompt());
        if (!typed) {  // input ended (Ctrl-D)
            PrintError(GetText(entries::kNoKeyEntered));
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        key = NormaliseQuickKey(*typed);
        const QString refusal = key.isEmpty() ? GetText(entries::kNoKeyEntered) : KeyRefusalText(key, purpose);
        if (refusal.isEmpty()) break;
        if (attempt == kKeyAttempts) {
            PrintError(refusal);
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        TellOnTerminal(refusal + u'\n');
    }
    if (request == KeyRequest::Encrypt) {
        TellOnTerminal(checksumLine(key));
        const auto again = AskOnTerminal(GetText(entries::kRepeatKey) + QStringLiteral(": "));
        if (!again || NormaliseQuickKey(*again) != key) {
            PrintError(GetText(entries::kKeysDiffer));
            *exitCode = kExitFailure;
            return std::nullopt;
        }
    }
    return key;
}

}  // namespace tessaline::cli
