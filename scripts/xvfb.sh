# start_xvfb FIRST LAST SCREEN LOG: starts a virtual X server on the first free
# display number from FIRST to LAST with the given screen (WxHxDepth), waits
# until it answers, and exports DISPLAY; XVFB_PID holds its process. Sourced
# by the picture tests and the benchmarks.
start_xvfb() {
    local n display=
    for n in $(seq "$1" "$2"); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
    done
    [ -n "$display" ] || { echo "no free X display from :$1 to :$2" >&2; return 1; }
    Xvfb "$display" -screen 0 "$3" -noreset -nolisten tcp >"$4" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=$display
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "Xvfb did not start on $display" >&2
    return 1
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
