#!/usr/bin/env bash
# The Windows exe stays what the classrooms need: 32-bit x86 with a manifest
# that says so, at most 128 KB, and importing nothing but Windows' own DLLs,
# each function from the list kept in the tree.
#
# Its properties are a Chinese program's: every resource in Simplified
# Chinese, the version of the build in the version block and the manifest,
# and no time stamp, so that two builds of one commit are the same bytes.
#
#   exe_guard.sh QINGHE_EXE IMPORTS_LIST OBJDUMP VERSION
set -euo pipefail
exe=$1 list=$2 objdump=$3 version=$4
limit=$((128 * 1024))
allowed_dlls="ADVAPI32.DLL COMCTL32.DLL COMDLG32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL OLE32.DLL SHELL32.DLL USER32.DLL"
fail=0

size=$(stat -c %s "$exe")
echo "size: $size bytes (limit $limit)"
[ "$size" -le "$limit" ] || { echo "the exe is $size bytes, over $limit" >&2; fail=1; }

"$objdump" -f "$exe" | grep -q 'file format pei-i386' || { echo "the exe is not 32-bit x86" >&2; fail=1; }
# The header's DllCharacteristics: loaded at a random address, data never
# run as code, and aware of terminal servers (remote desktop, MultiPoint).
pe_flags=$("$objdump" -p "$exe" | awk '/^DllCharacteristics/ { on = 1; next } on && /^\t\t/ { print $1; next } { on = 0 }')
echo "header flags: $(tr '\n' ' ' <<<"$pe_flags")"
for flag in DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE; do
    grep -qx "$flag" <<<"$pe_flags" || { echo "the exe is not marked $flag" >&2; fail=1; }
done
# Windows refuses to start an exe whose manifest names another processor,
# and without asInvoker it sends a write into C:\Program Files to a hidden
# VirtualStore copy instead of failing it. Wine checks neither.
arches=$(grep -ao 'processorArchitecture="[^"]*"' "$exe" | sort -u | tr '\n' ' ')
echo "manifest: $arches"
[ -n "$arches" ] && ! grep -qv -E '^processorArchitecture="(x86|\*)"$' <(grep -ao 'processorArchitecture="[^"]*"' "$exe") ||
    { echo "the manifest names a processor other than x86: $arches" >&2; fail=1; }
grep -aq 'requestedExecutionLevel level="asInvoker"' "$exe" || { echo "the manifest does not ask to run asInvoker" >&2; fail=1; }

# The PE header's TimeDateStamp: four bytes, 8 past the header's start.
pe=$(od -An -t u4 -j 60 -N 4 "$exe" | tr -d ' ')
stamp=$(od -An -t u4 -j $((pe + 8)) -N 4 "$exe" | tr -d ' ')
[ "$stamp" = 0 ] || { echo "the exe carries a build time stamp ($stamp)" >&2; fail=1; }
# A language entry points at a leaf (a value without the directory bit).
languages=$("$objdump" -p "$exe" | awk '/Entry: ID:/ && $6 !~ /^0x8/ { id = $4; sub(",", "", id); print id }' | sort -u)
echo "resource languages: $languages"
[ "$languages" = 0x000804 ] || { echo "a resource is not tagged Simplified Chinese (0x0804): $languages" >&2; fail=1; }
quad=$(awk -F. '{ printf "%d.%d.%d.%d", $1, $2, $3, $4 }' <<<"$version")
grep -aq "assemblyIdentity type=\"win32\" name=\"Qinghe.Chouqian\" version=\"$quad\"" "$exe" ||
    { echo "the manifest does not give the version $quad" >&2; fail=1; }
# The version block's texts are UTF-16.
missing=$(python3 - "$exe" "$version" <<'PY'
import re
import sys
data = open(sys.argv[1], "rb").read()
for text in ["CompanyName", "LegalCopyright", "InternalName", "FileVersion", "ProductVersion", sys.argv[2]]:
    if text.encode("utf-16-le") not in data:
        print(text)
def value(key):  # a string's value follows its key and the padding to 32 bits
    at = data.find((key + "\0").encode("utf-16-le"))
    if at < 0:
        return ""
    at += 2 * (len(key) + 1)
    while data[at:at + 2] == b"\0\0":
        at += 2
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")
# The maker is written one way: the copyright line names the company, after the year.
company = value("CompanyName")
if not company or not re.fullmatch(r"版权所有 © [0-9]{4} " + re.escape(company), value("LegalCopyright")):
    print(f"a LegalCopyright of 版权所有 © <year> {company!r} (it is {value('LegalCopyright')!r})")
PY
)
[ -z "$missing" ] || { echo "the version block lacks: $missing" >&2; fail=1; }

# Each import is a line of the DLL's block that starts with its address and
# ends with its name; what stands between (the hint, and since binutils 2.44
# an ordinal column) differs between versions of objdump.
imports=$("$objdump" -p "$exe" |
    awk '/DLL Name:/ { dll = toupper($3); next }
         dll && /^\t[0-9a-f]+[ \t]/ && NF >= 3 && $NF ~ /^[A-Za-z_][A-Za-z0-9_@]*$/ { print dll, $NF }' | sort -u)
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
