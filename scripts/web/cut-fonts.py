#!/usr/bin/python3
"""Cuts the window's Japanese faces for the page.

The first screen needs only the characters the window shows: the Gothic and the Mincho
face are cut to those, found in the program's own sources, so that the first figure
comes quickly. A typed name may hold any character the desktop's faces have (山﨑, 髙橋,
beyond JIS X 0208): the whole Gothic face is made as well, under a family of its own that
stands behind the cut ones, without the hinting that only a screen's pixels use (a name
is only printed), which takes 45 % off its size; the page fetches it once the figure is
up. Its characters are written out (OUT_DIR/page-gothic-whole.json, as ranges of code
points), so that the page can name a character that no face has before anything is
printed. The faces are renamed, as their licence asks of a changed face.

Usage: cut-fonts.py OUT_DIR SOURCE_DIR...
"""
import json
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


def ranges(codes):
    spans = []
    for code in sorted(codes):
        if spans and code == spans[-1][1] + 1:
            spans[-1][1] = code
        else:
            spans.append([code, code])
    return spans


def rename(font, family):
    # Every record that names the face: family, full, PostScript, typographic family.
    for record in font["name"].names:
        if record.nameID in (1, 4, 16, 18, 21):
            record.string = family
        elif record.nameID == 3:
            record.string = family + " cut"
        elif record.nameID == 6:
            record.string = family.replace(" ", "")


def cut(source, target, family, codes, hinting=True):
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    options.hinting = hinting
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(font)
    rename(font, family)
    font.save(target)
    return set(font.getBestCmap())


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    shown = window_characters(sys.argv[2:])
    codes = [ord(c) for c in shown]
    cut(GOTHIC, out / "page-gothic-cut.ttf", "Page P Gothic", codes)
    cut(MINCHO, out / "page-mincho-cut.ttf", "Page P Mincho", codes)
    # The Mincho face has the same characters as the Gothic one.
    whole = cut(GOTHIC, out / "page-gothic-whole.ttf", "Page P Gothic Whole",
                set(TTFont(GOTHIC).getBestCmap()) | set(TTFont(MINCHO).getBestCmap()), False)
    (out / "page-gothic-whole.json").write_text(json.dumps(ranges(whole)) + "\n")
    print(len(shown), "characters on the window")


if __name__ == "__main__":
    main()
