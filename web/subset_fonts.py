#!/usr/bin/env python3
"""Writes the browser build's fonts: the shipped ones cut down to the characters the game can
draw, so a phone downloads a fraction of them. assets/fonts stays as it is.

    subset_fonts.py SOURCE_ROOT OUT_DIR

Kept: Latin-1 (the game draws no player-typed text), the usual typographic punctuation, and
every other character written in the sources or the level files (as UTF-8 or as a \\u
escape), so a new text cannot lose its glyphs unseen. Hinting, kerning and the layout tables
stay, so what is drawn is what the full font draws.
"""
import pathlib
import re
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FONTS = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]
LICENCE = "LICENSE-DejaVu.txt"
TEXT_DIRS = ["game", "engine", "app", "assets/levels"]
TEXT_SUFFIXES = {".cpp", ".h", ".tmj", ".tsj", ".json", ".txt"}
ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")


def wanted_characters(root):
    chars = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    chars |= {0xFFFD}                                  # what a broken UTF-8 byte becomes
    chars |= set(range(0x2010, 0x2027)) | {0x2030, 0x2039, 0x203A, 0x20AC, 0x2122}
    for top in TEXT_DIRS:
        for path in sorted((root / top).rglob("*")):
            if not path.is_file() or path.suffix not in TEXT_SUFFIXES:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            chars |= {ord(c) for c in text if ord(c) > 0x7F}
            for m in ESCAPE.finditer(text):
                chars.add(int(m.group(1) or m.group(2), 16))
    return chars


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: subset_fonts.py SOURCE_ROOT OUT_DIR")
    root = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    chars = wanted_characters(root)

    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = True
    options.legacy_kern = True
    options.drop_tables = ["FFTM"]  # a FontForge time stamp, nothing drawn
    for name in FONTS:
        source = root / "assets" / "fonts" / name
        font = TTFont(source)
        cmap = font.getBestCmap()
        missing = sorted(c for c in chars if c not in cmap and c > 0x7F and c != 0xFFFD)
        if missing:
            # The full font cannot draw them either; say so rather than hide it.
            print(f"subset_fonts: {name} has no glyph for "
                  + " ".join(f"U+{c:04X}" for c in missing), file=sys.stderr)
        sub = subset.Subsetter(options)
        sub.populate(unicodes=chars)
        sub.subset(font)
        font.save(out / name)
    shutil.copyfile(root / "assets" / "fonts" / LICENCE, out / LICENCE)


if __name__ == "__main__":
    main()
