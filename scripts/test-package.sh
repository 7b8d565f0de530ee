#!/bin/sh
# Builds the Debian package with CPack (or takes the one given), checks it with lintian and the
# desktop-entry and AppStream validators, and installs it into a fresh minimal Debian root as a
# user of that release would:
#   - `apt-get install ./<file>.deb` (without recommended packages, so the package's own
#     dependencies must be enough);
#   - starts /usr/bin/vopra-calculator as a normal user from the home folder, on a virtual X
#     server, and sees the main window with the sample catalogue and no error box, and the About
#     window with its picture;
#   - installs Qt's Wayland platform (qt6-wayland, which the package recommends) and starts the
#     program as on a Wayland desktop, beside the virtual X server: Weston, headless, with its
#     socket in the user's runtime folder in the root; Weston's scene graph (`weston-debug scene-graph`)
#     shows the main window natively there, its app ID the desktop entry's ID;
#   - edits the catalogue, sees the program read the edit, removes the package and finds nothing
#     left but the edited catalogue; purges it and finds nothing left at all.
# Before installing, it checks that the package holds the example catalogues of data/catalogues.
#
#   scripts/test-package.sh [file.deb]      (needs root; the root's release: $VOPRA_PACKAGE_SUITE,
#                                            default bookworm)
# The fresh root comes from scripts/lib/debian-root.sh (cached bare root, scratch copy), in
# memory unless VOPRA_ROOT_TMPFS says otherwise (an empty value keeps it on disk).
set -eu
cd "$(dirname "$0")/.."
PROJECT=$(pwd)
SUITE=${VOPRA_PACKAGE_SUITE:-bookworm}
export VOPRA_ROOT_TMPFS="${VOPRA_ROOT_TMPFS-2G}"

if [ "$(id -u)" -ne 0 ]; then
    echo "test-package: needs root (debootstrap, chroot and mounts)" >&2
    exit 2
fi
./scripts/install-deps.sh --dev
./scripts/install-deps.sh --package
. "$PROJECT/scripts/lib/debian-root.sh"
. "$PROJECT/scripts/lib/x-windows.sh"
. "$PROJECT/scripts/lib/ui-geometry.sh"
say() { debian_root_say "$@"; }
fail() {
    echo "test-package: FAILED: $*" >&2
    exit 1
}

WORK=$(mktemp -d /var/tmp/vopra-package.XXXXXX)
XVFB=""
WESTON=""
PROGRAM=""
debian_root_before_cleanup() {
    if [ -n "$PROGRAM" ]; then kill "$PROGRAM" 2>/dev/null; fi
    if [ -n "$WESTON" ]; then kill "$WESTON" 2>/dev/null; fi
    if [ -n "$XVFB" ]; then kill "$XVFB" 2>/dev/null; fi
    rm -rf "$WORK"
}
trap debian_root_exit EXIT
trap 'exit 130' INT TERM HUP

# The package.
if [ $# -ge 1 ]; then
    DEB=$(realpath "$1")
else
    cmake --preset release
    cmake --build --preset release
    cpack --preset release
    # The version, where the project defines it.
    VERSION=$(sed -n 's/^project(VopraCalculator VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    DEB="$PROJECT/build/release/vopra-calculator_${VERSION}_$(dpkg --print-architecture).deb"
fi
[ -f "$DEB" ] || fail "no package $DEB"
say "package $(basename "$DEB"): $(stat -c %s "$DEB") bytes, installed size $(dpkg-deb -f "$DEB" Installed-Size) KiB"

# What can be checked without installing it.
CONFFILE=/etc/vopra-calculator/ZozivEduvodiriz.ini
dpkg-deb -x "$DEB" "$WORK/contents"
dpkg-deb -e "$DEB" "$WORK/control"
[ "$(cat "$WORK/control/conffiles")" = "$CONFFILE" ] || fail "the conffiles are not just $CONFFILE"
dpkg-deb -f "$DEB" Depends | grep -qw fonts-wine || fail "the package does not depend on fonts-wine"
dpkg-deb -f "$DEB" Recommends | grep -qw qt6-wayland || fail "the package does not recommend qt6-wayland"
if dpkg-deb -f "$DEB" Depends | grep -qw qt6-wayland; then fail "the package depends on qt6-wayland"; fi
# The example catalogues, each as the sources hold it, and nothing else in their folder; files of
# the package, not conffiles (the conffiles are the catalogue alone, above).
EXAMPLES=/usr/share/vopra-calculator/catalogues
diff -r "$PROJECT/data/catalogues" "$WORK/contents$EXAMPLES" >"$WORK/examples.diff" 2>&1 \
    || { cat "$WORK/examples.diff"; fail "$EXAMPLES is not data/catalogues"; }
APP_ID=$(basename "$(ls "$WORK"/contents/usr/share/applications/*.desktop)" .desktop)
if readelf --dynamic --wide "$WORK/contents/usr/lib/vopra-calculator/ZozivEduvodiriz" | grep -E '\((RPATH|RUNPATH)\)'; then
    fail "the installed executable has a library search path"
fi
desktop-file-validate "$WORK"/contents/usr/share/applications/*.desktop
appstreamcli validate --no-net "$WORK"/contents/usr/share/metainfo/*.metainfo.xml
lintian_status=0
lintian --display-info --fail-on error,warning "$DEB" >"$WORK/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$WORK/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"
say "lintian, desktop-file-validate and appstreamcli: no errors or warnings"

# A fresh root with the X server's socket folder of this machine, whose virtual screen the
# program uses.
debian_root_new "$SUITE"
debian_root_mount_system
mkdir -p /tmp/.X11-unix
debian_root_mount /tmp/.X11-unix --bind /tmp/.X11-unix
in_root() { chroot "$ROOT" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

cp "$DEB" "$ROOT/tmp/package.deb"
in_root apt-get update -q >"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; fail "apt-get update"; }
in_root apt-get install -y -q --no-install-recommends /tmp/package.deb >>"$WORK/apt.log" 2>&1 \
    || { cat "$WORK/apt.log"; fail "apt-get install ./$(basename "$DEB")"; }
say "installed with its dependencies: $(grep -c '^Setting up' "$WORK/apt.log") packages set up; $(grep '^Fetched' "$WORK/apt.log" | tail -n 1)"
# What a Wayland desktop brings by the package's recommendation; installed before the snapshot
# below, as part of the system the package is removed from.
in_root apt-get install -y -q --no-install-recommends qt6-wayland >>"$WORK/apt.log" 2>&1 \
    || { cat "$WORK/apt.log"; fail "apt-get install qt6-wayland"; }
in_root useradd --create-home --shell /bin/sh reader
USER_ID=$(in_root id -u reader)
GROUP_ID=$(in_root id -g reader)

# The root as it stands with the dependencies but without the package, to compare with later.
in_root apt-get purge -y -q vopra-calculator >>"$WORK/apt.log" 2>&1 || fail "first purge"
snapshot() { # the root's files, less what apt, dpkg, logs, users and running programs change
    (cd "$ROOT" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run -o -path ./tmp \
        -o -path ./var/tmp -o -path ./home -o -path ./root -o -path ./var/lib/dpkg -o -path ./var/lib/apt \
        -o -path ./var/cache -o -path ./var/log \) -prune -o -print) | sort
}
snapshot >"$WORK/before"
in_root apt-get install -y -q --no-install-recommends /tmp/package.deb >>"$WORK/apt.log" 2>&1 \
    || { cat "$WORK/apt.log"; fail "second install"; }
[ "$(readlink "$ROOT/usr/lib/vopra-calculator/ZozivEduvodiriz.ini")" = "$CONFFILE" ] \
    || fail "the program folder does not link the catalogue"

# The virtual screen.
export XAUTHORITY="$WORK/xauthority"
: >"$XAUTHORITY"
# A free display, as xvfb-run -a finds one; the next one when another server takes it first.
N=99
while :; do
    while [ -e "/tmp/.X$N-lock" ]; do N=$((N + 1)); done
    [ "$N" -lt 200 ] || fail "no free display for Xvfb"
    export DISPLAY=":$N"
    xauth add "$DISPLAY" . "$(mcookie)"
    # -noreset: the probe below is its first client, and a server that resets as its last client
    # leaves would close the program's connection if it came in the meantime.
    Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset -auth "$XAUTHORITY" >"$WORK/xvfb.log" 2>&1 &
    XVFB=$!
    for _ in $(seq 1 100); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && break 2
        kill -0 "$XVFB" 2>/dev/null || break
        sleep 0.1
    done
    kill "$XVFB" 2>/dev/null || true
    N=$((N + 1))
done
cp "$XAUTHORITY" "$ROOT/home/reader/.Xauthority"
chown "$USER_ID:$GROUP_ID" "$ROOT/home/reader/.Xauthority"
say "virtual screen $DISPLAY"

# shellcheck disable=SC2016
start_program() {
    : >"$WORK/program.log"
    chroot --userspec="$USER_ID:$GROUP_ID" "$ROOT" /usr/bin/env -i HOME=/home/reader USER=reader LOGNAME=reader \
        PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY" XAUTHORITY=/home/reader/.Xauthority \
        /bin/sh -c 'cd "$HOME" && exec /usr/bin/vopra-calculator' >"$WORK/program.log" 2>&1 &
    PROGRAM=$!
}
# Waits for the first visible window of the program: it must be the main window.
wait_main_window() {
    for _ in $(seq 1 300); do
        kill -0 "$PROGRAM" 2>/dev/null || fail "the program ended at start-up: $(cat "$WORK/program.log")"
        for id in $(xdotool search --onlyvisible --pid "$PROGRAM" 2>/dev/null || true); do
            name=$(xdotool getwindowname "$id")
            [ "$name" = "Vopra Calculator" ] || fail "a window \"$name\" came at start-up: $(cat "$WORK/program.log")"
            MAIN=$id
            return 0
        done
        sleep 0.1
    done
    fail "no main window within 30 s: $(cat "$WORK/program.log")"
}
click() { # click WINDOW NAME: the main window's control NAME, where its layout file puts it
    # shellcheck disable=SC2046
    xdotool mousemove --window "$1" $(ui_centre "$PROJECT/ui/MainUnit.ui" "$2") click 1
}
field_text() { # field_text WINDOW NAME: what the field shows, copied as a user would
    printf '' | xclip -selection clipboard
    click "$1" "$2"
    xdotool key ctrl+a ctrl+c
    for _ in $(seq 1 50); do
        text=$(xclip -selection clipboard -o 2>/dev/null || true)
        [ -n "$text" ] && break
        sleep 0.1
    done
    echo "$text"
}
close_program() {
    click "$MAIN" Button4
    for _ in $(seq 1 100); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$PROGRAM" 2>/dev/null && fail "the program did not end when closed"
    code=0
    wait "$PROGRAM" || code=$?
    PROGRAM=""
    [ "$code" -eq 0 ] || fail "the program ended with $code: $(cat "$WORK/program.log")"
}

# First start, from the home folder.
SAMPLE_QUALITY=$(sed -n '/^\[Book0\]/,/^\[/s/^Quality=//p' "$PROJECT/data/ZozivEduvodiriz.ini")
start_program
wait_main_window
xdotool windowfocus --sync "$MAIN"
shown=$(field_text "$MAIN" Edit1)
[ "$shown" = "$SAMPLE_QUALITY" ] || fail "the first format's quality reads \"$shown\", not \"$SAMPLE_QUALITY\""
say "main window with the sample catalogue (\"$shown\"), no error box"

click "$MAIN" Button3
ABOUT=$(wait_window "$PROGRAM" About) || fail "no About window"
wait_drawn "$ABOUT" >/dev/null || fail "the About window was not drawn"
# The middle 25 by 25 pixels of the picture box, where its layout file puts it: one plain colour
# when it holds no picture.
eval "$(xdotool getwindowgeometry --shell "$ABOUT")"
# shellcheck disable=SC2046
set -- $(ui_rect "$PROJECT/ui/AboutUnit.ui" Image1)
import -window root -crop "25x25+$((X + $1 + ($3 - 25) / 2))+$((Y + $2 + ($4 - 25) / 2))" +repage "$WORK/picture.png"
colours=$(convert "$WORK/picture.png" -format %k info:)
[ "$colours" -ge 8 ] || fail "the About window shows no picture ($colours colours where it should be)"
say "About window with its picture ($colours colours)"
xdotool key Return
wait_gone "$PROGRAM" About || fail "Enter did not close the About window"
close_program
say "closed with exit code 0"

# On a Wayland desktop: Weston, headless, with its socket in the user's runtime folder (mode
# 0700) in the root, handed to the user as a session's is. The X server stays, as XWayland's
# would on such a desktop: Qt must choose Wayland by itself.
RUNTIME_IN_ROOT=/run/user/$USER_ID
mkdir -p "$ROOT$RUNTIME_IN_ROOT"
chown "$USER_ID:$GROUP_ID" "$ROOT$RUNTIME_IN_ROOT"
chmod 0700 "$ROOT$RUNTIME_IN_ROOT"
XDG_RUNTIME_DIR="$ROOT$RUNTIME_IN_ROOT" weston --backend=headless-backend.so --socket=wayland-0 --idle-time=0 \
    --no-config --debug --log="$WORK/weston.log" >"$WORK/weston.out" 2>&1 &
WESTON=$!
for _ in $(seq 1 100); do
    [ -S "$ROOT$RUNTIME_IN_ROOT/wayland-0" ] && break
    kill -0 "$WESTON" 2>/dev/null || break
    sleep 0.1
done
[ -S "$ROOT$RUNTIME_IN_ROOT/wayland-0" ] || fail "Weston did not start: $(cat "$WORK/weston.out")"
chown "$USER_ID:$GROUP_ID" "$ROOT$RUNTIME_IN_ROOT/wayland-0"
# shellcheck disable=SC2016
chroot --userspec="$USER_ID:$GROUP_ID" "$ROOT" /usr/bin/env -i HOME=/home/reader USER=reader LOGNAME=reader \
    PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY" XAUTHORITY=/home/reader/.Xauthority \
    XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$RUNTIME_IN_ROOT" WAYLAND_DISPLAY=wayland-0 \
    /bin/sh -c 'cd "$HOME" && exec /usr/bin/vopra-calculator' >"$WORK/program.log" 2>&1 &
PROGRAM=$!
# Weston's scene graph names each window: "top-level window 'TITLE' of APP-ID".
toplevel=""
for _ in $(seq 1 100); do
    kill -0 "$PROGRAM" 2>/dev/null || fail "the program ended on Wayland: $(cat "$WORK/program.log")"
    toplevel=$(XDG_RUNTIME_DIR="$ROOT$RUNTIME_IN_ROOT" WAYLAND_DISPLAY=wayland-0 timeout 10 weston-debug scene-graph \
        | sed -n "s/.*top-level window '\\(.*\\)' of \\([^,]*\\), 0x.*/\\1|\\2/p")
    [ -n "$toplevel" ] && break
    sleep 0.1
done
[ -n "$toplevel" ] || fail "no window on Weston within 10 s: $(cat "$WORK/program.log")"
[ "$toplevel" = "Vopra Calculator|$APP_ID" ] \
    || fail "on Wayland the window is \"${toplevel%%|*}\" with the app ID \"${toplevel#*|}\", not \"Vopra Calculator\" with \"$APP_ID\""
[ -z "$(shown_names "$PROGRAM")" ] || fail "the program opened windows on the X server beside Wayland"
kill "$PROGRAM"
wait "$PROGRAM" 2>/dev/null || true
PROGRAM=""
kill "$WESTON"
wait "$WESTON" 2>/dev/null || true
WESTON=""
say "on Wayland: the main window natively on Weston, its app ID $APP_ID"

# The administrator edits the catalogue; the program reads the edit.
sed -i "0,/^Quality=.*/s//Quality=Edited here/" "$ROOT$CONFFILE"
start_program
wait_main_window
xdotool windowfocus --sync "$MAIN"
shown=$(field_text "$MAIN" Edit1)
[ "$shown" = "Edited here" ] || fail "after the edit the first format's quality reads \"$shown\""
close_program
say "the edited catalogue is what the program reads"

# Removing keeps the edited conffile and nothing else; purging leaves nothing.
in_root apt-get remove -y -q vopra-calculator >>"$WORK/apt.log" 2>&1 || fail "apt-get remove"
snapshot >"$WORK/removed"
left=$(comm -13 "$WORK/before" "$WORK/removed" | tr '\n' ' ')
gone=$(comm -23 "$WORK/before" "$WORK/removed" | tr '\n' ' ')
if [ "$left" != "./etc/vopra-calculator ./etc/vopra-calculator/ZozivEduvodiriz.ini " ] || [ -n "$gone" ]; then
    fail "after removal, left: $left; gone: $gone"
fi
grep -q '^Quality=Edited here$' "$ROOT$CONFFILE" || fail "removal changed the edited catalogue"
say "removed: only the edited $CONFFILE is left"
in_root apt-get purge -y -q vopra-calculator >>"$WORK/apt.log" 2>&1 || fail "apt-get purge"
snapshot >"$WORK/purged"
cmp -s "$WORK/before" "$WORK/purged" || fail "after purging: $(diff "$WORK/before" "$WORK/purged" | tr '\n' ' ')"
! ls "$ROOT"/var/lib/dpkg/info/vopra-calculator.* >/dev/null 2>&1 || fail "dpkg still lists the package"
say "purged: nothing left"
say "passed"
