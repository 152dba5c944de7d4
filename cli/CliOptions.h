// The command line of tessaline-cli, parsed without side effects.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaline::cli {

enum class Command { None, Encrypt, Decrypt, Checksum, Sentences };

struct Options {
    Command command = Command::None;
    std::u16string input;        // empty or "-": standard input
    std::u16string output;       // empty (not given) or "-": standard output; -o "" is refused
    std::u16string keyFile;
    std::u16string saveAttachmentsDir;
    std::vector<std::u16string> attachments;  // encrypt: --attach, in the order given
    std::u16string language;     // a language's code, lower-cased ("de"), or empty: see main.cpp
    std::u16string seed;         // sentences only
    bool clipboard = false;
    bool strict = false;
    bool keepLineEnds = false;  // encrypt: line ends into the record as they are;
                                // decrypt: the record's text out as it is
    bool noTolerant = false;    // decrypt: the block search alone
    bool help = false;
    bool version = false;
};

// A usage error: a text-table entry with the values for its %1 and %2, as
// many as it has.
struct UsageError {
    UsageError() = default;
    UsageError(int entry, std::vector<std::u16string> values) : entry(entry), values(std::move(values)) {}

    int entry = 0;
    std::vector<std::u16string> values;
    // For an unknown option: the option it most likely meant, if any.
    std::u16string suggestion;
    // No command was given: the short usage says more than the entry.
    bool noCommand = false;
};

// Parses the arguments after the program name. On a usage error returns no
// options and fills *error.
std::optional<Options> ParseOptions(const std::vector<std::u16string> &arguments, UsageError *error);

// The value of the last --language among the arguments, lower-cased (empty
// for none), so that a usage error can be told in the language asked for.
std::u16string RequestedLanguage(const std::vector<std::u16string> &arguments);

}  // namespace tessaline::cli
