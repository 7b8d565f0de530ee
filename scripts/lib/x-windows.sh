# The visible windows of a program on the X display in DISPLAY, found with xdotool. Sourced by
# scripts/screenshot.sh and scripts/test-package.sh.

# shown_names PID: the names of the program's visible windows, one a line
shown_names() {
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true); do
        xdotool getwindowname "$id"
    done
}

# wait_window PID NAME: prints the id of the program's visible window NAME, waiting up to 10 s
wait_window() {
    for _ in $(seq 1 100); do
        for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true); do
            if [ "$(xdotool getwindowname "$id")" = "$2" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    echo "no window named $2" >&2
    return 1
}
