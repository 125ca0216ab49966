#!/usr/bin/env bash
# Starts the real program under a virtual X server at several screen scales,
# draws a name with a real mouse click, and saves screenshots. Fails when the
# window does not come up, has the wrong size, or shows no text where the
# heading and the drawn name should be. Last, at scale 1.5 on a 1280x800
# screen, where the stored place would put the bottom of the window off the
# screen, the window must lie wholly on it, moved only up; at scale 2 on
# 1024x768, too small for it, laid out smaller.
#
# Controls are clicked, and looked at, where the program's layout tables
# put them, as CONTROL_PLACES prints them for the scale.
#
#   picture_test.sh PROGRAM GRAB_SCREEN OUT_DIR TITLE CONTROL_PLACES
set -euo pipefail
program=$1 grab=$2 out=$3 title=$4 control_places=$5
mkdir -p "$out"

. "$(dirname "$0")/../../scripts/xvfb.sh"
. "$(dirname "$0")/../places/places.sh"
. "$(dirname "$0")/window_checks.sh"
pid=
trap stop_all EXIT
use_utf8_locale
start_xvfb 1800x1300x24 "$out/xvfb.log"

# new_screen SIZE LOG: a new virtual screen of that size.
new_screen() {
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    start_xvfb "$1x24" "$2"
}

for scale in 1 1.5 2; do
    echo "scale $scale"
    load_places "$control_places" "$scale"
    start_program "$scale"
    want=$(size_of main-window)
    want_w=${want%x*} want_h=${want#*x}
    if [ $((w - want_w)) -gt 1 ] || [ $((want_w - w)) -gt 1 ] || [ $((h - want_h)) -gt 1 ] || [ $((want_h - h)) -gt 1 ]; then
        echo "main window is ${w}x${h} at scale $scale, expected ${want_w}x${want_h}" >&2
        exit 1
    fi

    # A real click on "抽签".
    click draw
    sleep 0.5
    # The heading "中奖名单", the drawn name, and the draw button's caption.
    # shellcheck disable=SC2046
    shoot "$out/main-${scale}x.png" $(ink winners-heading "$x" "$y") $(ink shown-name "$x" "$y") $(ink draw "$x" "$y")

    if [ "$scale" = 1 ]; then
        # "设置" opens the settings window; its version label must show.
        click open-settings
        swid=$(find_window 20 设置)
        sgeometry=$(xwininfo -id "$swid")
        sx=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$sgeometry")
        sy=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$sgeometry")
        sleep 0.3
        # shellcheck disable=SC2046
        shoot "$out/settings.png" $(ink version "$sx" "$sy") $(ink download-link "$sx" "$sy")
    fi

    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
done
# 998x684 at (243, 195) would end at 879, below the screen's 800.
new_screen 1280x800 "$out/xvfb-small.log"
load_places "$control_places" 1.5
start_program 1.5
stored_left=$(place main-window 2)
echo "on 1280x800 at scale 1.5: ${w}x${h} at $x,$y"
[ "$y" -ge 0 ] && [ $((y + h)) -le 800 ] && [ "$x" -ge 0 ] && [ $((x + w)) -le 1280 ] ||
    { echo "the window is not wholly on the 1280x800 screen" >&2; exit 1; }
[ "$x" -eq "$stored_left" ] ||
    { echo "the window moved sideways to $x, though it fits across at $stored_left" >&2; exit 1; }
# A pixel or two above the bottom: at scale 1.5 the screen's 800 pixels are
# 533 of the program's, and a window that ends at the last of them may end a
# pixel past the screen, so it goes a pixel further in.
[ $((y + h)) -le 800 ] && [ $((y + h)) -ge 798 ] ||
    { echo "the window moved further than needed: its bottom is at $((y + h))" >&2; exit 1; }
"$grab" "$out/main-1.5x-1280x800.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# Scale 2 on 1024x768 is a screen of 512x384 in the program's pixels, too
# small for the window's 665x456: it is laid out smaller, wholly on it.
new_screen 1024x768 "$out/xvfb-1024.log"
start_program 2
echo "on 1024x768 at scale 2: ${w}x${h} at $x,$y"
[ "$y" -ge 0 ] && [ $((y + h)) -le 768 ] && [ "$x" -ge 0 ] && [ $((x + w)) -le 1024 ] ||
    { echo "at scale 2 the window is not wholly on the 1024x768 screen" >&2; exit 1; }
# 抽签, where it is at this window's scale, then the heading, the name and
# the last of the right-hand buttons (退出) must show.
load_places "$control_places" 1
fit=$(awk -v w="$w" -v full="$(place main-window 4)" 'BEGIN { print w / full }')
load_places "$control_places" "$fit"
click draw
sleep 0.5
# shellcheck disable=SC2046
shoot "$out/main-2x-1024x768.png" $(ink winners-heading "$x" "$y") $(ink shown-name "$x" "$y") $(ink leave "$x" "$y")
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# Under a window manager that frames the windows with a title bar and, like
# openbox, leaves a window where the program puts it: on small screens at
# large scales both windows' whole frames, title bars included, lie on the
# screen, and every control within its window's client area.
for pass in 1366x768:1.5 1366x768:2 1024x768:2; do
    size=${pass%:*} scale=${pass#*:}
    screen_w=${size%x*} screen_h=${size#*x}
    echo "under openbox on $size at scale $scale"
    new_screen "$size" "$out/xvfb-openbox-$size-$scale.log"
    start_openbox "$out/openbox"
    start_program "$scale"
    # The window manager frames the window, and the program fits it again.
    for _ in $(seq 50); do
        frame_on_screen "$wid" "$screen_w" "$screen_h" && [ "$ft" -gt 0 ] && break
        sleep 0.1
    done
    [ "$ft" -gt 0 ] || { echo "openbox gave the main window no title bar" >&2; exit 1; }
    frame_on_screen "$wid" "$screen_w" "$screen_h" || {
        echo "the main window's frame, $((gx - fl)),$((gy - ft)) to $((gx + gw + fr)),$((gy + gh + fb)), is not on the $size screen" >&2
        exit 1
    }
    controls_in_client main-window "$gw" "$gh" "${main_controls[@]}"
    x=$gx y=$gy
    click draw
    sleep 0.3
    # shellcheck disable=SC2046
    shoot "$out/openbox-$size-${scale}x-main.png" $(ink winners-heading "$x" "$y") $(ink shown-name "$x" "$y") \
        $(ink leave "$x" "$y")
    click open-settings
    swid=$(find_window 20 设置)
    for _ in $(seq 50); do
        frame_on_screen "$swid" "$screen_w" "$screen_h" && [ "$ft" -gt 0 ] && break
        sleep 0.1
    done
    frame_on_screen "$swid" "$screen_w" "$screen_h" || {
        echo "the settings window's frame, $((gx - fl)),$((gy - ft)) to $((gx + gw + fr)),$((gy + gh + fb)), is not on the $size screen" >&2
        exit 1
    }
    controls_in_client settings-window "$gw" "$gh" "${settings_controls[@]}"
    # shellcheck disable=SC2046
    shoot "$out/openbox-$size-${scale}x.png" $(ink version "$gx" "$gy") $(ink download-link "$gx" "$gy")
    kill "$pid" "$OPENBOX_PID"
    wait "$pid" "$OPENBOX_PID" 2>/dev/null || true
    pid=
    OPENBOX_PID=
done
echo "screenshots in $out"
