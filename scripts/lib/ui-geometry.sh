# shellcheck shell=sh
# Where a control of a Qt Designer layout (.ui) lies in its window's client area, read from the
# layout file itself with awk, so that scripts click and crop where the layout puts a control
# without a build of the project. Sourced:
#
#   ui_rect LAYOUT NAME     "x y width height" of the widget NAME
#   ui_centre LAYOUT NAME   "x y" of its centre (the pixel QRect::center() names)
#
# A widget's geometry is relative to its parent widget; the window's own geometry is its size.
# Both fail, with a message, when the file or the widget is not there.

ui_rect() {
    awk -v wanted="$2" '
        BEGIN { RS = "<"; widgets = 0; level = 0; reading = 0 }
        /^!--/ || /^\?/ { next }                       # comments, the XML declaration
        {
            tag = $0; sub(/>.*/, "", tag)
            text = $0; sub(/^[^>]*>/, "", text)
            closing = (tag ~ /^\//)
            empty = (tag ~ /\/$/)
            name = tag; sub(/^\//, "", name); sub(/[ \t\n\/].*/, "", name)
        }
        !closing && name == "widget" {
            level++
            widgets++
            at[widgets] = level
            n = tag; sub(/.* name="/, "", n); sub(/".*/, "", n)
            names[widgets] = n
            x0[widgets] = widgets > 1 ? x0[widgets - 1] : 0
            y0[widgets] = widgets > 1 ? y0[widgets - 1] : 0
            next
        }
        !closing && !empty && name == "property" {
            level++
            if (widgets > 0 && at[widgets] == level - 1 && tag ~ /name="geometry"/) {
                reading = 1; gx = 0; gy = 0; gw = 0; gh = 0
            }
            next
        }
        closing && name == "property" {
            if (reading) {
                reading = 0
                if (widgets > 1) { x0[widgets] += gx; y0[widgets] += gy }
                if (names[widgets] == wanted) { print x0[widgets], y0[widgets], gw, gh; found = 1; exit }
            }
            level--
            next
        }
        closing && name == "widget" { widgets--; level--; next }
        reading && !closing && name == "x" { gx = text + 0 }
        reading && !closing && name == "y" { gy = text + 0 }
        reading && !closing && name == "width" { gw = text + 0 }
        reading && !closing && name == "height" { gh = text + 0 }
        !closing && !empty { level++; next }
        closing { level--; next }
        END { if (!found) exit 1 }
    ' "$1" || {
        echo "ui_rect: no widget $2 in $1" >&2
        return 1
    }
}

ui_centre() {
    rect=$(ui_rect "$1" "$2") || return 1
    # shellcheck disable=SC2086
    set -- $rect
    echo "$(((2 * $1 + $3 - 1) / 2)) $(((2 * $2 + $4 - 1) / 2))"
}
