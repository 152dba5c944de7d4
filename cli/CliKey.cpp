#include "CliKey.h"

#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "KeyPrompt.h"
#include "KeyRules.h"
#include "ProgramText.h"

namespace tessaline::cli {

namespace {

constexpr int kPromptEntry = 378;      // "Enter the encryption key"
constexpr int kKeyRuleEntry = 124;     // the rule in brackets after it
constexpr int kChecksumEntry = 136;    // "Checksum:"

QString keyPrompt() {
    return QStringLiteral("%1 (%2): ").arg(GetText(kPromptEntry), GetText(kKeyRuleEntry));
}

QString checksumLine(const QString &key) {
    return GetText(kChecksumEntry) + u' ' +
           QString::number(KeyChecksum(ReducedKey(key))).rightJustified(4, u'0') + u'\n';
}

}  // namespace

bool CheckKey(const QString &key, KeyPurpose purpose) {
    const KeyRefusalResult refusal = KeyRefusal(key, purpose);
    switch (refusal.reason) {
    case KeyRefusalReason::None:
        return true;
    case KeyRefusalReason::Unmappable:
        PrintError(Text(entries::kKeyUnmappable, refusal.characters));
        break;
    case KeyRefusalReason::TooLong:
        PrintError(GetText(entries::kKeyTooLong));
        break;
    case KeyRefusalReason::TooShort:
        PrintError(Text(entries::kKeyTooShort, refusal.length));
        break;
    }
    return false;
}

std::optional<QString> ObtainKey(const QString &keyFile, KeyRequest request, int *exitCode) {
    const KeyPurpose purpose = request == KeyRequest::Checksum ? KeyPurpose::Checksum : KeyPurpose::Message;
    if (!keyFile.isEmpty()) {
        QString reason;
        const auto line = ReadKeyFile(keyFile, &reason);
        if (!line) {
            PrintError(Text(entries::kCannotRead, keyFile, reason));
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        const QString key = NormaliseQuickKey(*line);
        if (key.isEmpty()) {
            PrintError(Text(entries::kEmptyKeyFile, keyFile));
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        if (!CheckKey(key, purpose)) {
            *exitCode = kExitFailure;
            return std::nullopt;
        }
        return key;
    }

    if (!TerminalAvailable()) {
        PrintError(GetText(entries::kNoKey));
        *exitCode = kExitUsage;
        return std::nullopt;
    }
    const auto typed = AskOnTerminal(keyPrompt());
    if (!typed || NormaliseQuickKey(*typed).isEmpty()) {
        PrintError(GetText(entries::kNoKey));
        *exitCode = kExitFailure;
        return std::nullopt;
    }
    const QString key = NormaliseQuickKey(*typed);
    if (!CheckKey(key, purpose)) {
        *exitCode = kExitFailure;
        return std::nullopt;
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
