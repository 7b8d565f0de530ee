#!/bin/sh
# Installs the Debian packages this project needs to build, run and test, and only those that
# are missing, on Debian 12 (bookworm) and Debian 13 (trixie). Runs without a terminal (CI).
# Needs root, or sudo when not root.
#   scripts/install-deps.sh            what the project needs: every build and every test
#   scripts/install-deps.sh --dev      what the dev preset needs to build and run its tests (no
#                                      format check, no fuzzing)
#   scripts/install-deps.sh --roots    what scripts/test-in-root.sh needs on the machine itself
#   scripts/install-deps.sh --package  what building and testing the Debian package needs
set -eu

. /etc/os-release
case "${VERSION_CODENAME:-}" in
bookworm)
    # Qt 6.4: the SVG icon engine and image-format plugins come with the library.
    SVG_PLUGINS="libqt6svg6"
    ;;
trixie)
    # Qt 6.8: they have a package of their own, which only a Recommends of libqt6gui6 names.
    SVG_PLUGINS="libqt6svg6 qt6-svg-plugins"
    ;;
*)
    echo "install-deps: ${PRETTY_NAME:-this system} is neither Debian 12 nor 13; using the Debian 13 names" >&2
    SVG_PLUGINS="libqt6svg6 qt6-svg-plugins"
    ;;
esac

# The dev preset: the build (with Qt's platform interface, the Wayland client library and the
# window protocol's description, for the guard against maximising a fixed-size window), the tests
# on the offscreen platform, the real executable on a virtual X server under a window manager (its
# frames read with x11-utils), the same with Debian's screen reader on a D-Bus
# session and AT-SPI bus of its own (orca, dbus-daemon, at-spi2-core), the window tests and the
# real executable on Qt's Wayland platform under Weston (headless; its screenshooter and debug
# tools come with it), and a small file system in a mount namespace of its own for one test
# (unshare and mount). GMP's C++ classes give the exact rationals of the author's arithmetic.
DEV_PACKAGES="
cmake
ninja-build
g++
ccache
libgmp-dev
qt6-base-dev
qt6-base-dev-tools
qt6-base-private-dev
libwayland-dev
libwayland-bin
wayland-protocols
pkgconf
$SVG_PLUGINS
qt6-svg-dev
xvfb
xauth
xdotool
x11-utils
openbox
wmctrl
orca
dbus-daemon
at-spi2-core
weston
qt6-wayland
fonts-wine
fontconfig
util-linux
mount
"
# Beside it, the format check, the fuzz preset, and the screenshots' grabs.
PACKAGES="
$DEV_PACKAGES
clang-format
clang
libclang-rt-dev
imagemagick
"

if [ "${1:-}" = "--dev" ]; then
    PACKAGES="$DEV_PACKAGES"
elif [ "${1:-}" = "--roots" ]; then
    PACKAGES="debootstrap"
elif [ "${1:-}" = "--package" ]; then
    PACKAGES="
dpkg-dev
file
desktop-file-utils
appstream
lintian
debootstrap
xclip
imagemagick
"
fi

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
