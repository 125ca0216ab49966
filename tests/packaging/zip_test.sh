#!/usr/bin/env bash
# The Windows download a teacher expects, as release.sh makes it: a zip
# with the exe and 使用说明.txt, whose names are in code page 936 (as
# Windows' own zip folders read them) and whose notes are GBK with CR LF,
# the same bytes however often and whenever it is made.
#
#   zip_test.sh MAKE_ZIP EXE README WORK_DIR
set -euo pipefail
make_zip=$1 exe=$2 readme=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
SOURCE_DATE_EPOCH=1766534400 python3 "$make_zip" "$exe" "$readme" "$work/a.zip"
sleep 1
SOURCE_DATE_EPOCH=1766534400 python3 "$make_zip" "$exe" "$readme" "$work/b.zip"
cmp "$work/a.zip" "$work/b.zip" || { echo "two zips of the same files differ" >&2; exit 1; }
python3 - "$work/a.zip" "$exe" "$readme" <<'PY'
import sys, unicodedata, zipfile
zip_path, exe, readme = sys.argv[1:]
with zipfile.ZipFile(zip_path) as z:
    infos = z.infolist()
    raw = [i.orig_filename.encode("cp437") if not i.flag_bits & 0x800 else None for i in infos]
    problems = []
    if any(i.flag_bits & 0x800 for i in infos):
        problems.append("a name carries the UTF-8 flag, which Windows 7 ignores")
    names = [r.decode("gbk") for r in raw if r is not None]
    if names != ["qinghe.exe", "使用说明.txt"]:
        problems.append(f"the entries are {names}")
    else:
        if z.read(infos[0]) != open(exe, "rb").read():
            problems.append("qinghe.exe is not the exe")
        notes = z.read(infos[1])
        text = notes.decode("gbk")
        if "\n" in text.replace("\r\n", ""):
            problems.append("使用说明.txt has a line end other than CR LF")
        if text.replace("\r\n", "\n") != open(readme, encoding="utf-8").read():
            problems.append("使用说明.txt is not the notes in GBK")
        for words in ("全部提取", "全部解压缩", "解压到", "不用安装", "青禾中奖名单.txt", "文档", "毫秒", "仍要运行",
                      "SHA256SUMS", "更改系统区域设置"):
            if words not in text:
                problems.append(f"使用说明.txt does not mention {words}")
        # Notepad opens with word wrap off: every line fits a window of
        # about 35 Chinese characters (a Chinese character, and in a Chinese
        # font the quotes and arrows, take two columns).
        wide = lambda line: sum(2 if unicodedata.east_asian_width(c) in "WFA" else 1 for c in line)
        long_lines = [line for line in text.split("\r\n") if wide(line) > 72]
        if long_lines:
            problems.append(f"使用说明.txt has lines wider than 36 Chinese characters: {long_lines}")
    if infos and infos[0].date_time != (2025, 12, 24, 0, 0, 0):
        problems.append(f"the entries are dated {infos[0].date_time}, not SOURCE_DATE_EPOCH's")
if problems:
    sys.exit("; ".join(problems))
print("the zip holds qinghe.exe and 使用说明.txt (GBK, CR LF), names in code page 936")
PY
