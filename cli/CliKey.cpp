#include "CliKey.h"

#include "CliTexts.h"
#include "Console.h"
#include "KeyPrompt.h"
#include "KeyRules.h"
#include "ProgramText.h"

namespace tessaline::cli {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kPromptEntry = 378;      // "Enter the encryption key"
constexpr int kKeyRuleEntry = 124;     // the rule in brackets after it
constexpr int kChecksumEntry = 136;    // "Checksum:"

QString keyPrompt() {
    return GetText(kPromptEntry) + QStringLiteral(" (") + GetText(kKeyRuleEntry) + QStringLiteral("): ");
}

QString checksumLine(const QString &key) {
    return GetText(kChecksumEntry) + u' ' +
           QString::number(KeyChecksum(ReducedKey(key))).rightJustified(4, u'0') + u'\n';
}

}  // namespace

bool CheckKey(const QString &key, bool requireAdmissible) {
    const QString unmappable = KeyUnmappableCharacters(key);
    if (!unmappable.isEmpty()) {
        PrintError(Text(entries::kKeyUnmappable, unmappable));
        return false;
    }
    if (key.size() > intMaxKeyLength) {
        PrintError(GetText(entries::kKeyTooLong));
        return false;
    }
    if (requireAdmissible && !KeyIsAdmissible(key)) {
        PrintError(Text(entries::kKeyTooShort, ReducedKey(key).size()));
        return false;
    }
    return true;
}

std::optional<QString> ObtainKey(const QString &keyFile, KeyPurpose purpose, int *exitCode) {
    const bool requireAdmissible = purpose != KeyPurpose::Checksum;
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
        if (!CheckKey(key, requireAdmissible)) {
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
    if (!CheckKey(key, requireAdmissible)) {
        *exitCode = kExitFailure;
        return std::nullopt;
    }
    if (purpose == KeyPurpose::Encrypt) {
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
