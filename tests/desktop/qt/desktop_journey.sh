#!/usr/bin/env bash
# desktop_journey.sh BIN_DIR ARTEFACT_DIR
#
# Starts the built tessaline on its own Xvfb display and does what a user
# does: sets a key through the key dialog, types a text, encrypts, and hands
# what the X clipboard then holds to tessaline-cli, which must decrypt it to
# the typed text. Then the two ways the start can fail: no engine library, no
# text table; each shows its message and ends with a non-zero status. A
# screenshot of the main window is left in ARTEFACT_DIR.
set -euo pipefail
bin=$1
artefacts=$2
mkdir -p "$artefacts"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "desktop_journey: $*" >&2; exit 1; }

# Our own display: Xvfb picks a free number and tells it through a pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 -u "$fd" display || fail "Xvfb did not start"
export DISPLAY=":$display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# Settings and anything else per user go to the temporary folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

key="Correct Horse Battery Staple"
text="Hello from the desktop"
printf '%s\n' "$key" >"$work/key"

# The window of process pid whose title matches name, once it is mapped.
window_of() {
  local pid=$1 name=$2 id
  for _ in $(seq 450); do
    id=$(xdotool search --all --onlyvisible --pid "$pid" --name "$name" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
press() { xdotool windowfocus --sync "$1" key --clearmodifiers "$2"; }

"$bin/tessaline" >"$work/app.log" 2>&1 &
app=$!
pids+=($app)
main=$(window_of "$app" "Tessaline") || fail "the main window did not appear"

# At start the focus is on the Key button; Space opens the key dialog.
press "$main" space
dialog=$(window_of "$app" "encryption key") || fail "the key dialog did not open"
sleep 0.5
xdotool windowfocus --sync "$dialog" type --delay 20 "$key"
# From the key field, Tab passes the conceal box and reaches Yes.
xdotool windowfocus --sync "$dialog" key Tab key Tab key space
closed=""
for _ in $(seq 300); do
  xdotool search --all --onlyvisible --pid "$app" --name "encryption key" >/dev/null 2>&1 || { closed=1; break; }
  sleep 0.1
done
[ -n "$closed" ] || fail "the key dialog did not close with Yes"

# Into the text box (top left of the window, under the mode options) and type.
xdotool mousemove --window "$main" 60 80 click 1
xdotool windowfocus --sync "$main" type --delay 20 "$text"
import -window root "$artefacts/desktop_main_window.png" || true

# Encrypt by its access key, wherever the layout puts the button.
press "$main" alt+e
# Two boxes: encrypted, then on the clipboard with its size. Return closes each.
for box in encrypted size; do
  id=""
  for _ in $(seq 300); do
    id=$(xdotool search --all --onlyvisible --pid "$app" --name "^(Encryption|Ready to send)$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && [ "$id" != "${previous:-}" ] && break
    id=""
    sleep 0.1
  done
  [ -n "$id" ] || fail "no message box ($box) after Encrypt"
  previous=$id
  press "$id" Return
done
message=$(xclip -o -selection clipboard) || fail "the clipboard holds nothing"
xclip -o -selection clipboard >"$work/mail.txt"
decrypted=$("$bin/tessaline-cli" decrypt --key-file "$work/key" "$work/mail.txt") || fail "tessaline-cli could not decrypt"
[ "$decrypted" = "$text" ] || fail "decrypted '$decrypted', typed '$text'"
# The clipboard holds the message lines exactly, CR LF included.
grep -q $'\r$' "$work/mail.txt" || fail "the message lines do not end in CR LF"

# Quit, by its access key, ends the application with status 0.
press "$main" alt+q
wait "$app" || fail "quit ended with status $?"

# Start-up failures: a folder with the application and the table but no
# engine library, and one without the table either.
start_failure() {
  local folder=$1 expected=$2 pid id status
  "$folder/tessaline" >"$work/fail.log" 2>&1 &
  pid=$!
  pids+=($pid)
  id=$(window_of "$pid" ".*") || fail "no message at start-up in $folder"
  press "$id" Return
  status=0
  wait "$pid" || status=$?
  [ "$status" = "$expected" ] || fail "start-up in $folder ended with $status, not $expected"
}
mkdir -p "$work/nolib" "$work/notable"
cp "$bin/tessaline" "$bin/tsn_e.dat" "$work/nolib/"
cp "$bin/tessaline" "$work/notable/"
start_failure "$work/nolib" 3
start_failure "$work/notable" 2
echo "desktop_journey: passed"
