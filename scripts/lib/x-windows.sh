# shellcheck shell=sh
# The visible windows of a program on the X display in DISPLAY, found with xdotool, and waits for
# the states a script needs before it looks: each wait polls, gives up after 10 s with a message
# on standard error, and then fails. Sourced by scripts/screenshot.sh and scripts/test-package.sh.
# window_picture needs ImageMagick.

# shown_names PID: the names of the program's visible windows, one a line
shown_names() {
    for id in $(visible_ids "$1"); do
        xdotool getwindowname "$id"
    done
}

# wait_window PID NAME: prints the id of the program's visible window NAME once it shows
wait_window() {
    for _ in $(seq 1 100); do
        for id in $(visible_ids "$1"); do
            if [ "$(xdotool getwindowname "$id")" = "$2" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    echo "no window named $2 within 10 s" >&2
    return 1
}

# visible_ids PID: the ids of the program's visible windows, one a line
visible_ids() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null || true
}

# wait_another_window PID IDS: prints the id of a visible window of the program that is not among
# IDS (as visible_ids printed them before), once one shows: a pop-up menu, say
wait_another_window() {
    for _ in $(seq 1 100); do
        for id in $(visible_ids "$1"); do
            if ! echo "$2" | grep -qxF "$id"; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    echo "no new window within 10 s" >&2
    return 1
}

# wait_focused ID: returns once the window ID has the keyboard focus, so that keys typed (xdotool
# key and type without --window, as a keyboard's) reach it
wait_focused() {
    for _ in $(seq 1 100); do
        [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "the window $1 did not take the keyboard focus within 10 s" >&2
    return 1
}

# wait_gone PID NAME: returns once the program shows no window NAME
wait_gone() {
    for _ in $(seq 1 100); do
        shown_names "$1" | grep -qxF "$2" || return 0
        sleep 0.1
    done
    echo "the window $2 still shows after 10 s" >&2
    return 1
}

# window_picture ID: what the X server shows of the window now, as "SIGNATURE COLOURS": a digest
# of its pixels and how many colours they hold
window_picture() {
    import -window "$1" miff:- 2>/dev/null | convert - -format '%# %k' info: 2>/dev/null
}

# wait_drawn ID [BEFORE]: prints the window's picture once it is drawn and settled: two grabs in a
# row alike, of more than one colour (an undrawn window is its background alone), and other than
# the picture BEFORE when one is given (what it showed before the input it is to answer)
wait_drawn() {
    last=""
    for _ in $(seq 1 100); do
        now=$(window_picture "$1")
        if [ -n "$now" ] && [ "$now" = "$last" ] && [ "${now#* }" -gt 1 ] && [ "$now" != "${2:-}" ]; then
            echo "$now"
            return 0
        fi
        last=$now
        sleep 0.1
    done
    echo "the window $1 was not drawn and settled within 10 s" >&2
    return 1
}
