#!/usr/bin/env bash
# measure_startup.sh [BUILD_DIR]: time from starting the program until its
# window is mapped, for tessaline and for a minimal Qt Widgets window of the
# same build, side by side with hyperfine, on a private Xvfb display.
# BUILD_DIR (default build-bench) is configured with -DTSN_BENCH=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
source "$root/scripts/setup.sh"
tsn_require_packages hyperfine xvfb
cmake --build "$build" -j2 --target tessaline tsn_minimal_window tsn_until_mapped tsn tsn_text_table >/dev/null
work=$(mktemp -d)
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 20 -u "$fd" display
export DISPLAY=":$display" HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
bin=$build/bin
hyperfine -N ${HYPERFINE_OPTIONS:-} --warmup 3 --runs "${RUNS:-30}" --export-markdown "$work/startup.md" --export-json "$work/startup.json" \
  -n tessaline "$bin/tsn_until_mapped $bin/tessaline" \
  -n minimal-window "$bin/tsn_until_mapped $bin/tsn_minimal_window"
cat "$work/startup.md"
# On a busy machine the mean scatters; the medians and their ratio say more.
python3 - "$work/startup.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
app, minimal = results["tessaline"], results["minimal-window"]
print("median: tessaline %.1f ms, minimal window %.1f ms, ratio %.2f; minimum ratio %.2f" % (
    app["median"] * 1000, minimal["median"] * 1000, app["median"] / minimal["median"],
    app["min"] / minimal["min"]))
PY
