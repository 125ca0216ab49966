#!/usr/bin/env python3
"""make_zip.py EXE README OUT.zip: the Windows download a teacher expects:
the exe and a short 使用说明.txt, in GBK with CR LF so that Notepad on any
Chinese Windows shows it, in a zip whose names are in code page 936 (as
Windows' own zip folders read them, Windows 7 included). The same inputs
give the same bytes: every entry carries SOURCE_DATE_EPOCH's time (or
1 January 1980, the earliest a zip can hold)."""

import os
import sys
import time
import zipfile


class GbkName(zipfile.ZipInfo):
    """An entry whose name is written in code page 936. zipfile writes a name
    that is not ASCII as UTF-8 with the UTF-8 flag, which Windows 7 ignores."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("gbk"), self.flag_bits


def entry(name, when):
    info = GbkName(name, date_time=when)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 0  # MS-DOS: no Unix permissions
    info.external_attr = 0x20  # the archive attribute, as Windows writes it
    return info


def main(exe, readme, out):
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    when = time.gmtime(max(epoch, 315532800))[:6]
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    notes = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("gbk")
    with open(exe, "rb") as f:
        program = f.read()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr(entry("qinghe.exe", when), program, compresslevel=9)
        z.writestr(entry("使用说明.txt", when), notes, compresslevel=9)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
