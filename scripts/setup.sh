#!/usr/bin/env bash
# Installs on Debian 12, when it is missing, what building and running
# Scorrino needs; with --tests, also what its tests, benchmarks and fuzz
# targets need. Runs apt-get as root, or through sudo.
#
#   scripts/setup.sh            the game (scripts/play.sh)
#   scripts/setup.sh --tests    the game and its tests (scripts/test.sh)
set -euo pipefail

# The compiler and build tools, libxcb (the game asks the window manager
# for a window's frame), Qt with its X platform plugin and SVG support, and
# the fonts the game draws with (Liberation Sans stands in for Arial).
packages=(
  cmake ninja-build g++ pkg-config libxcb1-dev
  qt6-base-dev qt6-qpa-plugins libqt6svg6
  fonts-dejavu-core fonts-liberation
)
case "${1:-}" in
  "") ;;
  --tests)
    packages+=(
      # the test and benchmark libraries
      libgtest-dev libgmock-dev libbenchmark-dev
      # the end-to-end runs: an X server, input events, a window manager,
      # screenshots and window properties
      xvfb xdotool openbox imagemagick x11-utils
      # the end-to-end runs at other scales (xrdb) and in a Wayland session
      x11-xserver-utils weston xwayland qt6-wayland
      # the check of the installed desktop entry
      desktop-file-utils
      # peak memory of the start-up measurement
      time
      # the fuzz targets
      clang libclang-rt-14-dev
      # the check of the code's style (.clang-format)
      clang-format
    )
    ;;
  *) echo "usage: scripts/setup.sh [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
