#!/usr/bin/env python3
"""Draws skeleton poses from the written files (JSON + atlas + page) with
ImageMagick, to check a figure by eye and to check that its files agree.

Usage: tools/art/preview.py DIR NAME OUT.png [ANIMATION TIME ...]
Without animations it draws the setup pose; each (ANIMATION, TIME) pair adds
one more pose beside it. Exits non-zero when a slot's attachment has no
atlas region.
"""

import json
import math
import os
import subprocess
import sys


def read_atlas(path):
    pages, regions = [], {}
    page = None
    cur = None
    with open(path, encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f]
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip():
            page = None
            continue
        if page is None:
            page = line.strip()
            pages.append(page)
            continue
        if ":" in line and not line.startswith(" ") and cur is None and line.split(":")[0] in (
                "size", "format", "filter", "repeat"):
            continue
        if not line.startswith(" "):
            if ":" in line and line.split(":")[0] in ("size", "format", "filter", "repeat"):
                continue
            cur = {"page": page}
            regions[line.strip()] = cur
            continue
        k, _, v = line.strip().partition(":")
        cur[k.strip()] = v.strip()
    return regions


def mat_mul(a, b):
    return [a[0] * b[0] + a[1] * b[3], a[0] * b[1] + a[1] * b[4], a[0] * b[2] + a[1] * b[5] + a[2],
            a[3] * b[0] + a[4] * b[3], a[3] * b[1] + a[4] * b[4], a[3] * b[2] + a[4] * b[5] + a[5]]


def local(x, y, r, sx, sy):
    c, s = math.cos(math.radians(r)), math.sin(math.radians(r))
    return [c * sx, -s * sy, x, s * sx, c * sy, y]


def sample(keys, t, fields, defaults):
    if not keys:
        return defaults
    def val(k):
        return [k.get(f, d) for f, d in zip(fields, defaults)]
    if t <= keys[0].get("time", 0):
        return val(keys[0])
    for a, b in zip(keys, keys[1:]):
        ta, tb = a.get("time", 0), b.get("time", 0)
        if ta <= t <= tb:
            if a.get("curve") == "stepped" or tb == ta:
                return val(a) if t < tb else val(b)
            f = (t - ta) / (tb - ta)
            return [p + f * (q - p) for p, q in zip(val(a), val(b))]
    return val(keys[-1])


def pose(doc, anim, t):
    tl = doc["animations"].get(anim, {}) if anim else {}
    world = {}
    for b in doc["bones"]:
        x, y = b.get("x", 0), b.get("y", 0)
        r = b.get("rotation", 0)
        sx, sy = b.get("scaleX", 1), b.get("scaleY", 1)
        bt = tl.get("bones", {}).get(b["name"], {})
        r += sample(bt.get("rotate"), t, ["angle"], [0])[0]
        dx, dy = sample(bt.get("translate"), t, ["x", "y"], [0, 0])
        kx, ky = sample(bt.get("scale"), t, ["x", "y"], [1, 1])
        m = local(x + dx, y + dy, r, sx * kx, sy * ky)
        if "parent" in b:
            m = mat_mul(world[b["parent"]], m)
        world[b["name"]] = m
    shown = {}
    for s in doc["slots"]:
        name = s.get("attachment")
        keys = tl.get("slots", {}).get(s["name"], {}).get("attachment")
        if keys:
            name = keys[0].get("name")
            for k in keys:
                if k.get("time", 0) <= t:
                    name = k.get("name")
        shown[s["name"]] = name
    return world, shown


def layers(doc, regions, folder, anim, t, ox, oy, zoom):
    world, shown = pose(doc, anim, t)
    skin = next(s for s in doc["skins"] if s["name"] == "default")["attachments"]
    args = []
    for s in doc["slots"]:
        name = shown[s["name"]]
        if not name:
            continue
        a = skin[s["name"]][name]
        reg = regions.get(a.get("path", name))
        if reg is None:
            sys.exit("%s: slot %s: no region %s" % (anim, s["name"], a.get("path", name)))
        rx, ry = (int(v) for v in reg["xy"].split(","))
        rw, rh = (int(v) for v in reg["size"].split(","))
        w, h = a["width"], a["height"]
        m = mat_mul(world[s["bone"]], local(a.get("x", 0), a.get("y", 0), a.get("rotation", 0),
                                            a.get("scaleX", 1), a.get("scaleY", 1)))
        # region pixel (u, v) -> attachment (-w/2 + u w/rw, h/2 - v h/rh) -> world -> picture
        m = mat_mul(m, [w / rw, 0, -w / 2, 0, -h / rh, h / 2])
        m = mat_mul([zoom, 0, ox, 0, -zoom, oy], m)
        args += ["(", os.path.join(folder, reg["page"]), "-crop", "%dx%d+%d+%d" % (rw, rh, rx, ry),
                 "+repage", "-alpha", "set", "-virtual-pixel", "transparent", "+distort",
                 "AffineProjection", "%f,%f,%f,%f,%f,%f" % (m[0], m[3], m[1], m[4], m[2], m[5]), ")"]
    return args


def main():
    folder, name, out = sys.argv[1:4]
    poses = [(None, 0.0)] + [(sys.argv[i], float(sys.argv[i + 1])) for i in range(4, len(sys.argv), 2)]
    with open(os.path.join(folder, name + ".json"), encoding="utf-8") as f:
        doc = json.load(f)
    regions = read_atlas(os.path.join(folder, name + ".atlas"))
    w, h = doc["skeleton"]["width"], doc["skeleton"]["height"]
    zoom = 300.0 / max(w, h)
    cell = 340
    args = ["convert", "-size", "%dx%d" % (cell * len(poses), cell), "xc:#f4ecd8"]
    for i, (anim, t) in enumerate(poses):
        args += layers(doc, regions, folder, anim, t, cell * i + cell / 2, cell - 20, zoom)
        label = "setup" if anim is None else "%s %.2f" % (anim, t)
        args += ["(", "-size", "%dx20" % cell, "xc:none", "-gravity", "center", "-pointsize", "13",
                 "-annotate", "+0+0", label, "+gravity", "-repage", "+%d+0" % (cell * i), ")"]
    args += ["-background", "#f4ecd8", "-layers", "flatten", out]
    subprocess.run(args, check=True)


if __name__ == "__main__":
    main()
