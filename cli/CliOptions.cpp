/*
 * Parses tessaline-cli's arguments in two passes and prints nothing. The first loop stores each
 * option through the member pointers of its kOptions entry and sets aside every word that is not
 * an option. Afterwards the first of those words names the command, each option seen is checked
 * against that command's bit mask, and the remaining words, the language and the option conflicts
 * are checked. Every refusal is returned as a UsageError, an entry plus its values.
 * RequestedLanguage scans the arguments on its own, so a usage error can be told in the language
 * asked for even when ParseOptions fails.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <string_view>

#include "cli/CliTexts.h"
#include "core/text/ProgramText.h"
#include "core/text/Unicode.h"

namespace tessaline::cli {

namespace {

// Encrypt (1) gives 2, Sentences (4) gives 16; bit(Command::None) is 1 and appears in no option's
// mask.
constexpr unsigned bit(Command c) { return 1u << static_cast<unsigned>(c); }
constexpr unsigned kEveryCommand = bit(Command::Encrypt) | bit(Command::Decrypt) | bit(Command::Checksum) |
                                   bit(Command::Sentences);

struct CommandSpec {
    std::u16string_view name;
    Command command;
};

// Command words are matched exactly, case and all.
constexpr CommandSpec kCommands[] = {
    {u"encrypt", Command::Encrypt},
    {u"decrypt", Command::Decrypt},
    {u"checksum", Command::Checksum},
    {u"sentences", Command::Sentences},
};

// Every option once: its name, where its value or its switch goes, and the
// commands that take it; the others refuse it rather than ignore it.
struct OptionSpec {
    std::u16string_view name;
    std::u16string_view shortName;    // or empty
    std::u16string Options::*value;   // for an option with a value
    bool Options::*flag;              // for a switch
    unsigned commands;
    // --attach is the only entry with list set; its value and flag are null, and ParseOptions
    // looks at flag, then list, then value.
    std::vector<std::u16string> Options::*list = nullptr;  // for an option given once per value
};

constexpr std::u16string_view kLanguageOption = u"--language";

// optionNamed takes the first match, and closestOption keeps the first of equally near names, so
// the order here decides ties.
const OptionSpec kOptions[] = {
    {u"--key-file", u"-k", &Options::keyFile, nullptr,
     bit(Command::Encrypt) | bit(Command::Decrypt) | bit(Command::Checksum)},
    {u"--output", u"-o", &Options::output, nullptr,
     bit(Command::Encrypt) | bit(Command::Decrypt) | bit(Command::Sentences)},
    {u"--clipboard", {}, nullptr, &Options::clipboard, bit(Command::Encrypt) | bit(Command::Decrypt)},
    {u"--strict", {}, nullptr, &Options::strict, bit(Command::Encrypt)},
    {u"--attach", {}, nullptr, nullptr, bit(Command::Encrypt), &Options::attachments},
    {u"--keep-line-ends", {}, nullptr, &Options::keepLineEnds, bit(Command::Encrypt) | bit(Command::Decrypt)},
    {u"--save-attachments", {}, &Options::saveAttachmentsDir, nullptr, bit(Command::Decrypt)},
    {u"--no-tolerant", {}, nullptr, &Options::noTolerant, bit(Command::Decrypt)},
    {kLanguageOption, {}, &Options::language, nullptr, kEveryCommand},
    {u"--help", u"-h", nullptr, &Options::help, kEveryCommand},
    {u"--version", u"-V", nullptr, &Options::version, kEveryCommand},
};

// A short name like "-o" is matched only as a whole: nameOf never splits "-o=x", so that stays
// unknown.
const OptionSpec *optionNamed(std::u16string_view name) {
    for (const OptionSpec &spec : kOptions) {
        if (name == spec.name || (!spec.shortName.empty() && name == spec.shortName)) return &spec;
    }
    return nullptr;
}

const CommandSpec *commandNamed(std::u16string_view name) {
    for (const CommandSpec &spec : kCommands) {
        if (name == spec.name) return &spec;
    }
    return nullptr;
}

// Only for messages; Command::None has no entry and gives an empty name.
std::u16string commandName(Command c) {
    for (const CommandSpec &spec : kCommands) {
        if (spec.command == c) return std::u16string(spec.name);
    }
    return {};
}

// An option as the user wrote it ("-o" or "--output"), so that a message
// names what is on the command line.
struct SeenOption {
    const OptionSpec *spec;
    std::u16string written;
};

// The first seen option with the given switch or value member, as it was written, so "-o" is
// reported as "-o" and not "--output".
std::u16string writtenName(const std::vector<SeenOption> &seen, bool Options::*flag,
                           std::u16string Options::*value) {
    for (const SeenOption &option : seen) {
        if ((flag && option.spec->flag == flag) || (value && option.spec->value == value)) return option.written;
    }
    return {};
}

// Levenshtein distance kept in one row: before row[j] is overwritten it is saved in above, which
// becomes the next column's diagonal. "--outpt" against "--output" gives 1.
std::size_t editDistance(std::u16string_view a, std::u16string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The long option an unknown one most likely meant: the only one it begins,
// or the nearest within a couple of typing slips. A one-letter option is
// too short to guess from.
std::u16string closestOption(std::u16string_view name) {
    // Names of one or two characters, such as "-x", get no suggestion.
    if (name.size() < 3) return {};
    const OptionSpec *prefixOf = nullptr;
    int prefixCount = 0;
    const OptionSpec *nearest = nullptr;
    std::size_t nearestDistance = 0;
    for (const OptionSpec &spec : kOptions) {
        // A prefix counts only from four characters on. "--sa" begins only "--save-attachments"
        // and is suggested however far off it is; "--ke" begins "--key-file" and
        // "--keep-line-ends", so the nearest by distance decides.
        if (name.size() >= 4 && spec.name.starts_with(name)) {
            prefixOf = &spec;
            ++prefixCount;
        }
        const std::size_t distance = editDistance(name, spec.name);
        if (!nearest || distance < nearestDistance) {
            nearest = &spec;
            nearestDistance = distance;
        }
    }
    if (prefixCount == 1) return std::u16string(prefixOf->name);
    // At least 2, otherwise a quarter of the length: "--languag" (9 characters) allows 2 and is 1
    // away from "--language".
    const std::size_t allowed = std::max<std::size_t>(2, name.size() / 4);
    return nearest && nearestDistance <= allowed ? std::u16string(nearest->name) : std::u16string();
}

// A lone "-" is standard input and stays a positional word.
bool isOption(std::u16string_view arg) { return arg.starts_with(u'-') && arg != u"-"; }

// "--name=value" gives the name and the value; anything else is a name.
std::u16string_view nameOf(std::u16string_view arg, std::u16string *value, bool *hasValue) {
    const std::size_t eq = arg.find(u'=');
    *hasValue = arg.starts_with(u"--") && eq != std::u16string_view::npos && eq > 0;
    if (!*hasValue) return arg;
    *value = arg.substr(eq + 1);
    return arg.substr(0, eq);
}

std::u16string lowered(std::u16string text) {
    for (char16_t &c : text) c = AsciiLower(c);
    return text;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::u16string> &arguments, UsageError *error) {
    Options o;
    std::vector<std::u16string> positional;
    std::vector<SeenOption> seen;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::u16string &arg = arguments[i];
        // After "--" even "-x" is a positional word, such as a file whose name begins with a dash.
        if (optionsEnded || !isOption(arg)) {
            positional.push_back(arg);
            continue;
        }
        if (arg == u"--") {
            optionsEnded = true;
            continue;
        }
        std::u16string value;
        bool hasValue = false;
        const std::u16string_view name = nameOf(arg, &value, &hasValue);
        const OptionSpec *spec = optionNamed(name);
        // A switch takes no value: "--strict=no" is not "--strict".
        if (!spec || (spec->flag && hasValue)) {
            *error = {entries::kUnknownOption, {arg}};
            // Only a name that is unknown gets a suggestion; a switch given a value
            // ("--strict=no") is refused without one.
            if (!spec) error->suggestion = closestOption(name);
            return std::nullopt;
        }
        if (spec->flag) {
            o.*(spec->flag) = true;
        } else {
            if (!hasValue) {
                // The next argument is taken whatever it looks like: "-o --strict" writes to a
                // file named "--strict".
                if (i + 1 >= arguments.size()) {
                    *error = {entries::kMissingValue, {std::u16string(name)}};
                    return std::nullopt;
                }
                value = arguments[++i];
            }
            // An empty value is what a script passes when its variable is
            // unset. Taken as "not given" it would send a decrypted text to
            // standard output, into a pipe or a log, instead of a file.
            if (value.empty()) {
                *error = {entries::kMissingValue, {std::u16string(name)}};
                return std::nullopt;
            }
            // A list option gathers every occurrence in order; a value option keeps the last, so
            // "-o a -o b" writes to b.
            if (spec->list)
                (o.*(spec->list)).push_back(value);
            else
                o.*(spec->value) = value;
        }
        // Kept with the name part only, without "=value", for the messages below.
        seen.push_back(SeenOption{spec, std::u16string(name)});
    }
    // Help and version return before any command is needed and before options are checked against
    // one.
    if (o.help || o.version) return o;

    if (positional.empty()) {
        *error = {entries::kSeeHelp, {}};
        error->noCommand = true;
        return std::nullopt;
    }
    // The command is the first positional word wherever it stands, so "-o out encrypt in.txt" is
    // accepted.
    const std::u16string word = positional.front();
    positional.erase(positional.begin());
    const CommandSpec *command = commandNamed(word);
    if (!command) {
        *error = {entries::kUnknownCommand, {word}};
        return std::nullopt;
    }
    o.command = command->command;
    // Checked only now, as options may come before the command word.
    for (const SeenOption &option : seen) {
        if ((option.spec->commands & bit(o.command)) == 0) {
            *error = {entries::kOptionNotHere, {option.written, commandName(o.command)}};
            return std::nullopt;
        }
    }
    // Lower-cased before the lookup; on refusal every known code is listed, lower-cased, joined by
    // ", ".
    o.language = lowered(o.language);
    if (!o.language.empty() && !LanguageOfCode(o.language, true)) {
        std::u16string codes;
        for (int language = 0; language < LanguageCount(); ++language)
            codes += (language > 0 ? u", " : u"") + lowered(LanguageCode(language));
        *error = {entries::kUnknownLanguage, {o.language, codes}};
        return std::nullopt;
    }

    const bool takesInput = o.command == Command::Encrypt || o.command == Command::Decrypt;
    const bool takesSeed = o.command == Command::Sentences;
    // Only one positional word is taken, and checksum takes none, so any word after "checksum" is
    // too many.
    if ((takesInput || takesSeed) && !positional.empty()) {
        (takesSeed ? o.seed : o.input) = positional.front();
        positional.erase(positional.begin());
    }
    if (!positional.empty()) {
        *error = {entries::kTooManyArguments, {positional.front()}};
        return std::nullopt;
    }
    // The clipboard replaces the output of encrypt and the input of decrypt.
    if (o.clipboard && o.command == Command::Encrypt && !o.output.empty()) {
        *error = {entries::kConflictingOptions, {writtenName(seen, &Options::clipboard, nullptr),
                                                 writtenName(seen, nullptr, &Options::output)}};
        return std::nullopt;
    }
    // For decrypt any INPUT clashes with --clipboard, "-" included.
    if (o.clipboard && o.command == Command::Decrypt && !o.input.empty()) {
        *error = {entries::kConflictingOptions, {writtenName(seen, &Options::clipboard, nullptr), o.input}};
        return std::nullopt;
    }
    // Standard input can carry the key or the text, not both.
    const bool textFromStdin = takesInput && !o.clipboard && (o.input.empty() || o.input == u"-");
    if (o.keyFile == u"-" && textFromStdin) {
        *error = {entries::kKeyAndTextFromStdin, {}};
        return std::nullopt;
    }
    return o;
}

// Stops at "--", lets the last --language win, takes "--language=de" or "--language de", and
// ignores a final --language that has no value after it.
std::u16string RequestedLanguage(const std::vector<std::u16string> &arguments) {
    std::u16string language;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::u16string &arg = arguments[i];
        if (arg == u"--") break;
        std::u16string value;
        bool hasValue = false;
        if (!isOption(arg) || nameOf(arg, &value, &hasValue) != kLanguageOption) continue;
        if (!hasValue) {
            if (i + 1 >= arguments.size()) break;
            value = arguments[++i];
        }
        language = lowered(value);
    }
    return language;
}

}  // namespace tessaline::cli
