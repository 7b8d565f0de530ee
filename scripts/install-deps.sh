#!/bin/sh
# Installs the Debian 12 packages this project needs to build, run and test, and only those
# that are missing. Runs without a terminal (CI). Needs root, or sudo when not root.
set -eu

PACKAGES="
cmake
ninja-build
g++
clang-format
qt6-base-dev
qt6-base-dev-tools
libqt6svg6
qt6-svg-dev
qt6-charts-dev
libqt6opengl6-dev
xvfb
xauth
xdotool
imagemagick
fonts-wine
fontconfig
libxcb1-dev
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "install-deps: all packages present"
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "install-deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
