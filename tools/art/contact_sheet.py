#!/usr/bin/env python3
"""Draws docs/assets.png: every picture of assets/ on one page, each with its
file name, on a checked ground so that transparent parts show.

Usage: tools/art/contact_sheet.py [ASSETS_DIR [OUT.png]]
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import artlib  # noqa: E402

COLUMNS = 14
TILE = (120, 90)


def natural(name):
    """Sort key that puts "x_2" before "x_10"."""
    return [int(t) if t.isdigit() else t.lower() for t in re.split(r"(\d+)", name)], name


def pictures(folder):
    return sorted((f for f in os.listdir(folder) if f.lower().endswith(".png")), key=natural)


def build(folder, dst):
    names = pictures(folder)
    ground = artlib.tmp("ground.png")
    artlib.run(["convert", "-size", "%dx%d" % TILE, "pattern:checkerboard", "-fill", "#9fc3dc", "-opaque", "black",
                "-fill", "#c9def0", "-opaque", "white", ground])
    tiles = []
    for n in names:
        t = artlib.tmp("tile.png")
        artlib.run(["convert", ground, "(", os.path.join(folder, n), "-resize", "%dx%d>" % (TILE[0] - 4, TILE[1] - 4),
                    ")", "-gravity", "center", "-composite", "-set", "label", n, t])
        tiles.append(t)
    sheet = artlib.tmp("sheet.png")
    artlib.run(["montage"] + tiles + ["-tile", "%dx" % COLUMNS, "-geometry", "%dx%d+3+3" % TILE,
                                      "-font", "DejaVu-Sans", "-pointsize", "9", "-background", "#fdf6e8",
                                      "-title", "Mirabelt assets: %d pictures" % len(names), sheet])
    os.makedirs(os.path.dirname(os.path.abspath(dst)), exist_ok=True)
    artlib.finish_png(sheet, dst, opaque=True)
    print("sheet   %s: %d pictures" % (os.path.relpath(dst), len(names)), flush=True)


if __name__ == "__main__":
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "..", "docs", "assets.png")
    build(src, out)
