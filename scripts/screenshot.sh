#!/bin/sh
# Takes the README's screenshots of the main window, the Compare Formats window (alone and with
# services side by side), the Author Copies window and the About window on a virtual X server.
# Each picture is taken once its window is drawn and settled (scripts/lib/x-windows.sh); controls
# are found where their layout files put them.
#   scripts/screenshot.sh [build-folder]      (default: build/dev; build it first)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build/dev}
if [ -z "${VOPRA_SCREENSHOT_DISPLAY:-}" ]; then
    export VOPRA_SCREENSHOT_DISPLAY=1
    # -noreset: the server would reset as each program ends, refusing the next one meanwhile.
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$0" "$@"
fi
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
mkdir -p docs
ROOT=$(pwd)
BUILD=$(cd "$BUILD" && pwd)
. "$ROOT/scripts/lib/x-windows.sh"
. "$ROOT/scripts/lib/ui-geometry.sh"
cd "$BUILD"
./ZozivEduvodiriz &
PID=$!
trap 'kill $PID 2>/dev/null || true' EXIT

MAIN=$(wait_window "$PID" "Vopra Calculator")
wait_drawn "$MAIN" >/dev/null
import -window "$MAIN" "$ROOT/docs/main-window.png"

# Opens the main window's menu from the "Your Make" caption, where the layout file puts it, and
# chooses an entry with the keys given (Down Return: its first entry).
menu_choose() {
    windows=$(visible_ids "$PID")
    # shellcheck disable=SC2046
    xdotool mousemove --window "$MAIN" $(ui_centre "$ROOT/ui/MainUnit.ui" Label15) click 3
    MENU=$(wait_another_window "$PID" "$windows")
    wait_drawn "$MENU" >/dev/null
    xdotool key "$@"
}

# Without a window manager a window has no frame of its own to capture: cut its area out of the
# screen.
capture_area() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}

# Compare Formats from the main window's menu (its first entry); then formats 0, 5 and 10 selected
# for the plot (Ctrl+Space selects, Ctrl+Down moves on), each key once the window shows the last
# one's effect.
menu_choose Down Return
COMPARE=$(wait_window "$PID" "Compare Formats")
shown=$(wait_drawn "$COMPARE")
for key in ctrl+space ctrl+Down ctrl+Down ctrl+Down ctrl+Down ctrl+Down ctrl+space \
    ctrl+Down ctrl+Down ctrl+Down ctrl+Down ctrl+Down ctrl+space; do
    xdotool key --window "$COMPARE" "$key"
    shown=$(wait_drawn "$COMPARE" "$shown")
done
capture_area "$COMPARE" "$ROOT/docs/compare-window.png"
# Escape closes the window before the key's release reaches it, which xdotool reports.
xdotool key --window "$COMPARE" Escape 2>/dev/null || true
wait_gone "$PID" "Compare Formats"
# shellcheck disable=SC2046
xdotool mousemove --window "$MAIN" $(ui_centre "$ROOT/ui/MainUnit.ui" Button3) click 1
ABOUT=$(wait_window "$PID" "About")
wait_drawn "$ABOUT" >/dev/null
capture_area "$ABOUT" "$ROOT/docs/about-window.png"
kill $PID 2>/dev/null || true
wait $PID 2>/dev/null || true

# The main window with the example catalogue of a market in euros, its price typed as a user
# would and taken with Calculate.
./ZozivEduvodiriz --catalogue catalogues/euro-market.ini &
PID=$!
MAIN=$(wait_window "$PID" "Vopra Calculator")
shown=$(wait_drawn "$MAIN")
# shellcheck disable=SC2046
xdotool mousemove --window "$MAIN" $(ui_centre "$ROOT/ui/MainUnit.ui" Edit14) click 1
xdotool key ctrl+a
xdotool type "12.99"
# shellcheck disable=SC2046
xdotool mousemove --window "$MAIN" $(ui_centre "$ROOT/ui/MainUnit.ui" Button5) click 1
shown=$(wait_drawn "$MAIN" "$shown")
import -window "$MAIN" "$ROOT/docs/main-window-euro.png"
kill $PID 2>/dev/null || true
wait $PID 2>/dev/null || true

# The Author Copies window from the main window's menu (its second entry), for an order of 50
# copies with $12.00 shipping sold at $15.00 by hand with fees of 2.9 % and $0.30 a sale; each
# field typed and left with Tab, the last taken with Enter, as a user would.
./ZozivEduvodiriz &
PID=$!
MAIN=$(wait_window "$PID" "Vopra Calculator")
wait_drawn "$MAIN" >/dev/null
menu_choose Down Down Return
COPIES=$(wait_window "$PID" "Author Copies")
shown=$(wait_drawn "$COPIES")
for field in 50:Tab 12:Tab 15:Tab 2.9:Tab 0.30:Return; do
    xdotool key --window "$COPIES" ctrl+a
    xdotool type --window "$COPIES" "${field%:*}"
    xdotool key --window "$COPIES" "${field#*:}"
    shown=$(wait_drawn "$COPIES" "$shown")
done
capture_area "$COPIES" "$ROOT/docs/author-copies-window.png"
kill $PID 2>/dev/null || true
wait $PID 2>/dev/null || true

# Services side by side: the Compare window with the store and the wholesale example catalogues
# added through Add Catalogue… (Tab from the table passes the plot to the button), each file typed
# into the dialog's name field; then a format of each service selected for the plot: the first
# row, the last, and the store's last.
./ZozivEduvodiriz &
PID=$!
MAIN=$(wait_window "$PID" "Vopra Calculator")
wait_drawn "$MAIN" >/dev/null
menu_choose Down Return
COMPARE=$(wait_window "$PID" "Compare Formats")
shown=$(wait_drawn "$COMPARE")
xdotool key --window "$COMPARE" Tab Tab
for file in store-with-price-band.ini wholesale.ini; do
    xdotool key --window "$COMPARE" space
    DIALOG=$(wait_window "$PID" "Add Catalogue")
    wait_drawn "$DIALOG" >/dev/null
    xdotool type --window "$DIALOG" "$BUILD/catalogues/$file"
    wait_drawn "$DIALOG" >/dev/null
    # The name field's completer may take the first Return, for the name typed; the next opens
    # it. A Return that opens it closes the dialog before the key's release reaches it.
    xdotool key --window "$DIALOG" Return 2>/dev/null || true
    sleep 0.5
    if shown_names "$PID" | grep -qxF "Add Catalogue"; then
        xdotool key --window "$DIALOG" Return 2>/dev/null || true
    fi
    wait_gone "$PID" "Add Catalogue"
    shown=$(wait_drawn "$COMPARE" "$shown")
done
# Without a window manager the window takes the keyboard back when clicked: the click selects
# the first row, a format of the main catalogue.
xdotool mousemove --window "$COMPARE" 300 60 click 1
shown=$(wait_drawn "$COMPARE" "$shown")
for key in ctrl+Page_Down ctrl+Page_Down ctrl+space ctrl+Up ctrl+Up ctrl+Up ctrl+Up ctrl+space; do
    xdotool key --window "$COMPARE" "$key"
    shown=$(wait_drawn "$COMPARE" "$shown")
done
capture_area "$COMPARE" "$ROOT/docs/compare-services.png"
kill $PID 2>/dev/null || true
wait $PID 2>/dev/null || true
echo "wrote docs/main-window.png, docs/compare-window.png, docs/about-window.png," \
    "docs/author-copies-window.png, docs/main-window-euro.png and docs/compare-services.png"
