#!/usr/bin/env python3
"""Writes assets/manifest.json: every file of the assets folder with its
kind, sorted by name, so a test can load each one the way the app will.

usage: make_manifest.py [ASSETS]
"""

import json
import os
import sys

MANIFEST = "manifest.json"
STRINGS = "MultiLanguage.plist"
KINDS = {
    ".png": "picture", ".jpg": "picture", ".jpeg": "picture",
    ".json": "skeleton",
    ".atlas": "atlas",
    ".plist": "particle",
    ".mp3": "sound",
    ".mp4": "video",
    ".ttf": "font",
}


def kind_of(name):
    if name == STRINGS:
        return "strings"
    return KINDS.get(os.path.splitext(name)[1].lower(), "other")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets"))
    files = []
    for folder, dirs, names in os.walk(assets):
        dirs.sort()
        for n in names:
            rel = os.path.relpath(os.path.join(folder, n), assets).replace(os.sep, "/")
            if rel != MANIFEST:
                files.append(rel)
    entries = [{"file": f, "kind": kind_of(f)} for f in sorted(files)]
    text = "[\n" + ",\n".join("  " + json.dumps(e, ensure_ascii=False) for e in entries) + "\n]\n"
    with open(os.path.join(assets, MANIFEST), "w", encoding="utf-8") as out:
        out.write(text)
    counts = {}
    for e in entries:
        counts[e["kind"]] = counts.get(e["kind"], 0) + 1
    summary = ", ".join(f"{k} {counts[k]}" for k in sorted(counts))
    print(f"[manifest] {MANIFEST}: {len(entries)} files ({summary})", flush=True)


if __name__ == "__main__":
    main()
