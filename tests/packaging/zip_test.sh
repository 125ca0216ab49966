#!/usr/bin/env bash
# The Windows download a teacher expects, as release.sh makes it: a zip
# with the exe and 使用说明.txt. Each name is in code page 936 in the
# header (as Windows' own zip folders read it) and in UTF-8 in the Info-ZIP
# Unicode Path field beside it (as 7-Zip, unzip and Python read it, on a PC
# of any language); the notes are UTF-8 with a byte-order mark and CR LF;
# the same bytes however often and whenever it is made.
#
#   zip_test.sh MAKE_ZIP EXE README WORK_DIR
set -euo pipefail
make_zip=$1 exe=$2 readme=$3 work=$4
rm -rf "$work"
mkdir -p "$work/a" "$work/b"
# The notes name the zip they come in, so both are made under one name.
zip_name=qinghe-9.9-windows.zip
SOURCE_DATE_EPOCH=1766534400 python3 "$make_zip" "$exe" "$readme" "$work/a/$zip_name"
sleep 1
SOURCE_DATE_EPOCH=1766534400 python3 "$make_zip" "$exe" "$readme" "$work/b/$zip_name"
cmp "$work/a/$zip_name" "$work/b/$zip_name" || { echo "two zips of the same files differ" >&2; exit 1; }

# unzip in a locale that is not Chinese, as on a PC set to another language:
# it shows the Chinese name only by reading the Unicode Path field (from
# code page 936 alone it would print other characters). C.UTF-8 is on every
# Debian; en_US.UTF-8 where it is installed.
locales=(C.UTF-8)
! locale -a 2>/dev/null | grep -qix 'en_US.utf8' || locales+=(en_US.UTF-8)
for lang in "${locales[@]}"; do
    listed=$(LC_ALL= LANG=$lang unzip -l "$work/a/$zip_name")
    for name in qinghe.exe 使用说明.txt; do
        grep -qF "   $name" <<<"$listed" ||
            { echo "$listed" >&2; echo "unzip -l under LANG=$lang does not show $name" >&2; exit 1; }
    done
done

python3 - "$work/a/$zip_name" "$exe" "$readme" <<'PY'
import os, re, struct, sys, unicodedata, zipfile, zlib
zip_path, exe, readme = sys.argv[1:]
zip_name = os.path.basename(zip_path)
expected = ["qinghe.exe", "使用说明.txt"]


def unicode_paths(extra):
    """The Info-ZIP Unicode Path fields (0x7075) of an extra field, as
    (version, crc, name bytes)."""
    found, i = [], 0
    while i + 4 <= len(extra):
        kind, size = struct.unpack("<HH", extra[i:i + 4])
        data = extra[i + 4:i + 4 + size]
        if kind == 0x7075:
            found.append((data[0], struct.unpack("<I", data[1:5])[0], data[5:]))
        i += 4 + size
    return found


problems = []
with zipfile.ZipFile(zip_path) as z, open(zip_path, "rb") as f:
    infos = z.infolist()
    if any(i.flag_bits & 0x800 for i in infos):
        problems.append("a name carries the UTF-8 flag, which Windows 7 ignores")
    # The name as the header holds it: what Windows' zip folder reads.
    raw = [i.orig_filename.encode("cp437") for i in infos]
    names = [r.decode("gbk") for r in raw]
    if names != expected:
        problems.append(f"the entries' code-page-936 names are {names}")
    for info, name in zip(infos, raw):
        # The same field in the central directory and in the entry's own
        # header, for readers of either.
        f.seek(info.header_offset)
        local = f.read(30)
        name_size, extra_size = struct.unpack("<HH", local[26:30])
        local_name, local_extra = f.read(name_size), f.read(extra_size)
        if local_name != name or local_extra != info.extra:
            problems.append(f"{name.decode('gbk')}: the entry's header and the central directory differ")
        paths = unicode_paths(info.extra)
        if len(paths) != 1:
            problems.append(f"{name.decode('gbk')} has {len(paths)} Unicode Path fields, not one")
            continue
        version, crc, utf8 = paths[0]
        if version != 1:
            problems.append(f"{name.decode('gbk')}: Unicode Path field of version {version}")
        if crc != zlib.crc32(name):
            problems.append(f"{name.decode('gbk')}: the Unicode Path field's CRC is not the code-page-936 name's")
        if utf8.decode("utf-8", "replace") != name.decode("gbk"):
            problems.append(f"{name.decode('gbk')}: the Unicode Path field names {utf8.decode('utf-8', 'replace')}")
    # Python 3.12 and later read the Unicode Path field themselves.
    if sys.version_info >= (3, 12) and z.namelist() != expected:
        problems.append(f"Python's zipfile reads the names {z.namelist()}")
    if names == expected:
        if z.read(infos[0]) != open(exe, "rb").read():
            problems.append("qinghe.exe is not the exe")
        notes = z.read(infos[1])
        if not notes.startswith(b"\xef\xbb\xbf"):
            problems.append(f"使用说明.txt begins with {notes[:3].hex(' ')}, not the byte-order mark EF BB BF")
        text = notes.decode("utf-8-sig")
        if "\n" in text.replace("\r\n", "") or "\r" in text.replace("\r\n", ""):
            problems.append("使用说明.txt has a line end other than CR LF")
        if text.replace("\r\n", "\n") != open(readme, encoding="utf-8").read().replace("@ZIP@", zip_name):
            problems.append("使用说明.txt is not the notes in UTF-8, with the zip's name")
        for words in ("全部提取", "全部解压缩", "解压到", "不用安装", "青禾中奖名单.txt", "文档", "毫秒",
                      "打开文件 - 安全警告", "更多信息", "仍要运行", "还原", "发送到", "桌面快捷方式",
                      "不能撤销", "空格", "回车", "非 Unicode 程序的语言", "更改系统区域设置", "UTF-8",
                      "保存窗口", "SHA256SUMS"):
            if words not in text:
                problems.append(f"使用说明.txt does not mention {words}")
        # Notepad opens with word wrap off: every line fits a window of
        # about 35 Chinese characters (a Chinese character, and in a Chinese
        # font the quotes and arrows, take two columns).
        wide = lambda line: sum(2 if unicodedata.east_asian_width(c) in "WFA" else 1 for c in line)
        long_lines = [line for line in text.split("\r\n") if wide(line) > 72]
        if long_lines:
            problems.append(f"使用说明.txt has lines wider than 36 Chinese characters: {long_lines}")
        # Lines end where a sentence pauses, never inside a word: each
        # ends with a punctuation mark, except the title, a section's
        # heading and the command to type, which stand alone.
        lines = text.split("\r\n")
        broken = [line for line in lines[1:] if line and not line.startswith("  ")
                  and not re.match(r"[一二三四五六七八九十]+、", line) and line[-1] not in "，。；：、）…”→"]
        if broken:
            problems.append(f"使用说明.txt breaks lines inside a sentence's words: {broken}")
        # The checksum comes last, naming the zip it came in.
        last = text.rstrip("\r\n").rsplit("\r\n\r\n", 1)[-1]
        if "certutil -hashfile " + zip_name + " SHA256" not in last:
            problems.append("使用说明.txt does not end with the command that checks " + zip_name)
    if infos and infos[0].date_time != (2025, 12, 24, 0, 0, 0):
        problems.append(f"the entries are dated {infos[0].date_time}, not SOURCE_DATE_EPOCH's")
if problems:
    sys.exit("; ".join(problems))
print("the zip holds qinghe.exe and 使用说明.txt (UTF-8 with BOM, CR LF), names in code page 936 and in UTF-8 beside")
PY
