#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and play the game
# (./play.sh), and with --tests also what the tests, the static checkers
# and the package's checks need (./test.sh). Does nothing when everything
# is there.
set -euo pipefail

# To build the game and play it.
packages=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev libxcb1-dev
  fonts-liberation fonts-dejavu-core
  libsdl2-dev
  qt6-wayland
)

# To test it, on top of the above.
test_packages=(
  git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth x11-utils xdotool
  openbox
  weston
  clang libclang-rt-14-dev
  clang-tidy clang-format cppcheck
  imagemagick
  appstream desktop-file-utils dpkg-dev file man-db lintian mmdebstrap
  pulseaudio pulseaudio-utils sox python3-evdev
)

case ${1:-} in
  --tests) packages+=("${test_packages[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
