// The terminal the person types on, apart from standard input and output,
// which may be files or pipes: keys are asked for there, without echo.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaline::cli {

// Whether a terminal is attached for asking (the controlling terminal, or the
// console, can be opened), independent of where standard input and output go.
bool TerminalAvailable();

// Shows prompt on the terminal and reads one line with echo off; an interrupt
// meanwhile leaves the echo on again. Empty optional when there is no
// terminal or input ended (Ctrl-D; Ctrl-Z on Windows).
std::optional<std::u16string> AskOnTerminal(std::u16string_view prompt);

// Writes text to the terminal (prompts and checksums stay off standard output).
void TellOnTerminal(std::u16string_view text);

}  // namespace tessaline::cli
