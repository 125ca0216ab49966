# shellcheck shell=bash
# Sourced by the scripts that drive the real program with the mouse: where
# its windows and controls are, by role, as control_places prints them from
# the program's own layout tables.

# load_places COMMAND...: runs control_places (with its scale, after "wine"
# for the Windows one) and keeps what it prints in `places`.
load_places() {
    places=$("$@" | tr -d '\r')
    [ -n "$places" ] || { echo "control_places printed nothing: $*" >&2; exit 1; }
}
# place ROLE FIELD...: those fields of the role's line, by number.
place() {
    awk -v role="$1" -v fields="${*:2}" '
        $1 == role {
            n = split(fields, f, " ")
            for (i = 1; i <= n; i++) printf "%s%s", $f[i], (i < n ? " " : "\n")
            found = 1
        }
        END { exit !found }' <<<"$places" || { echo "no place for \"$1\"" >&2; return 1; }
}
# centre ROLE: "X Y", the centre of that control in its window's client area.
centre() { place "$1" 6 7; }
# box ROLE: "LEFT TOP WIDTH HEIGHT" of that control in its window's client area.
box() { place "$1" 2 3 4 5; }
# size_of WINDOW: "WIDTHxHEIGHT" of that window's client area.
size_of() { place "$1" 4 5 | tr ' ' x; }
# click ROLE: a real click on the middle of that control of the window
# `wid`, and a moment for the program to answer it.
click() {
    local point
    point=$(centre "$1")
    # shellcheck disable=SC2086
    xdotool mousemove --window "$wid" $point click 1
    sleep 0.4
}
