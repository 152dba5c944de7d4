// Running the clipboard helper (ClipboardProtocol.h) from the folder of the
// running program: reading the clipboard through it, and handing it a text to
// hold. Used by the command line for --clipboard and by the desktop
// application when it quits while its text is still on the clipboard.
#pragma once

#include <string>
#include <string_view>

namespace tessaline::clipboard {

enum class HelperOutcome {
    Done,         // read, or held by a helper that goes on alone
    NotRunnable,  // the helper is missing or may not run: error
    SystemError,  // no pipe or no process: error
    NoDisplay,    // no display to reach
    TimedOut,     // no answer within kHelperTimeoutSeconds
    Failed,       // the helper ended without doing it: messages
};

struct HelperRun {
    HelperOutcome outcome = HelperOutcome::Failed;
    int error = 0;         // the system's error number, for NotRunnable and SystemError
    std::string path;      // the helper's path as the system names it
    std::string messages;  // what the helper wrote on its standard error, for Failed
};

// The clipboard's text, UTF-8, into *utf8.
HelperRun ReadWithHelper(std::string *utf8);

// Starts a helper in a session of its own that puts utf8 on the clipboard,
// marked secret when asked, and serves it until another program takes the
// clipboard; returns once it holds it.
HelperRun HoldWithHelper(std::string_view utf8, bool secret);

}  // namespace tessaline::clipboard
