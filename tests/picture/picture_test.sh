#!/usr/bin/env bash
# Starts the real program under a virtual X server at several screen scales,
# draws a name with a real mouse click, and saves screenshots. Fails when the
# window does not come up, has the wrong size, or shows no text where the
# heading and the drawn name should be. Last, at scale 1.5 on a 1280x800
# screen, where the stored place would put the bottom of the window off the
# screen, the window must lie wholly on it, moved only up; at scale 2 on
# 1024x768, too small for it, laid out smaller.
#
#   picture_test.sh PROGRAM GRAB_SCREEN OUT_DIR TITLE
set -euo pipefail
program=$1 grab=$2 out=$3 title=$4
mkdir -p "$out"

. "$(dirname "$0")/../../scripts/xvfb.sh"
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
start_xvfb 90 140 1800x1300x24 "$out/xvfb.log"

# The title as a pattern for xdotool: the version's dots stand for themselves.
title_pattern=$(printf '%s' "$title" | sed 's/[][\\.*^$+?(){}|]/\\&/g')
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
scaled() { awk -v v="$1" -v s="$2" 'BEGIN { printf "%d", v * s + 0.5 }'; }
# start_program SCALE: the program at that scale; its main window's id in
# wid, its place and size in x, y, w and h.
start_program() {
    QT_SCALE_FACTOR=$1 "$program" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title_pattern\$" | head -n 1)
    sleep 0.5
    local geometry
    geometry=$(xwininfo -id "$wid")
    x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$geometry")
    y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$geometry")
    w=$(awk '/Width:/ { print $2 }' <<<"$geometry")
    h=$(awk '/Height:/ { print $2 }' <<<"$geometry")
}
# new_screen SIZE LOG: a new virtual screen of that size.
new_screen() {
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    start_xvfb 90 140 "$1x24" "$2"
}

for scale in 1 1.5 2; do
    echo "scale $scale"
    start_program "$scale"
    want_w=$(scaled 665 "$scale") want_h=$(scaled 456 "$scale")
    if [ $((w - want_w)) -gt 1 ] || [ $((want_w - w)) -gt 1 ] || [ $((h - want_h)) -gt 1 ] || [ $((want_h - h)) -gt 1 ]; then
        echo "main window is ${w}x${h} at scale $scale, expected ${want_w}x${want_h}" >&2
        exit 1
    fi

    # A real click on "抽签" (at 248,352 153x57 in the window's own pixels).
    xdotool mousemove --window "$wid" "$(scaled 324 "$scale")" "$(scaled 380 "$scale")" click 1
    sleep 0.5
    at() { echo $(( $1 + $(scaled "$3" "$scale") )) $(( $2 + $(scaled "$4" "$scale") )) $(scaled "$5" "$scale") $(scaled "$6" "$scale"); }
    # The heading "中奖名单", the drawn name, and the draw button's caption.
    # shellcheck disable=SC2046
    shoot "$out/main-${scale}x.png" \
        --ink $(at "$x" "$y" 440 8 129 41) \
        --ink $(at "$x" "$y" 72 136 321 153) \
        --ink $(at "$x" "$y" 248 352 153 57)

    if [ "$scale" = 1 ]; then
        # "设置" opens the settings window; its version label must show.
        xdotool mousemove --window "$wid" 616 264 click 1
        swid=$(timeout 20 xdotool search --sync --onlyvisible --name '^设置$' | head -n 1)
        sgeometry=$(xwininfo -id "$swid")
        sx=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$sgeometry")
        sy=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$sgeometry")
        sleep 0.3
        # shellcheck disable=SC2046
        shoot "$out/settings.png" --ink $(at "$sx" "$sy" 104 16 81 17) --ink $(at "$sx" "$sy" 104 48 73 25)
    fi

    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
done
# 998x684 at (243, 195) would end at 879, below the screen's 800.
new_screen 1280x800 "$out/xvfb-small.log"
start_program 1.5
echo "on 1280x800 at scale 1.5: ${w}x${h} at $x,$y"
[ "$y" -ge 0 ] && [ $((y + h)) -le 800 ] && [ "$x" -ge 0 ] && [ $((x + w)) -le 1280 ] ||
    { echo "the window is not wholly on the 1280x800 screen" >&2; exit 1; }
[ "$x" -eq 243 ] || { echo "the window moved sideways to $x, though it fits across at 243" >&2; exit 1; }
[ $((y + h)) -eq 800 ] || { echo "the window moved further than needed: its bottom is at $((y + h))" >&2; exit 1; }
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
fit=$(awk -v w="$w" 'BEGIN { print w / 665 }')
xdotool mousemove --window "$wid" "$(scaled 324 "$fit")" "$(scaled 380 "$fit")" click 1
sleep 0.5
scale=$fit
# shellcheck disable=SC2046
shoot "$out/main-2x-1024x768.png" --ink $(at "$x" "$y" 440 8 129 41) --ink $(at "$x" "$y" 72 136 321 153) \
    --ink $(at "$x" "$y" 576 288 81 33)
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "screenshots in $out"
