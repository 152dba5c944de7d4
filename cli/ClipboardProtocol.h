// How tessaline-cli and its clipboard helper, tessaline-clipboard, talk on
// Linux. The helper is the only part that links a toolkit and opens a display
// connection, so the command itself runs on machines without X11, Wayland or
// GL libraries and starts without loading them.
#pragma once

namespace tessaline::cli::clipboard {

// The helper's file name, beside tessaline-cli.
inline constexpr char kHelperName[] = "tessaline-clipboard";

// argv[1] of the helper. Read: the clipboard's text, UTF-8, on standard
// output. Hold: the text on standard input goes onto the clipboard; once it
// is there the helper writes kHeldAnswer and closes standard output, then
// keeps serving the clipboard until another program takes it over (on X11
// the clipboard lives only as long as its owner).
inline constexpr char kReadSwitch[] = "--read";
inline constexpr char kHoldSwitch[] = "--hold";
inline constexpr char kHeldAnswer[] = "ok\n";

// Exit statuses of the helper.
inline constexpr int kHelperOk = 0;
inline constexpr int kHelperFailed = 1;
inline constexpr int kHelperUsage = 2;
inline constexpr int kHelperNoDisplay = 3;

// How long the command waits for the helper to read the clipboard.
inline constexpr int kHelperTimeoutSeconds = 15;

}  // namespace tessaline::cli::clipboard
