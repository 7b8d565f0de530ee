#!/bin/sh
# Runs a command as the client of a Wayland compositor of its own: Weston with its headless
# backend, drawing with its pixman (CPU) renderer into an output of 1280 by 1024 pixels, its socket
# in a private runtime folder (mode 0700) that goes with it. Qt's Wayland platform is chosen for
# the command. The compositor ends with the command, whose exit code this returns.
#   tests/wayland-session.sh [--scale N] COMMAND [ARGUMENT...]
#
# --scale N gives the output a scale of N, as a high-resolution screen has: a client draws its
# windows N times as large. The compositor's log is shown when the command fails.
set -eu

scale=1
if [ "${1:-}" = "--scale" ]; then
    scale=$2
    shift 2
fi
if [ $# -lt 1 ]; then
    echo "usage: tests/wayland-session.sh [--scale N] COMMAND [ARGUMENT...]" >&2
    exit 2
fi

runtime=$(mktemp -d "${TMPDIR:-/tmp}/vopra-wayland.XXXXXX")
weston=""
# shellcheck disable=SC2317 # run by the EXIT trap
finish() {
    if [ -n "$weston" ]; then
        kill "$weston" 2>/dev/null || true
        wait "$weston" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

# Weston 10 (Debian 12) names its renderer with --use-pixman; later releases with --renderer.
major=$(weston --version | sed -n 's/^weston \([0-9]*\)\..*/\1/p')
if [ "${major:-0}" -le 11 ]; then
    renderer=--use-pixman
else
    renderer=--renderer=pixman
fi
# No configuration of the user's, no idle time (after which the shell would lock the screen).
# Weston ends with this script even when the script is killed (as a test's timeout does), when
# the trap below cannot run.
XDG_RUNTIME_DIR=$runtime setpriv --pdeathsig KILL weston --backend=headless-backend.so "$renderer" --width=1280 --height=1024 \
    --scale="$scale" --socket=wayland-vopra --idle-time=0 --no-config --log="$runtime/weston.log" \
    >"$runtime/weston.out" 2>&1 &
weston=$!

# The socket is made once the backend runs; clients are served from then on, the shell's globals
# announced first. Polled for 10 s.
tries=0
until [ -S "$runtime/wayland-vopra" ]; do
    if ! kill -0 "$weston" 2>/dev/null || [ "$tries" -ge 200 ]; then
        echo "wayland-session: Weston did not start within 10 s:" >&2
        cat "$runtime/weston.out" "$runtime/weston.log" >&2 2>/dev/null || true
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
done

status=0
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-vopra QT_QPA_PLATFORM=wayland "$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "wayland-session: the command ended with $status; Weston's log:" >&2
    cat "$runtime/weston.log" >&2 2>/dev/null || true
fi
exit "$status"
