#!/usr/bin/env bash
# journeys_idle_cpu.sh [BUILD_DIR] [WIN_BUILD_DIR] [SECONDS]: plays the
# journeys both programs share (tests/desktop/journeys) and after each one
# measures the CPU time the program uses over SECONDS (default 30) of idling
# in the state the journey left behind (where it ended, or where one still
# waiting for a mend failed): the Linux program on a private Xvfb,
# tessaline.exe (and its prefix's wineserver) under Wine. Figures, not
# checks: on a busy machine they scatter.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
win=$(cd "${2:-$root/build-win}" && pwd)
seconds=${3:-30}
# The journeys need what the tests need, and Wine.
source "$root/scripts/setup.sh"
tsn_install_packages
tsn_install_wine
artefacts=$(mktemp -d)
trap 'rm -rf "$artefacts"' EXIT
cmake --build "$build" -j2 --target tessaline tessaline-cli journey_drag_source >/dev/null
cmake --build "$win" -j2 --target tessaline window_probe >/dev/null
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== the Linux program"
TSN_IDLE_SECONDS=$seconds QT_QPA_PLATFORM=xcb /usr/bin/python3 "$root/tests/desktop/journeys/qt_driver.py" \
  "$build/bin" "$artefacts/qt" | grep -E "idle CPU|waiting|FAILED"
echo "== tessaline.exe under Wine"
names=$(cd "$root/tests/desktop/journeys" && python3 -c 'import table; print(" ".join("shared_" + j.name for j in table.JOURNEYS))')
# shellcheck disable=SC2086
TSN_IDLE_SECONDS=$seconds TSN_LINUX_BIN="$build/bin" python3 "$root/tests/desktop/win32/run.py" \
  "$win/bin" "$win/packages" "$artefacts/win32" $names | grep -E "idle CPU|waiting|FAILED"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
