#include "CliOptions.h"

#include "CliTexts.h"

namespace tessaline::cli {

namespace {

std::optional<Command> commandNamed(const QString &name) {
    if (name == u"encrypt") return Command::Encrypt;
    if (name == u"decrypt") return Command::Decrypt;
    if (name == u"checksum") return Command::Checksum;
    if (name == u"sentences") return Command::Sentences;
    return std::nullopt;
}

QString commandName(Command c) {
    switch (c) {
    case Command::Encrypt: return QStringLiteral("encrypt");
    case Command::Decrypt: return QStringLiteral("decrypt");
    case Command::Checksum: return QStringLiteral("checksum");
    case Command::Sentences: return QStringLiteral("sentences");
    case Command::None: break;
    }
    return {};
}

// Which options each command takes; the rest are refused rather than ignored.
bool allowed(Command c, const QString &option) {
    if (option == u"--language") return true;
    switch (c) {
    case Command::Encrypt:
        return option == u"--key-file" || option == u"-o" || option == u"--clipboard" || option == u"--strict";
    case Command::Decrypt:
        return option == u"--key-file" || option == u"-o" || option == u"--clipboard" ||
               option == u"--save-attachments";
    case Command::Checksum: return option == u"--key-file";
    case Command::Sentences: return option == u"-o";
    case Command::None: break;
    }
    return false;
}

}  // namespace

std::optional<Options> ParseOptions(const QStringList &arguments, UsageError *error) {
    Options o;
    QStringList positional;
    QStringList seen;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (optionsEnded || !arg.startsWith(u'-') || arg == u"-") {
            positional << arg;
            continue;
        }
        if (arg == u"--") {
            optionsEnded = true;
            continue;
        }
        if (arg == u"--help" || arg == u"-h") {
            o.help = true;
            continue;
        }
        if (arg == u"--version") {
            o.version = true;
            continue;
        }
        QString name = arg;
        QString value;
        bool hasValue = false;
        const qsizetype eq = arg.indexOf(u'=');
        if (arg.startsWith(u"--") && eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            hasValue = true;
        }
        const bool takesValue = name == u"-o" || name == u"--key-file" || name == u"--save-attachments" ||
                                name == u"--language";
        const bool isFlag = name == u"--clipboard" || name == u"--strict";
        if (!takesValue && !isFlag) {
            *error = {entries::kUnknownOption, arg, {}};
            return std::nullopt;
        }
        if (takesValue && !hasValue) {
            if (i + 1 >= arguments.size()) {
                *error = {entries::kMissingValue, name, {}};
                return std::nullopt;
            }
            value = arguments[++i];
        }
        seen << name;
        if (name == u"-o") o.output = value;
        else if (name == u"--key-file") o.keyFile = value;
        else if (name == u"--save-attachments") o.saveAttachmentsDir = value;
        else if (name == u"--language") o.language = value.toLower();
        else if (name == u"--clipboard") o.clipboard = true;
        else if (name == u"--strict") o.strict = true;
    }
    if (o.help || o.version) return o;

    if (positional.isEmpty()) {
        *error = {entries::kSeeHelp, {}, {}};
        return std::nullopt;
    }
    const QString word = positional.takeFirst();
    const auto command = commandNamed(word);
    if (!command) {
        *error = {entries::kUnknownCommand, word, {}};
        return std::nullopt;
    }
    o.command = *command;
    for (const QString &name : seen) {
        if (!allowed(o.command, name)) {
            *error = {entries::kOptionNotHere, name, commandName(o.command)};
            return std::nullopt;
        }
    }
    if (!o.language.isEmpty() && o.language != u"en" && o.language != u"de") {
        *error = {entries::kUnknownLanguage, o.language, {}};
        return std::nullopt;
    }

    const bool takesInput = o.command == Command::Encrypt || o.command == Command::Decrypt;
    const bool takesSeed = o.command == Command::Sentences;
    if ((takesInput || takesSeed) && !positional.isEmpty()) {
        (takesSeed ? o.seed : o.input) = positional.takeFirst();
    }
    if (!positional.isEmpty()) {
        *error = {entries::kTooManyArguments, positional.first(), {}};
        return std::nullopt;
    }
    // The clipboard replaces the output of encrypt and the input of decrypt.
    if (o.clipboard && o.command == Command::Encrypt && !o.output.isEmpty()) {
        *error = {entries::kConflictingOptions, QStringLiteral("--clipboard"), QStringLiteral("-o")};
        return std::nullopt;
    }
    if (o.clipboard && o.command == Command::Decrypt && !o.input.isEmpty()) {
        *error = {entries::kConflictingOptions, QStringLiteral("--clipboard"), o.input};
        return std::nullopt;
    }
    return o;
}

}  // namespace tessaline::cli
