#!/usr/bin/env bash
# The real program at scale 1.5 on a 1366x768 screen whose resolution
# changes while it runs, as when a projector in duplicate mode takes it to
# 1024x768, then to 800x600, then back. After each step both windows lie
# wholly on the screen with every control in their client areas; on
# 800x600 the main window is laid out smaller; back on 1366x768 it is laid
# out at its full size again; bare and under a window manager. Last, the
# monitor that both windows are on goes away, and they come onto the other.
# Screenshots before and after each step.
#
#   screen_change_test.sh PROGRAM GRAB_SCREEN OUT_DIR TITLE CONTROL_PLACES
set -euo pipefail
program=$1 grab=$2 out=$3 title=$4 control_places=$5
mkdir -p "$out"

. "$(dirname "$0")/../../scripts/xvfb.sh"
. "$(dirname "$0")/../places/places.sh"
. "$(dirname "$0")/window_checks.sh"
pid=
trap stop_all EXIT
use_utf8_locale
scale=1.5

# to_resolution W H: the screen's mode becomes WxH through RandR, as a
# display driver changes it.
to_resolution() {
    local name="qinghe-$1x$2"
    if ! xrandr | grep -q "^ *$name "; then
        if [ "$1x$2" = 1366x768 ]; then
            name=1366x768
        else
            # shellcheck disable=SC2046
            xrandr --newmode "$name" 60 "$1" $(($1 + 24)) $(($1 + 160)) $(($1 + 320)) "$2" $(($2 + 3)) $(($2 + 9)) \
                $(($2 + 38))
            xrandr --addmode screen "$name"
        fi
    fi
    xrandr --output screen --mode "$name"
    local size
    size=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
    [ "$size" = "$1x$2" ] || { echo "the screen is $size, not $1x$2, after xrandr" >&2; exit 1; }
}

# both_on_screen W H: both windows (the main window alone while the
# settings window is not shown, swid empty) lie wholly on the WxH screen,
# with every control in their client areas; waits a moment for the program
# to answer the change. The main window's client area ends in mw and mh.
both_on_screen() {
    local try
    for try in $(seq 50); do
        frame_on_screen "$wid" "$1" "$2" && { [ -z "$swid" ] || frame_on_screen "$swid" "$1" "$2"; } && break
        sleep 0.1
    done
    sleep 0.3
    frame_on_screen "$wid" "$1" "$2" ||
        { echo "on $1x$2 the main window, ${gw}x$gh at $gx,$gy (frame $fl $fr $ft $fb), is not wholly on the screen" >&2; exit 1; }
    mw=$gw mh=$gh
    controls_in_client main-window "$gw" "$gh" "${main_controls[@]}"
    if [ -z "$swid" ]; then
        echo "on $1x$2: main window ${mw}x$mh at $gx,$gy"
        return
    fi
    frame_on_screen "$swid" "$1" "$2" ||
        { echo "on $1x$2 the settings window, ${gw}x$gh at $gx,$gy (frame $fl $fr $ft $fb), is not wholly on the screen" >&2; exit 1; }
    controls_in_client settings-window "$gw" "$gh" "${settings_controls[@]}"
    echo "on $1x$2: main window ${mw}x$mh, settings window ${gw}x$gh at $gx,$gy"
}

load_places "$control_places" "$scale"
full=$(size_of main-window)
# run_pass NAME SETTINGS: the steps, on a new screen, with the window
# manager of that name running (openbox) or none (bare), and the settings
# window shown from the start or, hidden, only after the last step.
run_pass() {
    local step w h
    echo "$1:"
    [ -n "${XVFB_PID:-}" ] && { kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true; }
    # The screen can grow back only as far as the size it started with.
    start_xvfb 1366x768x24 "$out/xvfb-screen-change-$1.log"
    [ "$1" = bare ] || start_openbox "$out/openbox-screen-change"
    load_places "$control_places" "$scale"
    start_program "$scale"
    swid=
    if [ "$2" = shown ]; then
        click open-settings
        swid=$(find_window 20 设置)
    fi
    both_on_screen 1366 768
    "$grab" "$out/screen-$1-1366x768-start.png"

    for step in 1024x768 800x600 1366x768; do
        w=${step%x*} h=${step#*x}
        to_resolution "$w" "$h"
        both_on_screen "$w" "$h"
        if [ -n "$swid" ]; then
            geometry_of "$swid"
            # shellcheck disable=SC2046
            shoot "$out/screen-$1-$step.png" $(ink version "$gx" "$gy") $(ink download-link "$gx" "$gy")
        else
            "$grab" "$out/screen-$1-$step.png"
        fi
        if [ "$step" = 800x600 ] && [ "${mw}x$mh" = "$full" ]; then
            echo "on 800x600 the main window kept its full size, $full" >&2
            exit 1
        fi
    done
    # Back on the large screen, the layout is the full one again.
    [ $((mw - ${full%x*})) -le 1 ] && [ $((${full%x*} - mw)) -le 1 ] && [ $((mh - ${full#*x})) -le 1 ] &&
        [ $((${full#*x} - mh)) -le 1 ] ||
        { echo "back on 1366x768 the main window is ${mw}x$mh, not its full $full" >&2; exit 1; }
    if [ -z "$swid" ]; then
        # The settings window, hidden all along, opens on the screen.
        geometry_of "$wid"
        x=$gx y=$gy
        click open-settings
        swid=$(find_window 20 设置)
        both_on_screen 1366 768
    fi
    kill "$pid" ${OPENBOX_PID:+"$OPENBOX_PID"}
    wait "$pid" ${OPENBOX_PID:+"$OPENBOX_PID"} 2>/dev/null || true
    pid=
    OPENBOX_PID=
}
# Bare, where a window's X window is its client area, and under openbox,
# which frames the windows and changes the work area with the screen.
run_pass bare shown
run_pass openbox hidden

# A projector unplugged in extended mode: two monitors side by side, both
# windows on the right one, which goes away. Both come onto the left one.
echo "a monitor unplugged:"
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
start_xvfb 2732x768x24 "$out/xvfb-screen-change-monitors.log"
xrandr --setmonitor qinghe-left 1366/361x768/203+0+0 screen >/dev/null
xrandr --setmonitor qinghe-right 1366/361x768/203+1366+0 none >/dev/null
start_program "$scale"
click open-settings
swid=$(find_window 20 设置)
xdotool windowmove "$wid" 1500 40 windowmove "$swid" 1600 200
sleep 0.5
geometry_of "$wid"
[ "$gx" -ge 1366 ] || { echo "the main window did not go onto the right monitor: it is at $gx,$gy" >&2; exit 1; }
"$grab" "$out/screen-monitors-before.png"
xrandr --delmonitor qinghe-right
both_on_screen 1366 768
"$grab" "$out/screen-monitors-after.png"
echo "screenshots in $out"
