#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test the
# game. Does nothing when everything is there.
set -euo pipefail

packages=(
  g++ cmake make pkg-config git
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-liberation
  xvfb xauth x11-utils xdotool
  openbox libxcb1-dev
  clang libclang-rt-14-dev
  clang-tidy clang-format cppcheck
  imagemagick
  appstream desktop-file-utils dpkg-dev file man-db
  libsdl2-dev pulseaudio pulseaudio-utils sox python3-evdev
)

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
