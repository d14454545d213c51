"""Rendering helpers shared by the asset generator.

Pictures are written as SVG text, rasterised with rsvg-convert and packed with
ImageMagick. Every step writes the same bytes for the same input: metadata
chunks (dates, comments) are stripped from all PNG files.
"""

import os
import subprocess
import tempfile

WORK = tempfile.mkdtemp(prefix="mirabelt-art-")
_counter = [0]


def tmp(name):
    _counter[0] += 1
    return os.path.join(WORK, "%05d_%s" % (_counter[0], name))


def _call(args, capture):
    # A tool that dies of a signal (seen now and then from a font library) is
    # tried again; a tool that reports an error is not.
    for attempt in range(3):
        done = subprocess.run(args, capture_output=capture, text=capture)
        if done.returncode >= 0:
            break
    if done.returncode != 0:
        raise subprocess.CalledProcessError(done.returncode, args, done.stdout if capture else None)
    return done.stdout if capture else None


def run(args):
    _call(args, False)


def output(args):
    return _call(args, True)


STROKE = "#4a2c17"


def svg_doc(width, height, body, view=None, defs=""):
    """A complete SVG document of width x height pixels."""
    vb = view if view else "0 0 %g %g" % (width, height)
    return ('<svg xmlns="http://www.w3.org/2000/svg" '
            'xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" '
            'viewBox="%s"><defs>%s</defs>%s</svg>' % (width, height, vb, defs, body))


def rasterise(svg_text, width, height):
    """Renders SVG text to a temporary RGBA PNG and returns its path."""
    src = tmp("pic.svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg_text)
    out = src[:-4] + ".png"
    run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", out, src])
    return out


def finish_png(src, dst, colors=256, opaque=False, dither=False):
    """Copies a rendered PNG to its final place, stripped and, unless
    colors is 0, palettised.

    pngquant keeps full alpha in the palette (tRNS), so soft edges survive and
    empty pixels stay fully transparent; colors=0 keeps true colour for
    pictures with long gradients.
    """
    flat = tmp("flat.png")
    args = ["convert", src]
    if opaque:
        args += ["-background", "black", "-alpha", "remove", "-alpha", "off"]
    args += ["-strip", "-define", "png:exclude-chunks=date,time",
             "-define", "png:compression-level=9"]
    run(args + [("PNG24:" if opaque else "PNG32:") + (dst if not colors else flat)])
    if colors:
        run(["pngquant", "--force", "--strip", "--speed", "1"] + ([] if dither else ["--nofs"])
            + [str(colors), "--output", dst, "--", flat])


def save_svg(svg_text, width, height, dst, colors=256, opaque=False, dither=False):
    finish_png(rasterise(svg_text, width, height), dst, colors, opaque, dither)


def trim_box(png):
    """(w, h, x, y) of the non-transparent part of a PNG, or None if empty."""
    geo = output(["convert", png, "-alpha", "extract", "-threshold", "1%",
                  "-format", "%@", "info:"]).strip()
    size, _, pos = geo.partition("+")
    w, h = (int(v) for v in size.split("x"))
    x, y = (int(v) for v in pos.split("+"))
    if w <= 1 and h <= 1:
        return None
    return w, h, x, y


def crop(png, box, pad=1):
    w, h, x, y = box
    out = tmp("crop.png")
    run(["convert", png, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
         "-bordercolor", "none", "-border", str(pad), out])
    return out


def pack(sizes, max_width=1024):
    """Shelf packing: returns (page_w, page_h, positions) for (w, h) sizes."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], i))
    total = sum(w * h for w, h in sizes)
    width = 64
    while width * width < total * 1.3 and width < max_width:
        width *= 2
    width = max(width, max(w for w, _ in sizes) + 4)
    pos = [None] * len(sizes)
    x = y = 2
    shelf = 0
    for i in order:
        w, h = sizes[i]
        if x + w + 2 > width:
            x = 2
            y += shelf + 2
            shelf = 0
        pos[i] = (x, y)
        x += w + 2
        shelf = max(shelf, h)
    height = y + shelf + 2
    return width, height, pos


def compose_page(width, height, images, positions, dst):
    args = ["convert", "-size", "%dx%d" % (width, height), "xc:none"]
    for img, (x, y) in zip(images, positions):
        args += [img, "-geometry", "+%d+%d" % (x, y), "-composite"]
    page = tmp("page.png")
    run(args + [page])
    finish_png(page, dst)
