#!/usr/bin/env python3
"""Holds the sources to the build's module graph.

Usage: check_includes.py SOURCE_DIR MODULES_TXT [DOC]

MODULES_TXT is written by CMake: one line per module, the app or a program,
"name|folder|dependencies|libraries". A source belongs to the unit with the
longest folder that holds it. Each quoted include is resolved the way the
compiler does (beside the file, then engine/, then Classes/); the unit that
owns the header must be the including unit or one of its dependencies. The
headers of a library that belongs to one module (libcurl, FFmpeg, fontconfig,
...) may be included only where that library is linked. Includes named from
the repository root ("engine/...") are refused. Exits 1 and prints one line
per fault.

With DOC (docs/architecture.md), its module table must be the build's: a row
per engine module, whose "depends on" column (the modules, before any ";")
names the modules it links. A module this build leaves out (the Java host
without a JDK) may stand in the table.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
ROOTS = ("engine", "Classes")
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".c")

# Header prefix -> the library name (as linked in CMake) that must be
# among the unit's libraries for it to include the header.
LIBRARY_HEADERS = [
    ("curl/", "mirabelt_curl_headers"),
    ("libavcodec/", "mirabelt_ffmpeg_headers"),
    ("libavformat/", "mirabelt_ffmpeg_headers"),
    ("libavutil/", "mirabelt_ffmpeg_headers"),
    ("libswscale/", "mirabelt_ffmpeg_headers"),
    ("libswresample/", "mirabelt_ffmpeg_headers"),
    ("fontconfig/", "PkgConfig::FONTCONFIG"),
    ("hb.h", "PkgConfig::TEXTLAYOUT"),
    ("hb-", "PkgConfig::TEXTLAYOUT"),
    ("fribidi", "PkgConfig::TEXTLAYOUT"),
    ("jni.h", "JNI"),
    ("pugixml.hpp", "pugixml::pugixml"),
    ("SDL_ttf.h", "PkgConfig::SDL2_TTF"),
    ("SDL_mixer.h", "PkgConfig::SDL2_MIXER"),
    ("SDL_image.h", "PkgConfig::SDL2_IMAGE"),
    ("zlib.h", "ZLIB::ZLIB"),
]


def read_units(path):
    units = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            name, folder, deps, libs = (line.split("|") + ["", "", ""])[:4]
            unit = units.setdefault(name, {"name": name, "folders": set(), "deps": set(), "libs": set()})
            unit["folders"].add(folder.strip("/"))
            unit["deps"].update(deps.split())
            unit["libs"].update(libs.split())
    return units


def check_doc(path, units):
    """The faults of the module table in the document at path."""
    engine = {n: u for n, u in units.items() if any(f.startswith("engine/") for f in u["folders"])}
    rows = {}
    in_modules = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                in_modules = line.strip() == "## Modules"
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if in_modules and len(cells) == 4 and re.fullmatch(r"`\w+`", cells[0]):
                deps = cells[3].split(";")[0]
                rows[cells[0].strip("`")] = {d.strip() for d in deps.split(",") if d.strip() not in ("", "-")}
    faults = []
    for name in sorted(engine):
        if name not in rows:
            faults.append(f"{path}: no row for the module {name}")
        else:
            documented = {d for d in rows[name] if d in units}
            if documented != engine[name]["deps"]:
                faults.append(f"{path}: {name} depends on {', '.join(sorted(engine[name]['deps'])) or '-'}, "
                              f"not {', '.join(sorted(rows[name])) or '-'}")
    return faults


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    root, modules = sys.argv[1], sys.argv[2]
    units = read_units(modules)
    owners = sorted(((folder, u) for u in units.values() for folder in u["folders"]),
                    key=lambda fu: -len(fu[0]))

    def owner_of(rel):
        for folder, unit in owners:
            if rel == folder or rel.startswith(folder + "/"):
                return unit
        return None

    faults = []
    seen = set()
    for folder in sorted({f for f, _ in owners}):
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                if not name.endswith(SOURCE_EXT) or rel in seen:
                    continue
                seen.add(rel)
                unit = owner_of(rel)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for kind, target in INCLUDE.findall(text):
                    if kind == "<":
                        for prefix, lib in LIBRARY_HEADERS:
                            if target.startswith(prefix) and lib not in unit["libs"]:
                                faults.append(f"{rel}: <{target}> belongs to {lib}, which {unit['name']} does not link")
                        continue
                    if target.startswith("engine/") or target.startswith("Classes/"):
                        faults.append(f"{rel}: \"{target}\" is named from the repository root; "
                                      "name it from engine/ or Classes/")
                        continue
                    candidates = [os.path.join(os.path.dirname(rel), target)] + [os.path.join(r, target) for r in ROOTS]
                    found = next((os.path.normpath(c) for c in candidates if os.path.isfile(os.path.join(root, c))), None)
                    if found is None:
                        continue
                    other = owner_of(found)
                    if other is unit:
                        continue
                    if other is None:
                        faults.append(f"{rel}: \"{target}\" is outside every module")
                    elif other["name"] not in unit["deps"]:
                        faults.append(f"{rel}: includes \"{target}\" of {other['name']}, "
                                      f"which {unit['name']} does not depend on")
    if len(sys.argv) == 4:
        faults += check_doc(sys.argv[3], units)
    for line in faults:
        print(line)
    print(f"{len(seen)} files checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
