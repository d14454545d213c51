#!/usr/bin/env python3
"""Renders the app's icon, tools/art/app_icon.svg, to PNG files.

Usage: tools/art/icon.py [--size N --out FILE]
Without options it writes assets/app_icon.png, 256 x 256, which the window
shows, and the sizes of the desktop's hicolor icon theme into
packaging/icons/hicolor/ (installed into share/icons/hicolor/). The PNG files
are committed, so building needs no SVG tools. Needs rsvg-convert
(librsvg2-bin) and ImageMagick, as the rest of the art does.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import artlib  # noqa: E402

SOURCE = os.path.join(HERE, "app_icon.svg")
NAME = "app_icon.png"
SIZE = 256
HICOLOR = os.path.join(HERE, "..", "..", "packaging", "icons", "hicolor")
HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def render(dst, size=SIZE):
    with open(SOURCE, encoding="utf-8") as f:
        svg = f.read()
    # True colour: the sky is a long gradient.
    artlib.finish_png(artlib.rasterise(svg, size, size), dst, colors=0)


def build(out):
    render(os.path.join(out, NAME))
    print("icon    %s %dx%d" % (NAME, SIZE, SIZE), flush=True)
    for size in HICOLOR_SIZES:
        folder = os.path.join(HICOLOR, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        render(os.path.join(folder, "mirabelt.png"), size)
    print("icon    hicolor %s" % " ".join(map(str, HICOLOR_SIZES)), flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--size", type=int, default=SIZE)
    ap.add_argument("--out", help="one picture of --size pixels instead of all")
    args = ap.parse_args()
    try:
        if args.out:
            render(os.path.abspath(args.out), args.size)
        else:
            build(os.path.join(HERE, "..", "..", "assets"))
    finally:
        import shutil
        shutil.rmtree(artlib.WORK, ignore_errors=True)


if __name__ == "__main__":
    main()
