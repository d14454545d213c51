#!/usr/bin/env python3
"""Checks the generated pictures, skeletons, atlases and particle files in
assets/ against what the runtime reads and what the screens ask for.

Usage: tools/art/check.py [ASSETS_DIR]
Standard library only. Prints one line per problem and exits 1 if there was
any; otherwise prints a summary and exits 0.
"""

import base64
import gzip
import json
import os
import plistlib
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

MAIN_ANIMS = ["Tap_1", "Tap_2", "Tap_3", "Idle", "Idle_EB", "Down", "Left", "Right"]
ORDERED = {
    "Parrot": ["Idle", "Fly_In", "Tap_1", "Tap_2", "Tap_3", "Idle_EB", "Down", "Left", "Right"],
    "Camel_Cutting_PSD": ["Idle", "Walk", "Tap_1", "Tap_2", "Tap_3", "Idle_EB", "Down", "Left", "Right"],
    "girl": ["idle", "clap_happy", "say_yes", "cute_smile", "look_around", "wave", "Dance", "jump"],
    "boy": ["Idle", "Happy", "say_yes", "cute_smile", "look_around", "wave", "Dance", "walk"],
}
ANIMALS = ["ant", "Camel", "Donkey", "Eagle", "Fox", "iguana", "mouse", "ostrich", "Owl", "Quail", "Snake",
           "Spider", "Turkey", "Vulture"]
ANIMAL_ANIMS = ["intro", "idle_1", "idle_2", "tap_1", "tap_2"]
IDLE_EXCLUDED = ["dance", "jump", "walk", "cute_smile", "down_cross_left_talk", "down_cross_left"]
COMPANIONS = {
    "girl": {"first": "idle", "reactions": ["clap_happy", "say_yes", "cute_smile"], "excluded": IDLE_EXCLUDED},
    "boy": {"first": "Idle", "reactions": ["happy", "say_yes", "cute_smile"], "excluded": IDLE_EXCLUDED + ["happy"]},
}

PICTURES = (
    ["Splash_ipad_landscape@Normal.png", "main_Desert_Animal_Bg.png", "Level_sun (1).png", "Level_sun (2).png",
     "Level_sun (3).png", "main_cloud.png", "Main_Bird_play_Shadow.png", "main_soundon.png", "main_soundof.png",
     "main_play.png", "setting_bird_multi.png", "setting_bird_micon.png", "setting_bird_micof.png",
     "Bird_Level_darkbg.png", "Bird_Level_popup.png", "setting_bird_home.png", "setting_bird_next.png",
     "setting_bird_pre.png", "setting_bird_video.png", "setting_bird_cartoon.png", "setting_bird_soundon.png",
     "setting_bird_setting.png", "setting_bird_menu.png", "setting_bird_share.png", "Setting_hint.png",
     "setting_bird_close.png", "RV_BG_i-pad.png", "RV_stand.png", "RV_popup.png", "RV_board.png",
     "RV_board_Frame.png", "Hint_popup.png", "Complete_PopupBg.png", "PopUp_Box.png", "PopUp_Close.png",
     "round_fade.png"]
    + ["main_bird_Title_%d.png" % i for i in range(55)]
    + ["Main_Category_%d.png" % i for i in range(1, 11)]
    + ["Language_%d.png" % i for i in range(11)]
    + ["Bird_ScreenShot_%d.png" % i for i in range(1, 15)]
)
SIZES = {"main_Desert_Animal_Bg.png": (1024, 768), "RV_BG_i-pad.png": (1024, 768),
         "Splash_ipad_landscape@Normal.png": (1024, 768), "Bird_Level_darkbg.png": (1024, 768),
         "Complete_PopupBg.png": (1024, 768), "round_fade.png": (1024, 768)}
PARTICLES = ["SkyParticle.plist", "play_particle.plist"]
PARTICLE_KEYS = ["emitterType", "maxParticles", "duration", "particleLifespan", "angle", "angleVariance", "speed",
                 "speedVariance", "gravityx", "gravityy", "startParticleSize", "finishParticleSize",
                 "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha", "finishColorRed",
                 "finishColorGreen", "finishColorBlue", "finishColorAlpha", "blendFuncSource",
                 "blendFuncDestination", "textureFileName"]


class Report:
    def __init__(self):
        self.problems = []

    def __call__(self, where, msg):
        self.problems.append("%s: %s" % (where, msg))


def png_size(path):
    """(width, height) of a PNG file, or None if it is not one."""
    with open(path, "rb") as f:
        head = f.read(33)
    if len(head) < 33 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def read_atlas(path, bad):
    """{region: (page, x, y, w, h, rotated)} and {page: (w, h)} of a text atlas."""
    regions, pages = {}, {}
    page = None
    region = None
    with open(path, encoding="utf-8") as f:
        lines = [l.rstrip("\n").rstrip("\r") for l in f]
    for n, line in enumerate(lines, 1):
        if not line.strip():
            page, region = None, None
            continue
        if page is None:
            page = line.strip()
            pages[page] = None
            continue
        key, sep, value = line.strip().partition(":")
        if sep and not line.startswith((" ", "\t")) and region is None:
            if key == "size":
                pages[page] = tuple(int(v) for v in value.split(","))
            continue
        if not sep:
            region = line.strip()
            if region in regions:
                bad(path, "line %d: region %s twice" % (n, region))
            regions[region] = {"page": page}
            continue
        if region is None:
            bad(path, "line %d: %s outside a region" % (n, key))
            continue
        regions[region][key.strip()] = value.strip()
    out = {}
    for name, r in regions.items():
        try:
            x, y = (int(v) for v in r["xy"].split(","))
            w, h = (int(v) for v in r["size"].split(","))
        except (KeyError, ValueError):
            bad(path, "region %s without xy/size" % name)
            continue
        out[name] = (r["page"], x, y, w, h, r.get("rotate", "false") == "true")
    return out, pages


def check_timeline(where, keys, fields, bad):
    if not isinstance(keys, list) or not keys:
        bad(where, "empty timeline")
        return 0.0
    last = -1.0
    for k in keys:
        t = k.get("time", 0)
        if t < last:
            bad(where, "keys out of time order")
        last = t
        for f in fields:
            if f in k and not isinstance(k[f], (int, float)):
                bad(where, "%s is not a number" % f)
    return last


def check_skeleton(folder, name, bad):
    """Returns the animation names in stored order, with each one's duration."""
    where = name + ".json"
    try:
        with open(os.path.join(folder, where), encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        bad(where, "cannot read: %s" % e)
        return []
    for key in ("skeleton", "bones", "slots", "skins", "animations"):
        if key not in doc:
            bad(where, "no %s" % key)
            return []
    bones = {}
    for i, b in enumerate(doc["bones"]):
        n = b.get("name")
        if n in bones:
            bad(where, "bone %s twice" % n)
        parent = b.get("parent")
        if i == 0 and parent is not None:
            bad(where, "first bone %s has a parent" % n)
        if i > 0 and parent not in bones:
            bad(where, "bone %s: parent %s not listed before it" % (n, parent))
        bones[n] = b
    skins = {s.get("name"): s.get("attachments", {}) for s in doc["skins"]}
    if "default" not in skins:
        bad(where, "no default skin")
        return []
    skin = skins["default"]
    regions, pages = read_atlas(os.path.join(folder, name + ".atlas"), bad) \
        if os.path.exists(os.path.join(folder, name + ".atlas")) else ({}, {})
    if not pages:
        bad(name + ".atlas", "missing or without pages")
    for page, size in pages.items():
        path = os.path.join(folder, page)
        real = png_size(path) if os.path.exists(path) else None
        if real is None:
            bad(name + ".atlas", "page %s is not a PNG beside the atlas" % page)
        elif size is not None and tuple(real) != tuple(size):
            bad(name + ".atlas", "page %s is %dx%d, atlas says %dx%d" % (page, real[0], real[1], size[0], size[1]))
    for rname, (page, x, y, w, h, rotated) in regions.items():
        size = pages.get(page)
        if size:
            rw, rh = (h, w) if rotated else (w, h)
            if x < 0 or y < 0 or x + rw > size[0] or y + rh > size[1]:
                bad(name + ".atlas", "region %s lies outside its page" % rname)
    slots = {}
    for s in doc["slots"]:
        n = s.get("name")
        slots[n] = s
        if s.get("bone") not in bones:
            bad(where, "slot %s: no bone %s" % (n, s.get("bone")))
        if not re.fullmatch(r"[0-9a-fA-F]{8}", s.get("color", "ffffffff")):
            bad(where, "slot %s: colour %r" % (n, s.get("color")))
        a = s.get("attachment")
        if a is not None and a not in skin.get(n, {}):
            bad(where, "slot %s: attachment %s not in the default skin" % (n, a))
    for sname, atts in skin.items():
        if sname not in slots:
            bad(where, "skin names a slot %s that does not exist" % sname)
        for aname, a in atts.items():
            if a.get("type", "region") != "region":
                bad(where, "attachment %s/%s is a %s, not a region" % (sname, aname, a.get("type")))
            if not (a.get("width", 0) > 0 and a.get("height", 0) > 0):
                bad(where, "attachment %s/%s has no size" % (sname, aname))
            if a.get("path", aname) not in regions:
                bad(where, "attachment %s/%s: no atlas region %s" % (sname, aname, a.get("path", aname)))
    out = []
    for aname, a in doc["animations"].items():
        w = "%s animation %s" % (where, aname)
        last = 0.0
        for bname, tls in a.get("bones", {}).items():
            if bname not in bones:
                bad(w, "no bone %s" % bname)
            for kind, keys in tls.items():
                fields = {"rotate": ["angle"], "translate": ["x", "y"], "scale": ["x", "y"]}.get(kind)
                if fields is None:
                    bad(w, "bone %s: timeline %s is not read" % (bname, kind))
                    continue
                last = max(last, check_timeline("%s bone %s %s" % (w, bname, kind), keys, fields, bad))
        for sname, tls in a.get("slots", {}).items():
            if sname not in slots:
                bad(w, "no slot %s" % sname)
                continue
            for kind, keys in tls.items():
                if kind == "attachment":
                    last = max(last, check_timeline("%s slot %s" % (w, sname), keys, [], bad))
                    for k in keys:
                        if k.get("name") is not None and k["name"] not in skin.get(sname, {}):
                            bad(w, "slot %s: attachment %s not in the skin" % (sname, k["name"]))
                elif kind == "color":
                    last = max(last, check_timeline("%s slot %s" % (w, sname), keys, [], bad))
                else:
                    bad(w, "slot %s: timeline %s is not read" % (sname, kind))
        out.append((aname, last))
    return out


def check_names(name, anims, bad):
    names = [a for a, _ in anims]
    where = name + ".json"
    if name in ORDERED and names != ORDERED[name]:
        bad(where, "animations %s, want %s" % (names, ORDERED[name]))
    if name in ("Parrot", "Camel_Cutting_PSD"):
        for a in MAIN_ANIMS:
            if a not in names:
                bad(where, "no animation %s" % a)
    if name in ANIMALS:
        low = [a.lower() for a in names]
        if names[:1] != ["intro"]:
            bad(where, "first stored animation is %s, not intro" % names[:1])
        if sum("idle" in a for a in low) < 2 or sum("tap" in a for a in low) < 2:
            bad(where, "needs two idle and two tap animations: %s" % names)
    if name in COMPANIONS:
        rule = COMPANIONS[name]
        low = [a.lower() for a in names]
        if rule["first"] not in names:
            bad(where, "no animation %s" % rule["first"])
        if not any(any(r in a for r in rule["reactions"]) for a in low):
            bad(where, "no reaction animation")
        idles = [a for a in low if not any(x in a for x in rule["excluded"])]
        if not idles:
            bad(where, "no idle expression")
        if len(idles) == len(low):
            bad(where, "no animation that idles leave out (a dance, say)")
    for a, d in anims:
        if not 0.99 <= d <= 3.01:
            bad(where, "animation %s lasts %.2f s" % (a, d))


def check_particle(folder, name, bad):
    try:
        with open(os.path.join(folder, name), "rb") as f:
            doc = plistlib.load(f)
    except (OSError, plistlib.InvalidFileException, ValueError) as e:
        bad(name, "cannot read: %s" % e)
        return
    for k in PARTICLE_KEYS:
        if k not in doc:
            bad(name, "no %s" % k)
    tex = doc.get("textureFileName")
    path = os.path.join(folder, tex) if tex else None
    if not path or not os.path.exists(path) or png_size(path) is None:
        bad(name, "texture %s is not a PNG beside it" % tex)
    if "textureImageData" in doc:
        try:
            data = gzip.decompress(base64.b64decode(doc["textureImageData"]))
        except (ValueError, OSError):
            data = b""
        if not data.startswith(b"\x89PNG"):
            bad(name, "textureImageData is not a gzip-compressed PNG")


def main():
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets"))
    bad = Report()
    skeletons = list(ORDERED) + ANIMALS
    for name in skeletons:
        anims = check_skeleton(folder, name, bad)
        check_names(name, anims, bad)
        shadow = check_skeleton(folder, name + "_Shadow", bad)
        if [a for a, _ in shadow] != [a for a, _ in anims]:
            bad(name + "_Shadow.json", "animations differ from the figure's")
    for name in PICTURES:
        path = os.path.join(folder, name)
        size = png_size(path) if os.path.exists(path) else None
        if size is None:
            bad(name, "missing or not a PNG")
        elif name in SIZES and tuple(size) != SIZES[name]:
            bad(name, "is %dx%d, want %dx%d" % (size + SIZES[name]))
    for name in PARTICLES:
        check_particle(folder, name, bad)
    for p in bad.problems:
        print(p)
    if bad.problems:
        print("%d problems" % len(bad.problems))
        return 1
    print("ok: %d skeletons with shadows, %d pictures, %d particle files" % (len(skeletons), len(PICTURES),
                                                                           len(PARTICLES)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
