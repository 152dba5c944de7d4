// The command line of tessaline-cli, parsed without side effects.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace tessaline::cli {

enum class Command { None, Encrypt, Decrypt, Checksum, Sentences };

struct Options {
    Command command = Command::None;
    QString input;        // empty or "-": standard input
    QString output;       // empty or "-": standard output
    QString keyFile;
    QString saveAttachmentsDir;
    QString language;     // "en", "de", or empty for the saved setting
    QString seed;         // sentences only
    bool clipboard = false;
    bool strict = false;
    bool help = false;
    bool version = false;
};

// A usage error: a text-table entry with up to two values for its %1 and %2.
struct UsageError {
    int entry = 0;
    QString first;
    QString second;
};

// Parses the arguments after the program name. On a usage error returns no
// options and fills *error.
std::optional<Options> ParseOptions(const QStringList &arguments, UsageError *error);

}  // namespace tessaline::cli
