# start_xvfb SCREEN LOG: starts a virtual X server with the given screen
# (WxHxDepth) on a display number it finds free itself (-displayfd), so that
# no other program's server, another desktop or another test run, is ever
# mistaken for it; waits until it answers, and exports DISPLAY. XVFB_PID
# holds its process. Sourced by the picture tests and the benchmarks.
start_xvfb() {
    local fifo number=
    fifo=$(mktemp -u "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$1" -noreset -nolisten tcp 3>"$fifo" >"$2" 2>&1 &
    XVFB_PID=$!
    read -r -t 20 number <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$number" ]; then
        echo "Xvfb did not start (see $2)" >&2
        return 1
    fi
    export DISPLAY=":$number"
    local size want=${1%x*}
    for _ in $(seq 100); do
        size=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { print $2 }') && [ -n "$size" ] && break
        sleep 0.1
    done
    [ -n "$size" ] || { echo "Xvfb did not answer on $DISPLAY" >&2; return 1; }
    # The server that answers is this one, with this screen, not another's.
    [ "$size" = "$want" ] || { echo "the X server on $DISPLAY has a ${size} screen, not ${want}" >&2; return 1; }
}

# use_utf8_locale: the program is started in a UTF-8 locale set here,
# whatever the caller's. With none (no LANG, as on minimal systems and in
# containers), Qt 6.4 writes the window's Chinese title as raw UTF-8 in a
# Latin-1 WM_NAME, and xdotool cannot find the window by its name.
use_utf8_locale() {
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    unset LANGUAGE
}

# find_window SECONDS TITLE: prints the id of the first visible window
# titled exactly TITLE, waiting up to SECONDS for it; fails, saying so and
# in which locale, when none appears.
find_window() {
    local wid pattern
    pattern=$(printf '%s' "$2" | sed 's/[][\\.*^$+?(){}|]/\\&/g')
    wid=$(timeout "$1" xdotool search --sync --onlyvisible --name "^$pattern\$" | head -n 1) || true
    if [ -z "$wid" ]; then
        echo "no window titled '$2' appeared within $1 s (started with LANG=${LANG:-unset}, LC_ALL=${LC_ALL:-unset})" >&2
        return 1
    fi
    echo "$wid"
}

# start_openbox DIR: starts openbox, a window manager that frames windows
# with a title bar and, unlike most, leaves a window where the program puts
# it, even partly off the screen, on the X server of DISPLAY; waits until it
# manages windows (its start-up command has run). Its own settings only,
# none of the user's: its folders are under DIR. OPENBOX_PID holds its
# process.
start_openbox() {
    local ready="$1/openbox-ready"
    mkdir -p "$1/config" "$1/cache"
    rm -f "$ready"
    XDG_CONFIG_HOME="$1/config" XDG_CACHE_HOME="$1/cache" \
        openbox --sm-disable --startup "touch $ready" >"$1/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    for _ in $(seq 100); do
        [ -e "$ready" ] && return 0
        sleep 0.1
    done
    echo "openbox did not start on $DISPLAY (see $1/openbox.log)" >&2
    return 1
}
