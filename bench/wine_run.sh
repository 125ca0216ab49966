#!/usr/bin/env bash
# bench/wine_run.sh WINDOWS_BENCH_DIR: the Windows program against a bare
# Win32 window of its size with one 72 pt Chinese label, built the same way,
# under 32-bit Wine on the X server run.sh started, side by side in one run.
# Prints: time from start to first paint, peak working set, and CPU while
# rolling at 10 ms, for each; and the first two for a bare window with the
# main window's controls and fonts, the part of the program's figures that
# is Wine's price for its controls.
set -euo pipefail
dir=$(cd "$1" && pwd)
runs=${QINGHE_WINE_BENCH_RUNS:-21}
export WINEPREFIX="$dir/wineprefix" WINEARCH=win32 WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES=mscoree,mshtml=
"$(dirname "$0")/../tests/wine/start.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT

# The program's title, with the version it was built with.
title="青禾抽签 V$(sed -n 's/^QINGHE_VERSION:[A-Z]*=//p' "$dir/CMakeCache.txt")"
program="$dir/app/qinghe.exe" minimal="$dir/bench/minimal_window.exe" controls="$dir/bench/controls_window.exe"
# Where 开始 is, from the program's layout tables (the floor's button and
# label stand where the program's do); the blank spot is above the shown
# name, where neither window has a control.
. "$(dirname "$0")/../tests/places/places.sh"
. "$(dirname "$0")/../scripts/xvfb.sh"
load_places wine "$dir/tests/places/control_places.exe" 1
start_stop=$(centre start-stop)
read -r name_left name_top name_width _ <<<"$(box shown-name)"
blank="$((name_left + name_width / 2)) $((name_top / 2))"
wine "$dir/bench/first_paint.exe" "$runs" "program=$(winepath -w "$program")" "minimal=$(winepath -w "$minimal")" \
    "controls=$(winepath -w "$controls")" "controls_faces=$(winepath -w "$dir/bench/controls_faces_window.exe")" \
    2>/dev/null | tr -d '\r'

# The wineserver of this prefix: every timer and window message of the
# windows measured passes through it, so its CPU counts. It is the one
# whose folder is named after the prefix's device and inode; another
# program's wineserver on the same machine is not.
server_dir=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
server=
for p in $(pgrep wineserver); do
    case "$(readlink "/proc/$p/cwd" 2>/dev/null)" in */"$server_dir") server=$p ;; esac
done
[ -n "$server" ] || { echo "wine_run.sh: no wineserver for $WINEPREFIX" >&2; exit 1; }
# cpu_ns PID: the CPU time of its threads so far, in nanoseconds, as the
# scheduler counts it. (/proc/PID/stat counts in clock ticks of 10 ms: over
# 5 s at about 3% of a core that is steps of 7%.) The windows measured start
# no thread and end none while they roll.
cpu_ns() { cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }

# measure NAME EXE TITLE START POINTER: peak working set once the window is
# up, and CPU over 5 s of rolling at 10 ms, the wineserver's share included.
# START: "roll" or "roll-button", the floor window, which rolls by itself
# (with a button of its own where the program's 开始 is); "fair", the fair
# floor, which rolls through the class's names and paints about 30 a
# second from the click on its white 停止 button, where the program's 开始
# is; "fair-four", the same through four names; "click", the program, its
# 开始 clicked with the mouse; "still", the working set only.
# POINTER: "blank", moved to the same blank spot of each window; "stay", left
# on 开始/停止 (the floor's button), where a teacher leaves it. Wine
# hit-tests a button under the pointer at every timer tick.
measure() {
    local name=$1 exe=$2 title=$3 start=$4 pointer=$5 pid wid a b s0 s1 t0 t1
    case "$start" in
        roll | roll-button | fair | fair-four) wine "$exe" "$start" </dev/null >/dev/null 2>&1 & ;;
        *) wine "$exe" </dev/null >/dev/null 2>&1 & ;;
    esac
    pid=$!
    wid=$(find_window 60 "$title")
    sleep 1
    echo "wine_peak_kib_$name $(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")"
    if [ "$start" = still ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; return; fi
    # shellcheck disable=SC2086
    if [ "$start" = click ] || [ "$start" = fair ] || [ "$start" = fair-four ]; then
        xdotool mousemove --window "$wid" $start_stop click 1
    else
        xdotool mousemove --window "$wid" $start_stop
    fi
    sleep 0.2
    # shellcheck disable=SC2086
    [ "$pointer" = stay ] || { xdotool mousemove --window "$wid" $blank; sleep 0.2; }
    a=$(cpu_ns "$pid") s0=$(cpu_ns "$server") t0=$(date +%s.%N)
    sleep 5
    b=$(cpu_ns "$pid") s1=$(cpu_ns "$server") t1=$(date +%s.%N)
    echo "wine_rolling_cpu_pct_$name $(awk -v p=$((b - a)) -v s=$((s1 - s0)) -v t0="$t0" -v t1="$t1" \
        'BEGIN { printf "%.2f", (p + s) / 1e9 / (t1 - t0) * 100 }')"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
# Under Wine one run of a window scatters by a tenth around the median of
# its runs (2.5% to 3.8% of a core for the program in nine rounds): five
# rounds let a ratio of two medians move by 0.2 from one bench to the next,
# nine by about half that; fifteen hold the ratio to the fair floor, a few
# hundredths from 1, to about that.
rolls=${QINGHE_BENCH_ROLLS:-15}
# QINGHE_WINE_VARIANT: another build of the exe, measured in the same rounds
# as "variant", to weigh a change with and without it.
variant=${QINGHE_WINE_VARIANT:-}
for _ in $(seq "$rolls"); do
    [ -z "$variant" ] || measure variant "$variant" "$title" click blank
    [ -z "$variant" ] || measure variant_pointer_on_button "$variant" "$title" click stay
    measure program "$program" "$title" click blank
    measure minimal "$minimal" '最小窗口' roll blank
    measure program_pointer_on_button "$program" "$title" click stay
    measure minimal_pointer_on_button "$minimal" '最小窗口' roll-button stay
    measure fair "$minimal" '最小窗口' fair blank
    measure fair_pointer_on_button "$minimal" '最小窗口' fair stay
    measure fair_four "$minimal" '最小窗口' fair-four blank
    measure controls "$controls" '控件窗口' still blank
done | awk -f "$(dirname "$0")/median.awk" | tee "$dir/wine-rolling-last.txt"
