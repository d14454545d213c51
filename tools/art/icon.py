#!/usr/bin/env python3
"""Renders the app's icon, tools/art/app_icon.svg, to a PNG.

Usage: tools/art/icon.py [--size N] [--out FILE]
Without options it writes assets/app_icon.png, 256 x 256, which the window
shows. Needs rsvg-convert (librsvg2-bin) and ImageMagick, as the rest of the
art does.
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


def render(dst, size=SIZE):
    with open(SOURCE, encoding="utf-8") as f:
        svg = f.read()
    # True colour: the sky is a long gradient.
    artlib.finish_png(artlib.rasterise(svg, size, size), dst, colors=0)


def build(out):
    render(os.path.join(out, NAME))
    print("icon    %s %dx%d" % (NAME, SIZE, SIZE), flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--size", type=int, default=SIZE)
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "assets", NAME))
    args = ap.parse_args()
    try:
        render(os.path.abspath(args.out), args.size)
    finally:
        import shutil
        shutil.rmtree(artlib.WORK, ignore_errors=True)


if __name__ == "__main__":
    main()
