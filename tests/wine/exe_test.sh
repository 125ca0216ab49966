#!/usr/bin/env bash
# The real Windows program under Wine, with a Simplified Chinese locale, on a
# virtual X server, driven by real mouse input: the main window comes up with
# its title, a draw and an add, an export checked byte for byte as code page
# 936 with CR LF, the confirmation, and leaving with "退出".
#
#   exe_test.sh QINGHE_EXE ROSTER_FILE TITLE OUT_DIR [GRAB_SCREEN]
set -euo pipefail
exe=$1 roster=$2 title=$3 out=$4 grab=${5:-}
mkdir -p "$out"
folder=$(mktemp -d)
cp "$exe" "$folder/qinghe.exe"

. "$(dirname "$0")/../../scripts/xvfb.sh"
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$folder"
}
trap cleanup EXIT
start_xvfb 141 190 1280x1024x24 "$out/xvfb.log"

(cd "$folder" && exec wine qinghe.exe </dev/null >"$out/wine.log" 2>&1) &
pid=$!
title_pattern=$(printf '%s' "$title" | sed 's/[][\\.*^$+?(){}|]/\\&/g')
wid=$(timeout 120 xdotool search --sync --onlyvisible --name "^$title_pattern\$" | head -n 1)
[ -n "$wid" ] || { echo "the main window did not appear" >&2; exit 1; }
size=$(xwininfo -id "$wid" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
echo "main window $size"
[ "$size" = 665x456 ] || { echo "main window is $size, expected 665x456 at 96 dpi" >&2; exit 1; }

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.4; }
click 324 380   # 抽签
click 616 64    # 添加标签
click 616 224   # 导出到txt
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^提示$' | head -n 1)
[ -n "$box" ] || { echo "no message box after the export" >&2; exit 1; }
sleep 0.5
[ -n "$grab" ] && [ -x "$grab" ] && "$grab" "$out/wine.png" && echo "screenshot in $out/wine.png"
xdotool key Return
sleep 0.5

file="$folder/青禾中奖名单.txt"
[ -f "$file" ] || { echo "no export file" >&2; exit 1; }
od -An -tx1 "$file"
# One line, ending CR LF, whose code page 936 bytes are a roster name.
[ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ] || { echo "the line does not end in CR LF" >&2; exit 1; }
name=$(iconv -f CP936 -t UTF-8 "$file" | tr -d '\r')
[ "$(wc -l <"$file")" -eq 1 ] || { echo "expected one line" >&2; exit 1; }
grep -qxF "$name" "$roster" || { echo "exported \"$name\", which is not in the roster" >&2; exit 1; }
[ "$(printf '%s\r\n' "$name" | iconv -f UTF-8 -t CP936 | od -An -tx1)" = "$(od -An -tx1 "$file")" ] ||
    { echo "the bytes are not the name in code page 936" >&2; exit 1; }
echo "exported $name in code page 936"

click 616 304   # 退出
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "the program did not end after 退出" >&2; exit 1; fi
pid=
echo "the program ended after 退出"
