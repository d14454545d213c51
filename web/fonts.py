#!/usr/bin/python3
"""Cuts the fonts the page bundles down to the characters of the app's texts.

Usage: fonts.py OUT_DIR SOURCE...

The fallback chain (engine/text/web/system_fonts.cpp) is the faces Debian's
fontconfig picks on the desktop: DejaVu Sans for Latin, Arabic and Cyrillic,
Noto Sans Devanagari, Noto Sans CJK (its Japanese face) and Noto Sans for
the family the app names. Each keeps the glyphs of every character in the
given source files (the app's strings are among them) and of printable
ASCII, with their layout tables, so HarfBuzz still joins and reorders.
"""
import os
import subprocess
import sys

FONTS = [
    ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, "DejaVuSans.ttf"),
    ("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0, "NotoSans-Regular.ttf"),
    ("/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf", 0, "NotoSansDevanagari-Regular.ttf"),
    ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0, "NotoSansCJK-Regular.ttf"),
]


def main():
    out, sources = sys.argv[1], sys.argv[2:]
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sources:
        with open(path, encoding="utf-8", errors="ignore") as f:
            chars |= {c for c in f.read() if ord(c) >= 0x80}
    os.makedirs(out, exist_ok=True)
    text = os.path.join(out, ".chars.txt")
    with open(text, "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)))
    for src, index, name in FONTS:
        subprocess.run(["pyftsubset", src, f"--font-number={index}", f"--text-file={text}",
                        "--layout-features=*", "--notdef-outline", "--name-IDs=*",
                        f"--output-file={os.path.join(out, name)}"], check=True)
    os.remove(text)


if __name__ == "__main__":
    main()
