# shellcheck shell=bash
# Sourced by the picture tests: where a window is on the X server's screen,
# with its frame, and whether it and its controls lie where they must.
# Needs places.sh, `control_places` set to the program that prints the
# places, and `grab` to grab_screen.

# stop_all: ends the program the test started (in pid), the window manager
# and the X server; for the tests' trap on EXIT.
stop_all() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    [ -n "${OPENBOX_PID:-}" ] && kill "$OPENBOX_PID" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}

# geometry_of WID: the client area's place and size on the screen, in gx,
# gy, gw and gh; the frame's sides round it, as the window manager says
# (none without one), in fl, fr, ft and fb.
geometry_of() {
    local geometry extents
    geometry=$(xwininfo -id "$1")
    gx=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$geometry")
    gy=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$geometry")
    gw=$(awk '/Width:/ { print $2 }' <<<"$geometry")
    gh=$(awk '/Height:/ { print $2 }' <<<"$geometry")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)
    # shellcheck disable=SC2086
    set -- ${extents:-0 0 0 0}
    fl=$1 fr=$2 ft=$3 fb=$4
}
# start_program SCALE: the program (`program`) at that scale, its main
# window (titled `title`) come up; its process in pid, its window's id in
# wid, its client area's place and size in x, y, w and h.
start_program() {
    QT_SCALE_FACTOR=$1 "$program" &
    pid=$!
    wid=$(find_window 20 "$title")
    sleep 0.5
    geometry_of "$wid"
    x=$gx y=$gy w=$gw h=$gh
}
# frame_on_screen WID SCREEN_W SCREEN_H: succeeds when the window's whole
# frame, title bar included, lies on the screen.
frame_on_screen() {
    geometry_of "$1"
    [ $((gx - fl)) -ge 0 ] && [ $((gy - ft)) -ge 0 ] && [ $((gx + gw + fr)) -le "$2" ] && [ $((gy + gh + fb)) -le "$3" ]
}
# controls_in_client WINDOW_ROLE WIDTH HEIGHT ROLE...: each control lies
# within the client area of WIDTHxHEIGHT, at the scale the window was laid
# out at, which its width tells; says which does not.
controls_in_client() {
    local window=$1 width=$2 height=$3 role b fit status=0
    shift 3
    load_places "$control_places" 1
    fit=$(awk -v w="$width" -v full="$(place "$window" 4)" 'BEGIN { print w / full }')
    load_places "$control_places" "$fit"
    for role in "$@"; do
        b=$(box "$role")
        # shellcheck disable=SC2086
        set -- $b
        # A pixel of rounding either way.
        if [ "$1" -lt -1 ] || [ "$2" -lt -1 ] || [ $(($1 + $3)) -gt $((width + 1)) ] ||
            [ $(($2 + $4)) -gt $((height + 1)) ]; then
            echo "$role at $1,$2 ${3}x$4 is not within the ${width}x$height client area" >&2
            status=1
        fi
    done
    return "$status"
}
main_controls=(draw start-stop speed shown-name winners-heading winners add-shown-name clear-shown-name remove-selected
    clear-list export open-settings leave)
settings_controls=(version download-link)
# A screenshot that must show ink in the given places; a slow machine gets a
# few seconds to finish painting.
shoot() {
    local try
    for try in $(seq 10); do
        "$grab" "$@" 2>/dev/null && return 0
        sleep 0.3
    done
    "$grab" "$@"
}
# ink ROLE X Y: "--ink" and that control's box on the screen, for a window
# whose client area is at X, Y.
ink() {
    local b
    b=$(box "$1")
    # shellcheck disable=SC2086
    set -- "$2" "$3" $b
    echo "--ink $(($1 + $3)) $(($2 + $4)) $5 $6"
}
