#!/usr/bin/env python3
"""Generates the app's pictures, skeleton figures and particle files into
assets/.

Usage: tools/art/build.py [--out DIR] [--figure NAME ...] [GROUP ...]
Groups, in build order: figures, stills, pictures, titles, languages,
particles, icon, sheet. Without a group everything is built. Needs rsvg-convert
(librsvg2-bin), ImageMagick, pngquant and the Noto fonts (fonts-noto-core,
fonts-noto-cjk); uses only the Python standard library. The same sources give
the same files on every run.
"""

import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import artlib  # noqa: E402
import catalogue  # noqa: E402
import skel  # noqa: E402


def figures():
    import figures_animals
    import figures_main
    return figures_main.figures() + figures_animals.animals()


def build_figures(out, only=None):
    for fig in figures():
        if only and fig.name not in only:
            continue
        durations = skel.build_figure(fig, out)
        print("figure  %-18s %s" % (fig.name, ", ".join("%s %.1fs" % kv for kv in durations.items())),
              flush=True)


def build_stills(out):
    import stills
    stills.build(out, [(i + 1, base, factor, name in catalogue.HANGING)
                       for i, (name, base, factor, _) in enumerate(catalogue.ANIMALS)])


def groups(out, args):
    import contact_sheet
    import icon
    import particles
    import pictures
    import texts
    return {
        "figures": lambda: build_figures(out, args.figure),
        "stills": lambda: build_stills(out),
        "pictures": lambda: pictures.build(out),
        "titles": lambda: texts.build_titles(out),
        "languages": lambda: texts.build_languages(out),
        "particles": lambda: particles.build(out),
        "icon": lambda: icon.build(out),
        "sheet": lambda: contact_sheet.build(out, os.path.join(HERE, "..", "..", "docs", "assets.png")),
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "assets"))
    ap.add_argument("--figure", action="append", help="build only this figure (repeatable)")
    ap.add_argument("groups", nargs="*")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    table = groups(out, args)
    chosen = args.groups or list(table)
    for name in chosen:
        if name not in table:
            sys.exit("unknown group %s (have: %s)" % (name, ", ".join(table)))
    try:
        for name in chosen:
            print("== %s" % name, flush=True)
            table[name]()
    finally:
        shutil.rmtree(artlib.WORK, ignore_errors=True)


if __name__ == "__main__":
    main()
