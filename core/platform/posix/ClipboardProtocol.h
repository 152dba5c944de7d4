// How the programs talk to the clipboard helper, tessaline-clipboard, on
// Linux. The helper is the only part that opens a display connection for the
// command line, so the command itself runs on machines without X11, Wayland
// or GL libraries and starts without loading them; and it keeps serving a
// text after the program that put it there has ended, which the desktop
// application needs when it quits (on X11 the clipboard lives only as long as
// its owner).
#pragma once

namespace tessaline::clipboard {

// The helper's file name, beside the programs.
inline constexpr char kHelperName[] = "tessaline-clipboard";

// argv[1] of the helper. Read: the clipboard's text, UTF-8, on standard
// output. Hold: the text on standard input goes onto the clipboard; once it
// is there the helper writes kHeldAnswer and closes standard output, then
// keeps serving the clipboard until another program takes it over. Hold
// secret: the same, with the text marked so that clipboard histories leave
// it out, as the desktop application marks a decrypted text.
inline constexpr char kReadSwitch[] = "--read";
inline constexpr char kHoldSwitch[] = "--hold";
inline constexpr char kHoldSecretSwitch[] = "--hold-secret";
inline constexpr char kHeldAnswer[] = "ok\n";

// The format that marks a text for clipboard histories to leave out, and its
// value.
inline constexpr char kSecretHintFormat[] = "x-kde-passwordManagerHint";
inline constexpr char kSecretHintValue[] = "secret";

// Exit statuses of the helper.
inline constexpr int kHelperOk = 0;
inline constexpr int kHelperFailed = 1;
inline constexpr int kHelperUsage = 2;
inline constexpr int kHelperNoDisplay = 3;

// How long a program waits for the helper to read or take the clipboard.
inline constexpr int kHelperTimeoutSeconds = 15;

}  // namespace tessaline::clipboard
