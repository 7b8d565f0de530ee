#!/bin/sh
# Takes the README's screenshots of the main window, the Compare Formats window (alone and with
# services side by side), the Author Copies window, the Book Size window, the About window and
# the Catalogue Editor on a virtual X server.
# Each picture is taken once its window is drawn and settled (scripts/lib/x-windows.sh); controls
# are clicked where their layout files put them, and a control that a layout sizes (no position
# of its own in the file) is reached with the keyboard. Keys are typed as a keyboard types them,
# into the window that has the keyboard focus, once it has it: a key sent to a window instead
# (xdotool's --window) is a synthetic event, and a Return sent so to the second Add Catalogue
# dialog while its file name's completion list showed never reached the dialog.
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

# Without a window manager only the program gives its windows the keyboard: to a window it opens
# and activates, and to a window clicked. Nothing gives it back to the window under a window that
# closes, such as a file dialog: it goes to the root window, where keys reach whatever window the
# pointer is over. There the script gives it, as a window manager would.
give_keyboard() {
    xdotool windowfocus --sync "$1"
    wait_focused "$1"
}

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
# The window takes the keyboard as it opens, its table the focus.
wait_focused "$COMPARE"
for key in ctrl+space ctrl+Down ctrl+Down ctrl+Down ctrl+Down ctrl+Down ctrl+space \
    ctrl+Down ctrl+Down ctrl+Down ctrl+Down ctrl+Down ctrl+space; do
    xdotool key "$key"
    shown=$(wait_drawn "$COMPARE" "$shown")
done
capture_area "$COMPARE" "$ROOT/docs/compare-window.png"
xdotool key Escape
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
wait_focused "$MAIN"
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
# The window takes the keyboard as it opens, the Copies field the focus.
wait_focused "$COPIES"
for field in 50:Tab 12:Tab 15:Tab 2.9:Tab 0.30:Return; do
    xdotool key ctrl+a
    xdotool type "${field%:*}"
    xdotool key "${field#*:}"
    shown=$(wait_drawn "$COPIES" "$shown")
done
capture_area "$COPIES" "$ROOT/docs/author-copies-window.png"
kill $PID 2>/dev/null || true
wait $PID 2>/dev/null || true

# The Book Size window from the main window's menu (its third entry), with the store's example
# catalogue, whose first format states its page's thickness and whose paper size is a trim size:
# a word count of 80000 typed and taken with Enter, then Use These Pages (its mnemonic) makes the
# estimate the main window's page count, which the sizes follow.
./ZozivEduvodiriz --catalogue catalogues/store-with-price-band.ini &
PID=$!
MAIN=$(wait_window "$PID" "Vopra Calculator")
wait_drawn "$MAIN" >/dev/null
menu_choose Down Down Down Return
SIZE=$(wait_window "$PID" "Book Size")
shown=$(wait_drawn "$SIZE")
# The window takes the keyboard as it opens, the Word Count field the focus.
wait_focused "$SIZE"
xdotool type "80000"
xdotool key Return
shown=$(wait_drawn "$SIZE" "$shown")
xdotool key alt+u
wait_drawn "$SIZE" "$shown" >/dev/null
capture_area "$SIZE" "$ROOT/docs/book-size-window.png"
kill $PID 2>/dev/null || true
wait $PID 2>/dev/null || true

# Services side by side: the Compare window with the store and the wholesale example catalogues
# added through Add Catalogue… (Tab from the table passes the plot to the button), each file typed
# into the dialog's name field and taken with one Return, whether the field's completion list
# shows or not (platform/widgets/FileDialog.cpp); then one format of the wholesaler's under each of
# its two channels selected for the plot.
./ZozivEduvodiriz &
PID=$!
MAIN=$(wait_window "$PID" "Vopra Calculator")
wait_drawn "$MAIN" >/dev/null
menu_choose Down Return
COMPARE=$(wait_window "$PID" "Compare Formats")
shown=$(wait_drawn "$COMPARE")
wait_focused "$COMPARE"
xdotool key Tab Tab
shown=$(wait_drawn "$COMPARE" "$shown")
for file in store-with-price-band.ini wholesale.ini; do
    xdotool key space
    DIALOG=$(wait_window "$PID" "Add Catalogue")
    typed=$(wait_drawn "$DIALOG")
    wait_focused "$DIALOG"
    xdotool type "$BUILD/catalogues/$file"
    wait_drawn "$DIALOG" "$typed" >/dev/null
    xdotool key Return
    wait_gone "$PID" "Add Catalogue"
    give_keyboard "$COMPARE"
    shown=$(wait_drawn "$COMPARE" "$shown")
done
# Back from the button to the table (Shift+Tab passes the plot). The rows: the sample catalogue's
# 16 formats, then the store's 5 under each of its two channels, then the wholesaler's 4 under
# each of its two. Ctrl+End goes to the last row and Home to its first column, selecting that row
# alone, which Ctrl+Space takes out again; then the store's format 1 under its second channel and
# under its first are selected, and the sample's last row is made current, so that the table shows
# a part of each catalogue.
xdotool key shift+Tab shift+Tab
shown=$(wait_drawn "$COMPARE" "$shown")
set -- ctrl+End Home ctrl+space
for _ in $(seq 1 11); do set -- "$@" ctrl+Up; done
set -- "$@" ctrl+space ctrl+Up ctrl+Up ctrl+Up ctrl+Up ctrl+Up ctrl+space ctrl+Up ctrl+Up
for key in "$@"; do
    xdotool key "$key"
    shown=$(wait_drawn "$COMPARE" "$shown")
done
capture_area "$COMPARE" "$ROOT/docs/compare-services.png"
kill $PID 2>/dev/null || true
wait $PID 2>/dev/null || true
# The Catalogue Editor on a new catalogue of a store's terms: New Catalogue… (Ctrl+N) answered
# from the store's published terms (the store pays 60 %, the field's first text, and 50 % below
# 9.99), each field reached with Tab and taken with Return; then in the editor Pages in Base Price
# made 0 (the tenth field of the terms), the print cost asked at 280 pages, and one format added
# and typed in cell by cell, each taken with Return, Home bringing the table back to its first
# column; the window then widened to show its print cost too.
./ZozivEduvodiriz &
PID=$!
MAIN=$(wait_window "$PID" "Vopra Calculator")
wait_drawn "$MAIN" >/dev/null
give_keyboard "$MAIN"
xdotool key ctrl+n
DIALOG=$(wait_window "$PID" "New Catalogue")
typed=$(wait_drawn "$DIALOG")
wait_focused "$DIALOG"
for field in Tab: Tab:50 Tab:9.99 Tab: "Tab:Marrowby Book Store"; do
    xdotool key "${field%%:*}"
    if [ -n "${field#*:}" ]; then xdotool type "${field#*:}"; fi
    typed=$(wait_drawn "$DIALOG" "$typed")
done
xdotool key Return
EDITOR=$(wait_window "$PID" "Catalogue Editor - Untitled.ini*")
shown=$(wait_drawn "$EDITOR")
wait_focused "$EDITOR"
for _ in $(seq 1 9); do xdotool key Tab; done
xdotool type 0
shown=$(wait_drawn "$EDITOR" "$shown")
xdotool key alt+f
shown=$(wait_drawn "$EDITOR" "$shown")
xdotool key ctrl+a
xdotool type 280
xdotool key Return alt+d
shown=$(wait_drawn "$EDITOR" "$shown")
xdotool key Tab
shown=$(wait_drawn "$EDITOR" "$shown")
for cell in Standard Paperback "Black & White" Cream "55#" "6 x 9" 0.95 0.013; do
    xdotool type "$cell"
    xdotool key Return
    shown=$(wait_drawn "$EDITOR" "$shown")
    xdotool key Right
done
xdotool key Home
shown=$(wait_drawn "$EDITOR" "$shown")
# Wide enough for the Print Cost column beside the names, as a user would widen it.
xdotool windowsize "$EDITOR" 1000 560
wait_drawn "$EDITOR" "$shown" >/dev/null
capture_area "$EDITOR" "$ROOT/docs/catalogue-editor.png"
# The editor asks about its unsaved catalogue as the program closes: it is ended instead.
kill $PID 2>/dev/null || true
wait $PID 2>/dev/null || true
echo "wrote docs/main-window.png, docs/compare-window.png, docs/about-window.png," \
    "docs/author-copies-window.png, docs/book-size-window.png, docs/main-window-euro.png," \
    "docs/compare-services.png and docs/catalogue-editor.png"
