#!/usr/bin/env bash
# Hears the program as a blind teacher does: Orca, Debian's screen reader,
# speaking through speech-dispatcher and espeak-ng into a PulseAudio sink
# that plays nowhere, on a virtual X server and a session bus of this
# script's own. Real keys draw with the space bar on 抽签, then roll with
# 开始 and stop with 停止, then open the settings window with 设置; Orca's
# debug log keeps what it spoke, and the lines it spoke are printed.
#
#   scripts/orca_listen.sh PROGRAM OUT_DIR
#
# Needs the "orca" set of scripts/deps.sh (need_packages orca). No test runs
# it: it is how to listen to a change with the real screen reader.
set -euo pipefail
program=$(realpath "$1") out=$(realpath -m "$2")
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
cleanup() { [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT
use_utf8_locale
export LANGUAGE=zh_CN:zh
start_xvfb 1280x1024x24 "$out/xvfb-orca.log"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime HOME=$runtime
rm -f "$out/orca-debug.txt"
dbus-run-session -- bash -s "$program" "$out" <<'SESSION'
set -euo pipefail
program=$1 out=$2
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=file:"$out/pulseaudio.log" \
    -L "module-native-protocol-unix" -L "module-null-sink sink_name=nowhere" &
pids+=($!)
sleep 1
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null || true
orca --replace --debug-file="$out/orca-debug.txt" >"$out/orca.log" 2>&1 &
pids+=($!)
sleep 6
"$program" >"$out/program.log" 2>&1 &
pids+=($!)
sleep 4
mark() { echo "=== $1" >>"$out/orca-marks.txt"; date +%s.%N >>"$out/orca-marks.txt"; }
: >"$out/orca-marks.txt"
mark "space on 抽签"; xdotool key space; sleep 4
xdotool key --delay 150 Tab Tab Tab Tab Tab Tab Tab Tab; sleep 3
mark "space on 开始"; xdotool key space; sleep 2
mark "space on 停止"; xdotool key space; sleep 4
# On to 设置 and the settings window, which opens on 点击下载.
xdotool key --delay 300 Tab Tab Tab Tab Tab Tab Tab; sleep 2
mark "space on 设置"; xdotool key space; sleep 4
# Orca writes its log in blocks: a few more keys push out the last one.
xdotool key --delay 300 Tab Tab Tab Tab Tab Tab; sleep 2
SESSION
grep -a "SPEECH OUTPUT" "$out/orca-debug.txt" >"$out/orca-speech.txt" || true
cat "$out/orca-speech.txt"
