#!/usr/bin/env python3
"""Generates the app's pictures and skeleton figures into assets/.

Usage: tools/art/build.py [--out DIR] [GROUP ...]
Groups: figures, stills, backgrounds, buttons, titles, languages, panels,
categories. Without a group everything is built. Needs rsvg-convert and
ImageMagick (convert); uses only the Python standard library.
"""

import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import artlib  # noqa: E402
import skel  # noqa: E402


def figures():
    import figures_animals
    import figures_main
    return [figures_main.parrot(), figures_main.camel_main(), figures_main.girl(),
            figures_main.boy()] + figures_animals.animals()


def build_figures(out, only=None):
    for fig in figures():
        if only and fig.name not in only:
            continue
        durations = skel.build_figure(fig, out)
        print("figure %-18s %s" % (fig.name, ", ".join("%s %.1fs" % kv for kv in durations.items())),
              flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "assets"))
    ap.add_argument("--figure", action="append", help="build only this figure (repeatable)")
    ap.add_argument("groups", nargs="*")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    import pictures
    groups = {"figures": lambda: build_figures(out, args.figure)}
    groups.update(pictures.groups(out))
    chosen = args.groups or list(groups)
    for name in chosen:
        if name not in groups:
            sys.exit("unknown group %s (have: %s)" % (name, ", ".join(groups)))
    for name in chosen:
        groups[name]()
    shutil.rmtree(artlib.WORK, ignore_errors=True)


if __name__ == "__main__":
    main()
