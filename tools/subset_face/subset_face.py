"""Cuts one face of a font collection down to the characters of some text
files, and names the result as a family of its own.

    subset_face.py COLLECTION FAMILY NEW_FAMILY OUTPUT TEXT_FILE...

COLLECTION is a .ttc/.otc (or a single .otf/.ttf), FAMILY the family name of
the face to take from it, NEW_FAMILY the name the cut-down face goes by, so
that it never stands in for the whole face installed on the system. Every
character of every TEXT_FILE (UTF-8) is kept, but for lines that start with
"#", which are notes, and the printable characters of
ASCII and Latin-1 besides: with the accented letters, fontconfig counts the
face as one that writes English, and Qt then lays out Latin and Chinese text
in one font engine for each size instead of loading two. The output is the
same for the same inputs.
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def face_named(path, family):
    if path.lower().endswith((".ttc", ".otc")):
        faces = TTCollection(path, recalcTimestamp=False).fonts
    else:
        faces = [TTFont(path, recalcTimestamp=False)]
    for face in faces:
        if face["name"].getDebugName(1) == family:
            return face
    sys.exit(f"subset_face.py: no face of the family {family!r} in {path}")


def characters(paths):
    kept = {chr(c) for c in [*range(0x20, 0x7F), *range(0xA1, 0x100)]}
    for path in paths:
        with open(path, encoding="utf-8") as text:
            for line in text:
                if not line.startswith("#"):
                    kept.update(c for c in line if c.isprintable())
    return kept


def rename(face, family, new_family):
    names = face["name"]
    old_postscript = names.getDebugName(6)
    new_postscript = new_family.replace(" ", "") + "-" + (names.getDebugName(2) or "Regular")
    for record in names.names:
        if record.nameID in (1, 3, 4, 6, 16, 21):
            text = record.toUnicode().replace(family, new_family)
            record.string = text.replace(old_postscript, new_postscript) if old_postscript else text
    if "CFF " in face:
        cff = face["CFF "].cff
        cff.fontNames = [new_postscript] * len(cff.fontNames)


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    collection, family, new_family, output, *texts = argv
    face = face_named(collection, family)
    options = subset.Options()
    # Of the layout features only kerning, which spaces Latin text. The
    # others serve vertical text and Japanese, Korean and traditional forms,
    # which the program never asks for, and they were over half of the face:
    # fontconfig reads their scripts when the face is added, and HarfBuzz
    # compiles them for every size and script at first use.
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(characters(texts))))
    subsetter.subset(face)
    rename(face, family, new_family)
    face.save(output)


if __name__ == "__main__":
    main(sys.argv[1:])
