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
