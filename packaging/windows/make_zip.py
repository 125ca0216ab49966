#!/usr/bin/env python3
"""make_zip.py EXE README OUT.zip: the Windows download a teacher expects:
the exe and a short 使用说明.txt in a zip.

The notes are UTF-8 with a byte-order mark and CR LF: Notepad reads that on
every Windows from 7 on, whatever its language for non-Unicode programs, and
the PCs where that language is not Chinese are the ones the notes' section on
it is written for. In GBK they would be garbled there.

Each entry's name is written twice. In the header itself it is in code page
936, which is how Windows' own zip folders read names (Windows 7 included,
which ignores zip's UTF-8 flag). Beside it, in the Info-ZIP Unicode Path
extra field (0x7075), it is in UTF-8, with the CRC-32 of the code-page-936
name it stands for: 7-Zip, unzip and Python's zipfile read that one, so the
name is right on a PC of any language, where the code-page-936 bytes alone
would come out garbled.

The same inputs and zip name give the same bytes: every entry carries
SOURCE_DATE_EPOCH's time (or 1 January 1980, the earliest a zip can hold)."""

import os
import struct
import sys
import time
import zipfile
import zlib

UNICODE_PATH = 0x7075


def unicode_path(name):
    """The Info-ZIP Unicode Path extra field for a name: version 1, the
    CRC-32 of the name as the header holds it (code page 936), then the name
    in UTF-8. A reader uses it only while that CRC matches the header's
    name, so a tool that renames the entry without knowing the field leaves
    no stale name behind."""
    utf8 = name.encode("utf-8")
    data = struct.pack("<BI", 1, zlib.crc32(name.encode("gbk"))) + utf8
    return struct.pack("<HH", UNICODE_PATH, len(data)) + data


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
    info.extra = unicode_path(name)  # in the local header and the central directory
    return info


def notes_bytes(text, zip_name):
    """The notes as Notepad on any Windows reads them: a byte-order mark,
    UTF-8, CR LF; @ZIP@ is the name of the zip they come in, which their
    checksum section tells the teacher to check."""
    text = text.replace("@ZIP@", zip_name)
    return b"\xef\xbb\xbf" + text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def main(exe, readme, out):
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    when = time.gmtime(max(epoch, 315532800))[:6]
    with open(readme, encoding="utf-8") as f:
        notes = notes_bytes(f.read(), os.path.basename(out))
    with open(exe, "rb") as f:
        program = f.read()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr(entry("qinghe.exe", when), program, compresslevel=9)
        z.writestr(entry("使用说明.txt", when), notes, compresslevel=9)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
