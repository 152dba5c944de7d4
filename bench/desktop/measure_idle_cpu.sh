#!/usr/bin/env bash
# measure_idle_cpu.sh [BUILD_DIR] [SECONDS]: the CPU time an idle tessaline
# uses while another program (xclip) holds 10 MB of text on the clipboard,
# over SECONDS (default 60) on a private Xvfb display, read from /proc.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
seconds=${2:-60}
source "$root/scripts/setup.sh"
tsn_require_packages xvfb xclip xdotool
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 -u "$fd" display
export DISPLAY=":$display" HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# 10 MB of printable text, held by xclip (it stays to serve the selection).
head -c 7864320 /dev/urandom | base64 -w 0 >"$work/clip.txt"
xclip -selection clipboard -i "$work/clip.txt" 2>/dev/null &
pids+=($!)
sleep 1

"$build/bin/tessaline" >"$work/app.log" 2>&1 &
app=$!
pids+=($app)
# Let start-up and the one read of the clipboard pass.
sleep 5
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks "$app")
sleep "$seconds"
after=$(ticks "$app")
# SCREENSHOT=file keeps a picture, to see the clipboard's size in the window.
[ -n "${SCREENSHOT:-}" ] && import -window root "$SCREENSHOT"
label=$(xdotool search --all --pid "$app" --name "Tessaline" >/dev/null && echo ok || echo "window missing")
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v w="$label" 'BEGIN {
  printf "idle CPU over %d s with 10 MB on the clipboard: %.2f s of CPU = %.3f %% of one core (%s)\n",
         s, t / hz, 100 * t / hz / s, w }'
