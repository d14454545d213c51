"""Still pictures of the animals ("Bird_ScreenShot_%d.png"), drawn from their
written skeleton files on a desert background.

The play area shows a still inside the video frame, whose scale (0.98, 1.3)
stretches it; the still is drawn square and stored squeezed to 440 x 332, so
that it shows square again where the video plays (430 x 430).
"""

import json
import os

import artlib
import preview
import scenery
from draw import el

SIZE = 440
STORED = (440, 332)


def background():
    horizon = 250
    defs = scenery.sky_defs(SIZE, horizon)
    body = (scenery.sky(SIZE, SIZE, horizon) + scenery.mesas(SIZE, horizon + 4, 0.9)
            + scenery.dunes(SIZE, SIZE, horizon)
            + scenery.cactus(40, 330, 0.9, (True, False)) + scenery.rock(400, 380, 0.7))
    return artlib.rasterise(artlib.svg_doc(SIZE, SIZE, body, defs=defs), SIZE, SIZE)


def figure_picture(folder, name, factor):
    """The figure in its setup pose at its play-area size, trimmed."""
    with open(os.path.join(folder, name + ".json"), encoding="utf-8") as f:
        doc = json.load(f)
    regions = preview.read_atlas(os.path.join(folder, name + ".atlas"))
    canvas = 1600
    args = ["convert", "-size", "%dx%d" % (canvas, canvas), "xc:none"]
    args += preview.layers(doc, regions, folder, None, 0.0, canvas / 2, canvas * 0.75, factor)
    raw = artlib.tmp("still_raw.png")
    artlib.run(args + ["-background", "none", "-layers", "flatten", raw])
    box = artlib.trim_box(raw)
    return artlib.crop(raw, box, pad=0), box


def build(out, catalogue):
    """catalogue: (index from 1, skeleton base, data-scale factor, hangs)."""
    bg = background()
    for index, name, factor, hangs in catalogue:
        pic, (w, h, _, _) = figure_picture(out, name, factor)
        k = min(1.0, 330.0 / h, 400.0 / w) if not hangs else min(1.0, 400.0 / h, 380.0 / w)
        fw, fh = int(round(w * k)), int(round(h * k))
        x = (SIZE - fw) // 2
        y = (SIZE - 24 - fh) if not hangs else -4
        shadow = ""
        if not hangs:
            shadow = artlib.svg_doc(SIZE, SIZE, el(SIZE / 2, SIZE - 26, fw * 0.42, 12, "#5a3a1a", sw=0,
                                                   extra=' fill-opacity="0.35"'))
        args = ["convert", bg]
        if shadow:
            args += [artlib.rasterise(shadow, SIZE, SIZE), "-composite"]
        args += ["(", pic, "-resize", "%dx%d!" % (fw, fh), ")", "-geometry", "+%d+%d" % (x, y), "-composite",
                 "-resize", "%dx%d!" % STORED]
        square = artlib.tmp("still.png")
        artlib.run(args + [square])
        dst = os.path.join(out, "Bird_ScreenShot_%d.png" % index)
        artlib.finish_png(square, dst, dither=True)
        print("still   %-24s %s" % (os.path.basename(dst), name), flush=True)
