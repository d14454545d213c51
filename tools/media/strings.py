#!/usr/bin/env python3
"""Writes MultiLanguage.plist from strings.json: a dictionary from each
text's English wording to an array of 55 strings, entry i being the text in
language id i (English where the table has no translation).

usage: strings.py [--out ASSETS]
"""

import argparse
import json
import os
import sys
from xml.sax.saxutils import escape

from common import DEFAULT_ASSETS, HERE, out_dir, progress

LANGUAGE_COUNT = 55
ENGLISH_ID = 13


def load_table():
    with open(os.path.join(HERE, "strings.json"), encoding="utf-8") as f:
        table = json.load(f)
    ids = table["ids"]
    problems = []
    if len(ids) != LANGUAGE_COUNT or len(set(ids)) != LANGUAGE_COUNT or ids[ENGLISH_ID] != "en":
        problems.append(f"'ids' must hold {LANGUAGE_COUNT} distinct codes with 'en' at {ENGLISH_ID}")
    translated = table["translated"]
    unknown = [c for c in translated if c not in ids]
    if unknown:
        problems.append(f"translated codes not in 'ids': {unknown}")
    for key, texts in table["strings"].items():
        if set(texts) != set(translated):
            problems.append(f"{key!r}: needs exactly the codes {sorted(translated)}, has {sorted(texts)}")
        empty = [c for c, t in texts.items() if not t.strip()]
        if empty:
            problems.append(f"{key!r}: empty text for {empty}")
    if problems:
        sys.exit("strings.json: " + "; ".join(problems))
    return table


def plist_text(table):
    ids = table["ids"]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key, texts in table["strings"].items():
        lines.append(f"\t<key>{escape(key)}</key>")
        lines.append("\t<array>")
        for i, code in enumerate(ids):
            text = texts.get(code, key)
            lines.append(f"\t\t<string>{escape(text)}</string>  <!-- {i} {code} -->"
                         if code in texts or i == ENGLISH_ID else f"\t\t<string>{escape(text)}</string>")
        lines.append("\t</array>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=DEFAULT_ASSETS)
    args = ap.parse_args()
    out = out_dir(args.out)
    table = load_table()
    path = os.path.join(out, "MultiLanguage.plist")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(plist_text(table))
    progress("strings", f"MultiLanguage.plist: {len(table['strings'])} keys x {LANGUAGE_COUNT} languages, "
                        f"{len(table['translated'])} translated")


if __name__ == "__main__":
    main()
