# Shared by scripts/run and scripts/test: installs what the build needs and
# configures a build folder. Sourced, not run.

TSN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TSN_PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n libgl-dev xvfb xauth xclip xdotool g++-mingw-w64-i686 binutils-mingw-w64-i686
  dpkg-dev file lintian librsvg2-bin desktop-file-utils appstream
  imagemagick dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 x11-xserver-utils
  icoutils nsis zip"

# tsn_require_packages PACKAGE...: installs the Debian packages that are
# missing when run as root; otherwise names them with the apt-get line to run
# and exits.
tsn_require_packages() {
  local missing=""
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing </dev/null || {
      echo "error: installing the packages failed" >&2; exit 1; }
  else
    echo "These packages are missing. Install them, then run this command again:" >&2
    echo "  sudo apt-get install -y$missing" >&2
    exit 1
  fi
}

# shellcheck disable=SC2086
tsn_install_packages() { tsn_require_packages $TSN_PACKAGES; }

# Wine (32-bit) runs the Windows build's tests; it needs the i386 architecture,
# so it is installed on its own, by the scripts that run Windows programs.
tsn_install_wine() {
  if command -v wine >/dev/null 2>&1 &&
     dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "Wine is missing. Install it, then run this command again:" >&2
    echo "  sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install -y wine wine32" >&2
    exit 1
  fi
  echo "Installing Wine (32-bit)"
  export DEBIAN_FRONTEND=noninteractive
  dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq wine wine32 </dev/null || { echo "error: installing Wine failed" >&2; exit 1; }
}

# tsn_configure DIR [cmake options...]: (re)configure DIR. Cheap when nothing
# changed, and it picks up folders that were added since the last run.
tsn_configure() {
  local dir=$1; shift
  cmake -S "$TSN_ROOT" -B "$TSN_ROOT/$dir" -G Ninja "$@" >"$TSN_ROOT/$dir.configure.log" 2>&1 || {
    cat "$TSN_ROOT/$dir.configure.log" >&2; echo "error: configuring $dir failed" >&2; exit 1; }
}

tsn_build() {
  cmake --build "$TSN_ROOT/$1" -j2 || { echo "error: building $1 failed" >&2; exit 1; }
}

# A compiler cache, when the machine has one, makes rebuilds of other
# checkouts and build folders cheap; the build does not need it.
TSN_LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then
  TSN_LAUNCHER="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
TSN_MAIN_OPTIONS="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSN_WERROR=ON $TSN_LAUNCHER"
