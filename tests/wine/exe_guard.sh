#!/usr/bin/env bash
# The Windows exe stays what the classrooms need: 32-bit x86 with a manifest
# that says so, at most 128 KB, and importing nothing but Windows' own DLLs,
# each function from the list kept in the tree.
#
#   exe_guard.sh QINGHE_EXE IMPORTS_LIST OBJDUMP
set -euo pipefail
exe=$1 list=$2 objdump=$3
limit=$((128 * 1024))
allowed_dlls="ADVAPI32.DLL COMCTL32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL SHELL32.DLL USER32.DLL"
fail=0

size=$(stat -c %s "$exe")
echo "size: $size bytes (limit $limit)"
[ "$size" -le "$limit" ] || { echo "the exe is $size bytes, over $limit" >&2; fail=1; }

"$objdump" -f "$exe" | grep -q 'file format pei-i386' || { echo "the exe is not 32-bit x86" >&2; fail=1; }
# Windows refuses to start an exe whose manifest names another processor,
# and without asInvoker it sends a write into C:\Program Files to a hidden
# VirtualStore copy instead of failing it. Wine checks neither.
arches=$(grep -ao 'processorArchitecture="[^"]*"' "$exe" | sort -u | tr '\n' ' ')
echo "manifest: $arches"
[ -n "$arches" ] && ! grep -qv -E '^processorArchitecture="(x86|\*)"$' <(grep -ao 'processorArchitecture="[^"]*"' "$exe") ||
    { echo "the manifest names a processor other than x86: $arches" >&2; fail=1; }
grep -aq 'requestedExecutionLevel level="asInvoker"' "$exe" || { echo "the manifest does not ask to run asInvoker" >&2; fail=1; }

imports=$("$objdump" -p "$exe" |
    awk '/DLL Name:/ { dll = toupper($3); next } dll && /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ { print dll, $3 }' | sort -u)
[ -n "$imports" ] || { echo "no imports read from the exe" >&2; exit 1; }
echo "imports: $(wc -l <<<"$imports") functions from $(cut -d' ' -f1 <<<"$imports" | sort -u | tr '\n' ' ')"

for dll in $(cut -d' ' -f1 <<<"$imports" | sort -u); do
    grep -qw "$dll" <<<"$allowed_dlls" || { echo "imports $dll, which is not one of Windows' own" >&2; fail=1; }
done
new=$(comm -23 <(echo "$imports") <(grep -v '^#' "$list" | sort -u))
if [ -n "$new" ]; then
    echo "imports not in $list:" >&2
    echo "$new" >&2
    fail=1
fi
exit $fail
