#!/bin/sh
# Start-up of the real executable against a bare Qt window with one form (bench/bare_window),
# started alternately, RUNS times each (default 15) after one warm-up run each, on the
# offscreen platform and, when Xvfb is installed, on one Xvfb display. Prints the medians of the
# time to the first frame, of the CPU time used by then and of the peak resident size, and the
# program's ratio to the bare window for each. See bench/startup_watch.cpp for how the first
# frame is seen from outside.
#   ./bench/startup_ratio.sh [runs] [build-folder] [program-folder]
# The build folder (default build/dev) holds the benchmark's tools; the program folder (default
# the same) the executable with its catalogue and icon file, which it is started beside.
set -eu
cd "$(dirname "$0")/.."
runs="${1:-15}"
build="$(cd "${2:-build/dev}" && pwd)"
programDir="$(cd "${3:-$build}" && pwd)"
program="$programDir/ZozivEduvodiriz"
bare="$build/bench/bare_window"
watch="$build/bench/startup_watch"
probe="$build/bench/startup_probe.so"
for f in "$program" "$bare" "$watch" "$probe"; do
    [ -e "$f" ] || { echo "startup_ratio: $f is missing; build the dev preset first" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure MODE TARGET: RUNS alternating runs of both programs, results in $work/MODE.{program,bare}
measure() {
    mode=$1
    target=$2
    : >"$work/$mode.program"
    : >"$work/$mode.bare"
    # The program reads its icon file from the current directory: start both from its folder.
    (cd "$programDir" && "$watch" "$mode" "$target" "$program" >/dev/null && "$watch" "$mode" "$target" "$bare" >/dev/null)
    i=0
    while [ "$i" -lt "$runs" ]; do
        if [ $((i % 2)) -eq 0 ]; then
            (cd "$programDir" && "$watch" "$mode" "$target" "$program") >>"$work/$mode.program"
            (cd "$programDir" && "$watch" "$mode" "$target" "$bare") >>"$work/$mode.bare"
        else
            (cd "$programDir" && "$watch" "$mode" "$target" "$bare") >>"$work/$mode.bare"
            (cd "$programDir" && "$watch" "$mode" "$target" "$program") >>"$work/$mode.program"
        fi
        i=$((i + 1))
    done
    column() { cut -d' ' -f"$1" "$work/$mode.$2" | median; }
    awk -v mode="$mode" -v runs="$runs" \
        -v pt="$(column 1 program)" -v bt="$(column 1 bare)" \
        -v pc="$(column 2 program)" -v bc="$(column 2 bare)" \
        -v pm="$(column 3 program)" -v bm="$(column 3 bare)" 'BEGIN {
        printf "%s, medians of %d runs, the program against the bare window:\n", mode, runs
        printf "  first frame  %7.1f ms against %7.1f ms  ratio %.2f\n", pt, bt, pt / bt
        printf "  CPU by then  %7.1f ms against %7.1f ms  ratio %.2f\n", pc, bc, pc / bc
        printf "  peak RSS     %7.1f MB against %7.1f MB  ratio %.2f\n", pm / 1024, bm / 1024, pm / bm }'
}

measure offscreen "$probe"

if command -v Xvfb >/dev/null 2>&1; then
    display=":$((90 + $$ % 100))"
    mkdir "$work/fb"
    # -noreset: after the probe below leaves, a resetting server would make the program wait.
    Xvfb "$display" -screen 0 1280x1024x24 -fbdir "$work/fb" -br -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    tries=0
    until [ -e "$work/fb/Xvfb_screen0" ] && DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || { echo "startup_ratio: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
        sleep 0.1
    done
    DISPLAY="$display" measure xvfb "$work/fb/Xvfb_screen0"
else
    echo "xvfb: Xvfb is not installed; skipped"
fi
