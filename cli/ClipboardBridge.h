// The system clipboard, reached through the helper program
// tessaline-clipboard beside this one (see ClipboardProtocol.h). The command
// line itself stays a console program without a display connection.
#pragma once

#include <optional>

#include <QString>

namespace tessaline::cli {

enum class ClipboardFailure { None, NoDisplay, Failed };

// The clipboard's text (empty when it holds no text).
std::optional<QString> ReadClipboard(ClipboardFailure *failure, QString *detail);

// Puts text on the clipboard; returns once it is there. On X11 the helper
// goes on serving it after this program has ended.
bool WriteClipboard(const QString &text, ClipboardFailure *failure, QString *detail);

}  // namespace tessaline::cli
