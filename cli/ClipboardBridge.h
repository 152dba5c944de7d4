// The system clipboard, text format. On Linux it is reached through the
// helper program tessaline-clipboard beside this one (see
// core/platform/posix/ClipboardProtocol.h), so that the command line itself
// stays a console program without a display connection; on Windows through
// the system's clipboard directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaline::cli {

// Busy: another program holds the clipboard (Windows).
enum class ClipboardFailure { None, NoDisplay, Busy, Failed };

// The clipboard's text (empty when it holds no text). On failure *detail is
// what went wrong, in words for the person.
std::optional<std::u16string> ReadClipboard(ClipboardFailure *failure, std::u16string *detail);

// Puts text on the clipboard; returns once it is there. On X11 the helper
// goes on serving it after this program has ended.
bool WriteClipboard(std::u16string_view text, ClipboardFailure *failure, std::u16string *detail);

}  // namespace tessaline::cli
