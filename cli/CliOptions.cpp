#include "CliOptions.h"

#include <algorithm>

#include <QList>

#include "CliTexts.h"

namespace tessaline::cli {

namespace {

constexpr unsigned bit(Command c) { return 1u << static_cast<unsigned>(c); }
constexpr unsigned kEveryCommand = bit(Command::Encrypt) | bit(Command::Decrypt) | bit(Command::Checksum) |
                                   bit(Command::Sentences);

struct CommandSpec {
    const char16_t *name;
    Command command;
};

const CommandSpec kCommands[] = {
    {u"encrypt", Command::Encrypt},
    {u"decrypt", Command::Decrypt},
    {u"checksum", Command::Checksum},
    {u"sentences", Command::Sentences},
};

// Every option once: its name, where its value or its switch goes, and the
// commands that take it; the others refuse it rather than ignore it.
struct OptionSpec {
    const char16_t *name;
    const char16_t *shortName;  // or nullptr
    QString Options::*value;    // for an option with a value
    bool Options::*flag;        // for a switch
    unsigned commands;
    QStringList Options::*list = nullptr;  // for an option given once per value
};

const char16_t kLanguageOption[] = u"--language";

const OptionSpec kOptions[] = {
    {u"--key-file", u"-k", &Options::keyFile, nullptr,
     bit(Command::Encrypt) | bit(Command::Decrypt) | bit(Command::Checksum)},
    {u"--output", u"-o", &Options::output, nullptr,
     bit(Command::Encrypt) | bit(Command::Decrypt) | bit(Command::Sentences)},
    {u"--clipboard", nullptr, nullptr, &Options::clipboard, bit(Command::Encrypt) | bit(Command::Decrypt)},
    {u"--strict", nullptr, nullptr, &Options::strict, bit(Command::Encrypt)},
    {u"--attach", nullptr, nullptr, nullptr, bit(Command::Encrypt), &Options::attachments},
    {u"--keep-line-ends", nullptr, nullptr, &Options::keepLineEnds, bit(Command::Encrypt)},
    {u"--save-attachments", nullptr, &Options::saveAttachmentsDir, nullptr, bit(Command::Decrypt)},
    {u"--no-tolerant", nullptr, nullptr, &Options::noTolerant, bit(Command::Decrypt)},
    {kLanguageOption, nullptr, &Options::language, nullptr, kEveryCommand},
    {u"--help", u"-h", nullptr, &Options::help, kEveryCommand},
    {u"--version", u"-V", nullptr, &Options::version, kEveryCommand},
};

const OptionSpec *optionNamed(QStringView name) {
    for (const OptionSpec &spec : kOptions) {
        if (name == QStringView(spec.name) || (spec.shortName && name == QStringView(spec.shortName)))
            return &spec;
    }
    return nullptr;
}

const CommandSpec *commandNamed(QStringView name) {
    for (const CommandSpec &spec : kCommands) {
        if (name == QStringView(spec.name)) return &spec;
    }
    return nullptr;
}

QString commandName(Command c) {
    for (const CommandSpec &spec : kCommands) {
        if (spec.command == c) return QString::fromUtf16(spec.name);
    }
    return {};
}

// An option as the user wrote it ("-o" or "--output"), so that a message
// names what is on the command line.
struct SeenOption {
    const OptionSpec *spec;
    QString written;
};

QString writtenName(const QList<SeenOption> &seen, bool Options::*flag, QString Options::*value) {
    for (const SeenOption &option : seen) {
        if ((flag && option.spec->flag == flag) || (value && option.spec->value == value)) return option.written;
    }
    return {};
}

int editDistance(QStringView a, QStringView b) {
    QList<int> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The long option an unknown one most likely meant: the only one it begins,
// or the nearest within a couple of typing slips. A one-letter option is
// too short to guess from.
QString closestOption(QStringView name) {
    if (name.size() < 3) return {};
    const OptionSpec *prefixOf = nullptr;
    int prefixCount = 0;
    const OptionSpec *nearest = nullptr;
    int nearestDistance = 0;
    for (const OptionSpec &spec : kOptions) {
        const QStringView longName(spec.name);
        if (name.size() >= 4 && longName.startsWith(name)) {
            prefixOf = &spec;
            ++prefixCount;
        }
        const int distance = editDistance(name, longName);
        if (!nearest || distance < nearestDistance) {
            nearest = &spec;
            nearestDistance = distance;
        }
    }
    if (prefixCount == 1) return QString::fromUtf16(prefixOf->name);
    const int allowed = std::max<int>(2, static_cast<int>(name.size()) / 4);
    return nearest && nearestDistance <= allowed ? QString::fromUtf16(nearest->name) : QString();
}

bool isOption(const QString &arg) { return arg.startsWith(u'-') && arg != u"-"; }

// "--name=value" gives the name and the value; anything else is a name.
QStringView nameOf(const QString &arg, QString *value, bool *hasValue) {
    const qsizetype eq = arg.indexOf(u'=');
    *hasValue = arg.startsWith(u"--") && eq > 0;
    if (!*hasValue) return arg;
    *value = arg.mid(eq + 1);
    return QStringView(arg).left(eq);
}

}  // namespace

std::optional<Options> ParseOptions(const QStringList &arguments, UsageError *error) {
    Options o;
    QStringList positional;
    QList<SeenOption> seen;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (optionsEnded || !isOption(arg)) {
            positional << arg;
            continue;
        }
        if (arg == u"--") {
            optionsEnded = true;
            continue;
        }
        QString value;
        bool hasValue = false;
        const QStringView name = nameOf(arg, &value, &hasValue);
        const OptionSpec *spec = optionNamed(name);
        // A switch takes no value: "--strict=no" is not "--strict".
        if (!spec || (spec->flag && hasValue)) {
            *error = {entries::kUnknownOption, {arg}};
            if (!spec) error->suggestion = closestOption(name);
            return std::nullopt;
        }
        if (spec->flag) {
            o.*(spec->flag) = true;
        } else {
            if (!hasValue) {
                if (i + 1 >= arguments.size()) {
                    *error = {entries::kMissingValue, {name.toString()}};
                    return std::nullopt;
                }
                value = arguments[++i];
            }
            // An empty value is what a script passes when its variable is
            // unset. Taken as "not given" it would send a decrypted text to
            // standard output, into a pipe or a log, instead of a file.
            if (value.isEmpty()) {
                *error = {entries::kMissingValue, {name.toString()}};
                return std::nullopt;
            }
            if (spec->list)
                (o.*(spec->list)).append(value);
            else
                o.*(spec->value) = value;
        }
        seen << SeenOption{spec, name.toString()};
    }
    if (o.help || o.version) return o;

    if (positional.isEmpty()) {
        *error = {entries::kSeeHelp, {}};
        error->noCommand = true;
        return std::nullopt;
    }
    const QString word = positional.takeFirst();
    const CommandSpec *command = commandNamed(word);
    if (!command) {
        *error = {entries::kUnknownCommand, {word}};
        return std::nullopt;
    }
    o.command = command->command;
    for (const SeenOption &option : seen) {
        if ((option.spec->commands & bit(o.command)) == 0) {
            *error = {entries::kOptionNotHere, {option.written, commandName(o.command)}};
            return std::nullopt;
        }
    }
    o.language = o.language.toLower();
    if (!o.language.isEmpty() && o.language != u"en" && o.language != u"de") {
        *error = {entries::kUnknownLanguage, {o.language}};
        return std::nullopt;
    }

    const bool takesInput = o.command == Command::Encrypt || o.command == Command::Decrypt;
    const bool takesSeed = o.command == Command::Sentences;
    if ((takesInput || takesSeed) && !positional.isEmpty()) {
        (takesSeed ? o.seed : o.input) = positional.takeFirst();
    }
    if (!positional.isEmpty()) {
        *error = {entries::kTooManyArguments, {positional.first()}};
        return std::nullopt;
    }
    // The clipboard replaces the output of encrypt and the input of decrypt.
    if (o.clipboard && o.command == Command::Encrypt && !o.output.isEmpty()) {
        *error = {entries::kConflictingOptions, {writtenName(seen, &Options::clipboard, nullptr),
                                                 writtenName(seen, nullptr, &Options::output)}};
        return std::nullopt;
    }
    if (o.clipboard && o.command == Command::Decrypt && !o.input.isEmpty()) {
        *error = {entries::kConflictingOptions, {writtenName(seen, &Options::clipboard, nullptr), o.input}};
        return std::nullopt;
    }
    // Standard input can carry the key or the text, not both.
    const bool textFromStdin = (o.command == Command::Encrypt || o.command == Command::Decrypt) && !o.clipboard &&
                               (o.input.isEmpty() || o.input == u"-");
    if (o.keyFile == u"-" && textFromStdin) {
        *error = {entries::kKeyAndTextFromStdin, {}};
        return std::nullopt;
    }
    return o;
}

QString RequestedLanguage(const QStringList &arguments) {
    QString language;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == u"--") break;
        QString value;
        bool hasValue = false;
        if (!isOption(arg) || nameOf(arg, &value, &hasValue) != QStringView(kLanguageOption)) continue;
        if (!hasValue) {
            if (i + 1 >= arguments.size()) break;
            value = arguments[++i];
        }
        language = value.toLower();
    }
    return language;
}

}  // namespace tessaline::cli
