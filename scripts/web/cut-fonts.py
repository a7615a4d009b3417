#!/usr/bin/python3
"""Cuts the window's Japanese faces for the page.

The first screen needs only the characters the window shows: the Gothic and the Mincho
face are cut to those, found in the program's own sources, so that the first figure
comes quickly. A typed name may hold any common kanji: a Gothic face with the whole of
JIS X 0208 is made as well, fetched only when the name is asked for. The faces are
renamed, as their licence asks of a changed face.

Usage: cut-fonts.py OUT_DIR SOURCE_DIR...
"""
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
MINCHO = "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf"
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def window_characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in folders:
        for path in sorted(pathlib.Path(folder).glob("*.[ch]*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for literal in LITERAL.findall(path.read_text(encoding="utf-8")):
                chars.update(c for c in literal if ord(c) >= 0x80)
    return chars


def jis_x_0208():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for high in range(0xA1, 0xFF):
        for low in range(0xA1, 0xFF):
            try:
                chars.add(bytes([high, low]).decode("euc_jp"))
            except UnicodeDecodeError:
                pass
    return chars


def rename(font, family):
    # Every record that names the face: family, full, PostScript, typographic family.
    for record in font["name"].names:
        if record.nameID in (1, 4, 16, 18, 21):
            record.string = family
        elif record.nameID == 3:
            record.string = family + " cut"
        elif record.nameID == 6:
            record.string = family.replace(" ", "")


def cut(source, target, family, chars):
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    rename(font, family)
    font.save(target)


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    shown = window_characters(sys.argv[2:])
    cut(GOTHIC, out / "page-gothic-cut.ttf", "Page P Gothic", shown)
    cut(MINCHO, out / "page-mincho-cut.ttf", "Page P Mincho", shown)
    cut(GOTHIC, out / "page-gothic-jis.ttf", "Page P Gothic", jis_x_0208() | shown)
    print(len(shown), "characters on the window")


if __name__ == "__main__":
    main()
