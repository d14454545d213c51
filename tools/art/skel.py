"""Skeleton figures: parts drawn in SVG, rigged on bones, written as JSON
skeleton + text atlas + atlas page.

A figure is drawn in screen pixels with its feet's middle at (0, 0) and y
pointing down (SVG). `unit` converts those pixels into skeleton units (the
figure is loaded at a data scale of about 1 / unit), and y is flipped on the
way out, since skeleton files point y up. Every part is rendered on its own,
trimmed, and becomes one atlas region at `px` pixels per drawing pixel; the
attachment keeps the full drawn size, so regions are stretched back by the
renderer.
"""

import json
import math
import os

import artlib


class Part:
    def __init__(self, name, bone, svg, slot=None, hidden=False, color="ffffffff"):
        self.name = name
        self.bone = bone
        self.svg = svg
        self.slot = slot or name
        self.hidden = hidden
        self.color = color


class Figure:
    """bones: (name, parent, (x, y) pivot in drawing pixels), parents first."""

    def __init__(self, name, unit, view, bones, parts, anims, shadow_width,
                 px=1.2, defs="", shadow_offset=(0, 0)):
        self.name = name
        self.unit = unit
        self.view = view
        self.bones = [("root", None, (0, 0))] + list(bones)
        self.parts = parts
        self.anims = anims
        self.shadow_width = shadow_width
        self.px = px
        self.defs = defs
        # Where the shadow lies relative to the root, in drawing pixels: for
        # figures whose root is not on the ground (a hanging spider).
        self.shadow_offset = shadow_offset

    def pivot(self, bone):
        for name, _, piv in self.bones:
            if name == bone:
                return piv
        raise KeyError("%s: no bone %s" % (self.name, bone))

    def setup_svg(self, skip_hidden=True):
        """All visible parts in draw order: the figure in its setup pose."""
        return "".join(p.svg for p in self.parts if not (skip_hidden and p.hidden))


# ---- animation timelines -------------------------------------------------
# Each helper returns (group, target, kind, keys); translate values are in
# drawing pixels (y down) and are converted when the file is written.

def _r(v):
    v = round(v, 3)
    return 0 if v == 0 else v


def rot(bone, *keys):
    return ("bones", bone, "rotate", [{"time": t, "angle": a} for t, a in keys])


def move(bone, *keys):
    return ("bones", bone, "translate", [{"time": t, "x": x, "y": y} for t, x, y in keys])


def scl(bone, *keys):
    return ("bones", bone, "scale", [{"time": t, "x": x, "y": y} for t, x, y in keys])


def att(slot, *keys):
    return ("slots", slot, "attachment", [{"time": t, "name": n} for t, n in keys])


def _wave(dur, cycles, phase, steps):
    n = max(2, int(round(steps * cycles)))
    for i in range(n + 1):
        t = dur * i / n
        yield t, math.sin(2 * math.pi * (cycles * i / n) + phase)


def wave_rot(bone, amp, dur, cycles=1, phase=0.0, base=0.0, steps=8):
    return rot(bone, *[(t, base + amp * s) for t, s in _wave(dur, cycles, phase, steps)])


def wave_move(bone, dx, dy, dur, cycles=1, phase=0.0, steps=8):
    return move(bone, *[(t, dx * s, dy * s) for t, s in _wave(dur, cycles, phase, steps)])


def wave_scale(bone, ax, ay, dur, cycles=1, phase=0.0, steps=8):
    return scl(bone, *[(t, 1 + ax * s, 1 + ay * s) for t, s in _wave(dur, cycles, phase, steps)])


def hop(bone, height, dur, start=0.0, length=None, squash=0.12, hops=1):
    """Crouch, leap `height` pixels, land and settle, `hops` times."""
    length = length or (dur - start)
    each = length / hops
    mv = [(0, 0, 0)]
    sc = [(0, 1, 1)]
    for h in range(hops):
        t0 = start + h * each
        mv += [(t0 + each * 0.2, 0, 0), (t0 + each * 0.5, 0, -height),
               (t0 + each * 0.8, 0, 0)]
        sc += [(t0 + each * 0.2, 1 + squash, 1 - squash), (t0 + each * 0.35, 1 - squash * 0.6, 1 + squash),
               (t0 + each * 0.8, 1 + squash, 1 - squash), (t0 + each, 1, 1)]
    mv.append((dur, 0, 0))
    if sc[-1][0] < dur:
        sc.append((dur, 1, 1))
    return [move(bone, *_dedupe(mv)), scl(bone, *_dedupe(sc))]


def _dedupe(keys):
    out = []
    for k in keys:
        if out and abs(out[-1][0] - k[0]) < 1e-9:
            out[-1] = k
        else:
            out.append(k)
    return out


def blink(times, dur, slot="eye", opened="eye", closed="eye_closed", length=0.14):
    keys = [(0, opened)]
    for t in times:
        keys += [(t, closed), (min(dur, t + length), opened)]
    if keys[-1][0] < dur:
        keys.append((dur, opened))
    return att(slot, *keys)


def anim(dur, *timelines):
    flat = []
    for t in timelines:
        if isinstance(t, list):
            flat.extend(t)
        else:
            flat.append(t)
    return (dur, flat)


# ---- writing -----------------------------------------------------------------

def _convert_keys(kind, keys, unit):
    out = []
    for k in keys:
        k = dict(k)
        k["time"] = _r(k["time"])
        if kind == "translate":
            k["x"] = _r(k["x"] * unit)
            k["y"] = _r(-k["y"] * unit)
        elif kind == "rotate":
            k["angle"] = _r(k["angle"])
        elif kind == "scale":
            k["x"] = _r(k["x"])
            k["y"] = _r(k["y"])
        out.append(k)
    return out


def _animations(fig):
    """Builds the JSON animations, in the figure's stored order, and
    returns them with each one's duration."""
    out = {}
    durations = {}
    bones = {b[0] for b in fig.bones}
    slots = {p.slot for p in fig.parts}
    for name, (dur, timelines) in fig.anims.items():
        a = {}
        last = 0.0
        for group, target, kind, keys in timelines:
            known = bones if group == "bones" else slots
            if target not in known:
                raise KeyError("%s.%s: unknown %s %s" % (fig.name, name, group, target))
            if keys[0]["time"] != 0:
                raise ValueError("%s.%s: %s %s starts after 0" % (fig.name, name, target, kind))
            conv = _convert_keys(kind, keys, fig.unit)
            last = max(last, conv[-1]["time"])
            entry = a.setdefault(group, {}).setdefault(target, {})
            if kind in entry:
                raise ValueError("%s.%s: two %s timelines on %s" % (fig.name, name, kind, target))
            entry[kind] = conv
        if last > dur + 1e-6:
            raise ValueError("%s.%s: keys beyond %.2f s" % (fig.name, name, dur))
        if abs(last - dur) > 1e-6:
            root = a.setdefault("bones", {}).setdefault("root", {})
            root["rotate"] = [{"time": 0, "angle": 0}, {"time": _r(dur), "angle": 0}]
        # Bones before slots, as editors write them.
        ordered = {}
        for group in ("bones", "slots"):
            if group in a:
                ordered[group] = a[group]
        out[name] = ordered
        durations[name] = dur
    return out, durations


def _sample(keys, t, field, default):
    if not keys:
        return default
    if t <= keys[0]["time"]:
        return keys[0].get(field, default)
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= t <= b["time"]:
            if b["time"] == a["time"]:
                return b.get(field, default)
            f = (t - a["time"]) / (b["time"] - a["time"])
            return a.get(field, default) + f * (b.get(field, default) - a.get(field, default))
    return keys[-1].get(field, default)


def _shadow_animations(fig, anims, durations):
    """The shadow follows the figure's `main` bone: it slides with it, takes
    its horizontal squash and shrinks while the figure is in the air."""
    height = (fig.view[3]) * fig.unit
    out = {}
    for name, a in anims.items():
        main = a.get("bones", {}).get("main", {})
        tr = main.get("translate", [])
        sc = main.get("scale", [])
        times = sorted({k["time"] for k in tr + sc} | {0.0, durations[name]})
        scale_keys = []
        move_keys = []
        for t in times:
            lift = max(0.0, _sample(tr, t, "y", 0.0))
            k = max(0.45, 1.0 - 1.6 * lift / height)
            sx = _sample(sc, t, "x", 1.0)
            scale_keys.append({"time": _r(t), "x": _r(k * sx), "y": _r(k)})
            move_keys.append({"time": _r(t), "x": _r(_sample(tr, t, "x", 0.0)), "y": 0})
        bone = {"scale": scale_keys}
        if any(k["x"] != 0 for k in move_keys):
            bone["translate"] = move_keys
        out[name] = {"bones": {"shadow": bone}}
    return out


def _write_atlas(path, page_name, page_w, page_h, regions):
    lines = ["", page_name, "size: %d,%d" % (page_w, page_h), "format: RGBA8888",
             "filter: Linear,Linear", "repeat: none"]
    for name, (x, y), (w, h) in regions:
        lines += [name, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def _write_json(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def _header(w, h):
    return {"spine": "3.8.99", "width": _r(w), "height": _r(h), "images": ""}


def build_figure(fig, outdir):
    """Writes NAME.json, NAME.atlas, NAME.png and the shadow's three files."""
    vx, vy, vw, vh = fig.view
    cw, ch = int(math.ceil(vw * fig.px)), int(math.ceil(vh * fig.px))
    images, sizes, attach = [], [], []
    for part in fig.parts:
        doc = artlib.svg_doc(cw, ch, part.svg, view="%g %g %g %g" % fig.view, defs=fig.defs)
        png = artlib.rasterise(doc, cw, ch)
        box = artlib.trim_box(png)
        if box is None:
            raise ValueError("%s: part %s draws nothing" % (fig.name, part.name))
        bw, bh, bx, by = box
        if bx <= 0 or by <= 0 or bx + bw >= cw or by + bh >= ch:
            raise ValueError("%s: part %s is cut by the edge of the view" % (fig.name, part.name))
        region = artlib.crop(png, box, pad=1)
        w, h, x, y = box[0] + 2, box[1] + 2, box[2] - 1, box[3] - 1
        cx = vx + (x + w / 2) / fig.px
        cy = vy + (y + h / 2) / fig.px
        px_, py_ = fig.pivot(part.bone)
        images.append(region)
        sizes.append((w, h))
        attach.append({"x": _r((cx - px_) * fig.unit), "y": _r(-(cy - py_) * fig.unit),
                       "width": _r(w / fig.px * fig.unit), "height": _r(h / fig.px * fig.unit)})
    page_w, page_h, pos = artlib.pack(sizes)
    page_name = fig.name + ".png"
    artlib.compose_page(page_w, page_h, images, pos, os.path.join(outdir, page_name))
    _write_atlas(os.path.join(outdir, fig.name + ".atlas"), page_name, page_w, page_h,
                 [(p.name, pos[i], sizes[i]) for i, p in enumerate(fig.parts)])

    bones = []
    for name, parent, (x, y) in fig.bones:
        b = {"name": name}
        if parent:
            ppx, ppy = fig.pivot(parent)
            b.update({"parent": parent, "x": _r((x - ppx) * fig.unit), "y": _r(-(y - ppy) * fig.unit)})
        bones.append(b)
    slots, seen = [], {}
    skin = {}
    for part, a in zip(fig.parts, attach):
        if part.slot not in seen:
            seen[part.slot] = {"name": part.slot, "bone": part.bone, "color": part.color}
            slots.append(seen[part.slot])
        if not part.hidden and "attachment" not in seen[part.slot]:
            seen[part.slot]["attachment"] = part.name
        skin.setdefault(part.slot, {})[part.name] = a
    anims, durations = _animations(fig)
    doc = {"skeleton": _header(vw * fig.unit, vh * fig.unit), "bones": bones, "slots": slots,
           "skins": [{"name": "default", "attachments": skin}], "animations": anims}
    _write_json(os.path.join(outdir, fig.name + ".json"), doc)

    # Shadow: one soft ellipse on a bone at the feet.
    sw = fig.shadow_width
    sh = sw * 0.24
    rw, rh = 96, 24
    svg = ('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="url(#shade)"/>'
           % (rw / 2, rh / 2, rw / 2 - 1, rh / 2 - 1))
    defs = ('<radialGradient id="shade"><stop offset="0" stop-color="#1e1208" stop-opacity="0.55"/>'
            '<stop offset="0.7" stop-color="#1e1208" stop-opacity="0.4"/>'
            '<stop offset="1" stop-color="#1e1208" stop-opacity="0"/></radialGradient>')
    sname = fig.name + "_Shadow"
    artlib.save_svg(artlib.svg_doc(rw, rh, svg, defs=defs), rw, rh,
                    os.path.join(outdir, sname + ".png"))
    _write_atlas(os.path.join(outdir, sname + ".atlas"), sname + ".png", rw, rh,
                 [("shadow", (0, 0), (rw, rh))])
    sdoc = {"skeleton": _header(sw * fig.unit, sh * fig.unit),
            "bones": [{"name": "root"}, {"name": "shadow", "parent": "root",
                                         "x": _r(fig.shadow_offset[0] * fig.unit),
                                         "y": _r(-fig.shadow_offset[1] * fig.unit)}],
            "slots": [{"name": "shadow", "bone": "shadow", "color": "ffffffff", "attachment": "shadow"}],
            "skins": [{"name": "default", "attachments": {"shadow": {"shadow": {
                "x": 0, "y": 0, "width": _r(sw * fig.unit), "height": _r(sh * fig.unit)}}}}],
            "animations": _shadow_animations(fig, anims, durations)}
    _write_json(os.path.join(outdir, sname + ".json"), sdoc)
    return durations
