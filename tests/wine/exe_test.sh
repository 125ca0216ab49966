#!/usr/bin/env bash
# The real Windows program under 32-bit Wine, on a virtual 1280x800 screen,
# driven by real mouse input, started from a folder with a Chinese name
# (C:\抽签\). One pass a run, each a test of its own:
#
#  96dpi       Simplified Chinese at 96 dpi: the main window comes up with
#              its title, a draw and an add, an export into C:\抽签\ checked
#              byte for byte as code page 936 with CR LF, the confirmation,
#              and leaving with "退出".
#  144dpi      Simplified Chinese at 144 dpi: the main window (998x684) lies
#              wholly on the screen, though its stored place would put its
#              bottom edge off it.
#  192dpi      Simplified Chinese at 192 dpi on 1024x768 and on 1366x768: the
#              main window, too large for either at that scale, is laid out
#              smaller and lies wholly on the screen.
#  dpi-change  Simplified Chinese at 96 dpi, then told its DPI is now 144, as
#              when it is dragged to another monitor: it takes the rectangle
#              Windows suggests.
#  screen-change
#              Simplified Chinese at 144 dpi on 1366x768, the screen then
#              resized by RandR while the program runs, as a projector in
#              duplicate mode does: 1024x768, 800x600, and back. After each
#              step every window of the program (the hidden settings window
#              too) and every control lies within the screen, as Windows has
#              them; on 800x600 the main window is laid out smaller; back on
#              1366x768 both windows are at their full layout again. Once
#              with Wine's theme and once with the classic look, photographed
#              at each step.
#  read-only   Simplified Chinese, with C:\抽签\ read-only (a read-only bind
#              mount, which holds for root too, in a mount namespace of the
#              pass's own, so that it goes with the pass however the pass
#              ends): the export goes to the user's Documents folder
#              instead. Skipped (exit 77) where mounts cannot be made.
#  cp1252      A locale whose ANSI code page is 1252 (C.UTF-8): the export of
#              a Chinese name cannot be written in it; the 提示 box offers
#              UTF-8, Enter answers 是, and the list is written in UTF-8
#              after a byte-order mark, with CR LF, then 导出完毕.
#
# Controls are clicked where the program's layout tables put them, as
# CONTROL_PLACES prints them for the scale of the pass.
#
#   exe_test.sh PASS QINGHE_EXE ROSTER_FILE TITLE OUT_DIR GRAB_SCREEN DPI_CHANGED CONTROL_PLACES WINDOW_PLACES
set -euo pipefail
pass=$1 exe=$2 roster=$3 title=$4 out=$5 grab=$6 dpi_changed=$7 control_places=$8 window_places=$9

# The read-only pass runs in a mount namespace of its own, so that its bind
# mount never outlives it on this machine.
if [ "$pass" = read-only ] && [ -z "${QINGHE_OWN_MOUNTS:-}" ]; then
    if unshare --mount --propagation private true 2>/dev/null; then
        QINGHE_OWN_MOUNTS=1 exec unshare --mount --propagation private "$0" "$@"
    fi
    echo "SKIPPED: no mount namespace can be made here (needs root)"
    exit 77
fi

mkdir -p "$out"
folder="$WINEPREFIX/drive_c/抽签"
rm -rf "$folder"
mkdir -p "$folder"
cp "$exe" "$folder/qinghe.exe"
file="$folder/青禾中奖名单.txt"

. "$(dirname "$0")/../../scripts/xvfb.sh"
. "$(dirname "$0")/../places/places.sh"
pid=
# set_dpi DPI: the screen's DPI, as Windows has it after signing in again.
# Wine 10 gives each monitor the DPI its server read at start; only the
# system DPI follows LogPixels at once. The program, aware of each
# monitor's DPI, follows the monitor's (as on Windows, where the two differ
# until the user signs in again), so the server is started anew.
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}
theme() {
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v ThemeActive /t REG_SZ /d "$1" /f \
        >/dev/null 2>&1
}
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ "$pass" = screen-change ] && theme 1 || true
    [ "$pass" = read-only ] && umount "$folder" 2>/dev/null || true
    set_dpi 96 || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$folder"
}
trap cleanup EXIT
# screen WxH: a virtual screen of that size, and a wineserver that sees it.
screen() {
    [ -n "${XVFB_PID:-}" ] && { kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true; }
    start_xvfb "$1x24" "$out/xvfb.log"
    screen_w=${1%x*} screen_h=${1#*x}
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}
screen 1280x800

# start PASS: starts the program from C:\抽签\ and waits for its main window.
start() {
    (cd "$folder" && exec wine 'C:\抽签\qinghe.exe' </dev/null >"$out/wine-$1.log" 2>&1) &
    pid=$!
    wid=$(find_window 120 "$title") || { echo "$1: the main window did not appear" >&2; exit 1; }
    sleep 0.5
    geometry=$(xwininfo -id "$wid")
    x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$geometry")
    y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$geometry")
    size=$(awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }' <<<"$geometry")
    echo "$1: main window $size at $x,$y"
}
# places_at SCALE: the controls' places at that scale (1 at 96 dpi).
places_at() { load_places wine "$control_places" "$1"; }
shoot() { [ -n "$grab" ] && [ -x "$grab" ] && "$grab" "$out/$1" && echo "screenshot in $out/$1" || true; }
wait_for_box() {
    box=$(find_window 30 提示) || { echo "$1: no message box after the export" >&2; exit 1; }
    sleep 0.5
}
# draw_add_export PASS SHOT: 抽签, 添加标签, 导出到txt; the 提示 box that
# follows is photographed and dismissed.
draw_add_export() {
    click draw
    click add-shown-name
    click export
    wait_for_box "$1"
    shoot "$2"
    close_box "$1"
}
# close_box PASS: Enter on the 提示 box, which presses its default button
# (确定, or 是 where it asks), and the box must close.
close_box() {
    # Enter closes it, once it has the keyboard: a failure's box, with its
    # warning sound, may take a moment for that. Enter is pressed once
    # only: a second would press the button that has the focus again.
    sleep 1
    xdotool key Return
    local try
    for try in $(seq 50); do
        xwininfo -id "$box" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.1
    done
    echo "$1: the 提示 box did not close on Enter" >&2
    exit 1
}
# leave PASS: "退出", and the program must end.
leave() {
    click leave
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then echo "$1: the program did not end after 退出" >&2; exit 1; fi
    pid=
}

# on_screen PASS: the main window lies wholly on the virtual screen.
on_screen() {
    local w=${size%x*} h=${size#*x}
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ] ||
        { echo "$1: the window ($size at $x,$y) is not wholly on the ${screen_w}x$screen_h screen" >&2; exit 1; }
}
# stop: the program is ended (its 退出 is covered by the 96 dpi pass).
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=; }

places_at 1
case "$pass" in
96dpi)
    start zh_CN-96dpi
    want=$(size_of main-window)
    [ "$size" = "$want" ] || { echo "main window is $size, expected $want at 96 dpi" >&2; exit 1; }
    draw_add_export zh_CN-96dpi wine.png
    [ -f "$file" ] || { echo "no export file in C:\\抽签\\" >&2; exit 1; }
    od -An -tx1 "$file"
    # One line, ending CR LF, whose code page 936 bytes are a roster name.
    [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ] || { echo "the line does not end in CR LF" >&2; exit 1; }
    name=$(iconv -f CP936 -t UTF-8 "$file" | tr -d '\r')
    [ "$(wc -l <"$file")" -eq 1 ] || { echo "expected one line" >&2; exit 1; }
    grep -qxF "$name" "$roster" || { echo "exported \"$name\", which is not in the roster" >&2; exit 1; }
    [ "$(printf '%s\r\n' "$name" | iconv -f UTF-8 -t CP936 | od -An -tx1)" = "$(od -An -tx1 "$file")" ] ||
        { echo "the bytes are not the name in code page 936" >&2; exit 1; }
    echo "exported $name in code page 936 into C:\\抽签\\"
    leave zh_CN-96dpi
    echo "the program ended after 退出"
    ;;
144dpi)
    # 998x684 at the stored (243, 195) would end at 879, below the screen.
    set_dpi 144
    places_at 1.5
    start zh_CN-144dpi
    want=$(size_of main-window)
    [ "$size" = "$want" ] || { echo "main window is $size, expected $want at 144 dpi" >&2; exit 1; }
    on_screen zh_CN-144dpi
    click draw
    shoot wine-144dpi.png
    leave zh_CN-144dpi
    echo "at 144 dpi the window lies on the screen"
    ;;
192dpi)
    # The window at that scale (1330x912) fits neither of the two common
    # small screens.
    set_dpi 192
    places_at 2
    full_width=$(place main-window 4)
    for s in 1024x768 1366x768; do
        screen "$s"
        start "zh_CN-192dpi-$s"
        on_screen "zh_CN-192dpi-$s"
        [ "${size%x*}" -lt "$full_width" ] || { echo "at 192 dpi on $s the window was not laid out smaller" >&2; exit 1; }
        shoot "wine-192dpi-$s.png"
        stop
    done
    echo "at 192 dpi the window fits 1024x768 and 1366x768"
    ;;
dpi-change)
    start zh_CN-dpi-change
    wine "$dpi_changed" "$title" 144 </dev/null | tr -d '\r' ||
        { echo "the window did not take the suggested rectangle" >&2; exit 1; }
    sleep 0.5
    shoot wine-dpi-changed-144.png
    stop
    echo "after a DPI change to 144 the window took the rectangle suggested"
    ;;
screen-change)
    set_dpi 144
    screen 1366x768
    places_at 1.5
    # Modes for the smaller screens; the server's own 1366x768 is not one
    # xrandr can go back to by name.
    for m in 1024x768 800x600 1366x768; do
        w=${m%x*} h=${m#*x}
        xrandr --newmode "q$m" 60 "$w" $((w + 24)) $((w + 160)) $((w + 320)) "$h" $((h + 3)) $((h + 9)) $((h + 38))
        xrandr --addmode screen "q$m"
    done
    # places STEP [--changed]: every window and control lies within the
    # screen, as Windows has them.
    places() {
        wine "$window_places" ${2:+"$2"} "$title" </dev/null | tr -d '\r' | tee "$out/places-$1.txt" ||
            { echo "$1: not everything lies within the screen" >&2; exit 1; }
    }
    # client WINDOW STEP: the client area's size of that window at that step.
    client() { awk -v w="window $1 " 'index($0, w) == 1 { print $(NF) }' "$out/places-$2.txt"; }
    settings_title=设置
    for look in theme classic; do
        if [ "$look" = classic ]; then theme 0; else theme 1; fi
        start "zh_CN-screen-change-$look"
        places "$look-1366x768"
        shoot "wine-screen-$look-1366x768.png"
        for step in 1024x768 800x600 1366x768; do
            xrandr --output screen --mode "q$step"
            # Wine sees the new screen (the desktop's thread reads it).
            seen=
            for _ in $(seq 50); do
                seen=$(wine "$window_places" "$title" </dev/null | tr -d '\r' | head -n 1 || true)
                [ "$seen" = "screen $step" ] && break
                sleep 0.2
            done
            [ "$seen" = "screen $step" ] || { echo "Wine did not see the screen become $step ($seen)" >&2; exit 1; }
            places "$look-$step-after" --changed
            sleep 0.5
            shoot "wine-screen-$look-$step-after.png"
        done
        full_main=$(size_of main-window) full_settings=$(size_of settings-window)
        [ "$(client "$title" "$look-800x600-after")" != "$full_main" ] ||
            { echo "on 800x600 at 144 dpi the main window was not laid out smaller" >&2; exit 1; }
        [ "$(client "$title" "$look-1366x768-after")" = "$full_main" ] ||
            { echo "back on 1366x768 the main window is not at its full layout ($full_main)" >&2; exit 1; }
        [ "$(client "$settings_title" "$look-1366x768-after")" = "$full_settings" ] ||
            { echo "back on 1366x768 the settings window is not at its full layout ($full_settings)" >&2; exit 1; }
        stop
    done
    echo "the windows followed the screen from 1366x768 to 1024x768 and 800x600 and back"
    ;;
read-only)
    # The list goes to the Documents folder (the prefix's own, not the home
    # folder Wine links it to by default). The wineserver, which opens files
    # for the program, was started anew inside this pass's mount namespace
    # (by screen), so it sees the folder read-only too; it is ended with the
    # pass.
    documents="$WINEPREFIX/drive_c/users/$(id -un)/Documents"
    if ! { mount --bind "$folder" "$folder" 2>/dev/null && mount -o remount,bind,ro "$folder" 2>/dev/null; }; then
        echo "SKIPPED: no read-only bind mount can be made here"
        exit 77
    fi
    rm -rf "$documents"
    mkdir -p "$documents"
    start zh_CN-read-only-folder
    draw_add_export zh_CN-read-only-folder wine-documents.png
    [ -f "$documents/青禾中奖名单.txt" ] || { echo "the export did not go to the Documents folder" >&2; ls -la "$documents" >&2; exit 1; }
    name=$(iconv -f CP936 -t UTF-8 "$documents/青禾中奖名单.txt" | tr -d '\r')
    grep -qxF "$name" "$roster" || { echo "exported \"$name\" to Documents, which is not in the roster" >&2; exit 1; }
    [ ! -e "$file" ] || { echo "a file appeared in the read-only folder" >&2; exit 1; }
    leave zh_CN-read-only-folder
    wineserver -k 2>/dev/null || true
    echo "with C:\\抽签\\ read-only the export went to Documents: $name"
    ;;
cp1252)
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    start C.UTF-8
    draw_add_export C.UTF-8 wine-cp1252.png
    wait_for_box C.UTF-8
    shoot wine-cp1252-utf8-done.png
    close_box C.UTF-8
    [ -f "$file" ] || { echo "the list was not written in UTF-8 after 是" >&2; exit 1; }
    [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = efbbbf ] || { echo "no byte-order mark" >&2; exit 1; }
    [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ] || { echo "the line does not end in CR LF" >&2; exit 1; }
    name=$(tail -c +4 "$file" | tr -d '\r')
    grep -qxF "$name" "$roster" || { echo "exported \"$name\" in UTF-8, which is not in the roster" >&2; exit 1; }
    [ -z "$(ls -A "$folder" | grep -v -e '^qinghe.exe$' -e '^青禾中奖名单.txt$')" ] || { echo "the export left a file behind" >&2; ls -A "$folder" >&2; exit 1; }
    leave C.UTF-8
    echo "in code page 1252 the export offered UTF-8 and wrote it: $name"
    ;;
*)
    echo "exe_test.sh: no pass named '$pass'" >&2
    exit 2
    ;;
esac
