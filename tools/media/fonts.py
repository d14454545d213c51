#!/usr/bin/env python3
"""Copies the app's three fonts from Debian font packages under the file
names the app loads, each with its licence beside it, and writes
fonts-README.txt saying which font each file is.

usage: fonts.py [--out ASSETS]
"""

import argparse
import hashlib
import os
import shutil
import sys

from common import DEFAULT_ASSETS, out_dir, progress

# (file name in the assets, Debian package, font file, family and style, licence tag)
FONTS = [
    ("CARS.TTF", "fonts-eurofurence", "/usr/share/fonts/truetype/eurofurence/eurof75.ttf",
     "Eurofurence Bold", "Eurofurence"),
    ("ARLRDBD_0.TTF", "fonts-comfortaa", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
     "Comfortaa Bold", "Comfortaa"),
    ("GROBOLD.ttf", "fonts-quicksand", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
     "Quicksand Bold", "Quicksand"),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=DEFAULT_ASSETS)
    args = ap.parse_args()
    out = out_dir(args.out)

    missing = sorted({pkg for _, pkg, path, _, _ in FONTS if not os.path.exists(path)})
    if missing:
        sys.exit("missing font packages: apt-get install " + " ".join(missing))

    lines = [
        "Fonts of the app. Each file is a copy of a free font from a Debian package,",
        "stored under the file name the app loads; the font itself is unchanged.",
        "All are under the SIL Open Font License 1.1 (licence files beside them).",
        "",
    ]
    for i, (name, pkg, path, family, tag) in enumerate(FONTS, 1):
        shutil.copyfile(path, os.path.join(out, name))
        licence = f"fonts-LICENSE-{tag}.txt"
        shutil.copyfile(f"/usr/share/doc/{pkg}/copyright", os.path.join(out, licence))
        with open(path, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()[:16]
        lines.append(f"{name}: {family}, from {os.path.basename(path)} of the Debian package {pkg}; "
                     f"licence {licence}; sha256 {digest}...")
        progress("font", f"{i}/{len(FONTS)} {name} = {family} ({pkg})")
    with open(os.path.join(out, "fonts-README.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
