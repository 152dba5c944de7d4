// Reading the key without putting it on the command line, where it would land
// in shell history and process lists.
#pragma once

#include <optional>

#include <QString>

namespace tessaline::cli {

// The first line of the file ("-": of standard input), without its line end
// (LF or CR LF), decoded as text files are (see DecodeText). Empty optional
// with *error set when the file cannot be read.
std::optional<QString> ReadKeyFile(const QString &path, QString *error);

// Whether a terminal is attached for asking (the controlling terminal can be
// opened), independent of where standard input and output go.
bool TerminalAvailable();

// Shows prompt on the terminal and reads one line with echo off. Empty
// optional when there is no terminal or input ended.
std::optional<QString> AskOnTerminal(const QString &prompt);

// Writes text to the terminal (prompts and checksums stay off standard output).
void TellOnTerminal(const QString &text);

}  // namespace tessaline::cli
