// The system clipboard, reached through a short-lived copy of this program
// that runs as a GUI client. The command line itself stays a console program
// without a display connection; on X11 the copy that writes also keeps
// serving the text after the command has returned, as the clipboard there
// lives only as long as its owner.
#pragma once

#include <optional>

#include <QString>

namespace tessaline::cli {

enum class ClipboardFailure { None, NoDisplay, Failed };

// The clipboard's text (empty when it holds no text).
std::optional<QString> ReadClipboard(ClipboardFailure *failure, QString *detail);

// Puts text on the clipboard; returns once it is there.
bool WriteClipboard(const QString &text, ClipboardFailure *failure, QString *detail);

// The entry point of the helper copy: argv[1] is one of the two service
// switches below. Returns the process exit status.
inline constexpr char kReadSwitch[] = "--internal-read-clipboard";
inline constexpr char kHoldSwitch[] = "--internal-hold-clipboard";
int RunClipboardService(int argc, char **argv);

}  // namespace tessaline::cli
