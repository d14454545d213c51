"""Desert scenery shared by the backgrounds, the board and the animal stills."""

from draw import INK, circ, el, g, line, pth, rect

SKY_TOP, SKY_LOW = "#5fb8ec", "#fde7b4"
DUNE_FAR, DUNE_MID, DUNE_NEAR = "#f0c48a", "#eaae63", "#dc9647"
MESA, MESA_D = "#d9805a", "#b8603f"
CACTUS, CACTUS_D = "#4fae52", "#2f7d37"


def sky_defs(h, horizon, name="sky"):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="%g" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.75" stop-color="#a9dcf4"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (name, horizon, SKY_TOP, SKY_LOW))


def sky(w, h, horizon, name="sky"):
    return rect(0, 0, w, h, "url(#%s)" % name, sw=0)


def mesas(w, base, s=1.0):
    """Flat-topped rocks on the horizon."""
    out = pth("M%g %g L%g %g L%g %g L%g %g L%g %g Z" % (w * 0.06, base, w * 0.1, base - 60 * s, w * 0.22,
                                                       base - 64 * s, w * 0.26, base - 10 * s, w * 0.28, base),
              MESA, sw=0)
    out += pth("M%g %g L%g %g L%g %g L%g %g Z" % (w * 0.68, base, w * 0.71, base - 40 * s, w * 0.8,
                                                 base - 42 * s, w * 0.84, base), MESA, sw=0)
    out += pth("M%g %g L%g %g L%g %g Z" % (w * 0.1, base - 60 * s, w * 0.12, base - 20 * s, w * 0.14,
                                          base - 62 * s), MESA_D, sw=0)
    return out


def dunes(w, h, base):
    """Three rows of dunes from `base` (the horizon) down to the bottom edge."""
    far = pth("M0 %g C%g %g %g %g %g %g C%g %g %g %g %g %g L%g %g L0 %g Z"
              % (base, w * 0.2, base - 30, w * 0.35, base - 20, w * 0.5, base, w * 0.65, base + 20,
                 w * 0.85, base - 34, w, base - 10, w, h, h), DUNE_FAR, sw=0)
    mid = pth("M0 %g C%g %g %g %g %g %g C%g %g %g %g %g %g L%g %g L0 %g Z"
              % (base + 40, w * 0.25, base + 4, w * 0.45, base + 20, w * 0.6, base + 50, w * 0.75,
                 base + 74, w * 0.9, base + 30, w, base + 36, w, h, h), DUNE_MID, sw=0)
    near = pth("M0 %g C%g %g %g %g %g %g C%g %g %g %g %g %g L%g %g L0 %g Z"
               % (base + 110, w * 0.2, base + 80, w * 0.4, base + 96, w * 0.55, base + 120, w * 0.72,
                  base + 142, w * 0.88, base + 100, w, base + 112, w, h, h), DUNE_NEAR, sw=0)
    ripples = "".join(line("M%g %g q%g -8 %g 0" % (x, y, w * 0.03, w * 0.06), sw=2, stroke="#c98340")
                      for x, y in ((w * 0.1, base + 150), (w * 0.62, base + 168), (w * 0.35, base + 190),
                                   (w * 0.82, base + 200)) if y < h - 4)
    return far + mid + near + ripples


def cactus(x, y, s=1.0, arms=(True, True)):
    """A saguaro standing with its foot at (x, y), s times 100 px tall."""
    k = s
    body = rect(x - 12 * k, y - 100 * k, 24 * k, 100 * k, CACTUS, r=12 * k, sw=2.5 * k)
    out = ""
    if arms[0]:
        out += pth("M%g %g C%g %g %g %g %g %g" % (x - 12 * k, y - 50 * k, x - 34 * k, y - 50 * k, x - 36 * k,
                                                 y - 60 * k, x - 36 * k, y - 78 * k),
                   "none", sw=16 * k + 5 * k, stroke=INK) + \
            pth("M%g %g C%g %g %g %g %g %g" % (x - 12 * k, y - 50 * k, x - 34 * k, y - 50 * k, x - 36 * k,
                                              y - 60 * k, x - 36 * k, y - 78 * k), "none", sw=16 * k, stroke=CACTUS)
    if arms[1]:
        out += pth("M%g %g C%g %g %g %g %g %g" % (x + 12 * k, y - 40 * k, x + 32 * k, y - 40 * k, x + 34 * k,
                                                 y - 52 * k, x + 34 * k, y - 66 * k),
                   "none", sw=16 * k + 5 * k, stroke=INK) + \
            pth("M%g %g C%g %g %g %g %g %g" % (x + 12 * k, y - 40 * k, x + 32 * k, y - 40 * k, x + 34 * k,
                                              y - 52 * k, x + 34 * k, y - 66 * k), "none", sw=16 * k, stroke=CACTUS)
    ribs = line("M%g %g L%g %g" % (x - 4 * k, y - 92 * k, x - 4 * k, y - 6 * k), sw=2 * k, stroke=CACTUS_D) + \
        line("M%g %g L%g %g" % (x + 5 * k, y - 92 * k, x + 5 * k, y - 6 * k), sw=2 * k, stroke=CACTUS_D)
    return out + body + ribs


def rock(x, y, s=1.0, fill="#b9835a"):
    return pth("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z"
               % (x - 40 * s, y, x - 44 * s, y - 30 * s, x - 10 * s, y - 44 * s, x + 14 * s, y - 36 * s,
                  x + 40 * s, y - 30 * s, x + 48 * s, y - 8 * s, x + 40 * s, y), fill, sw=2.5 * s) + \
        pth("M%g %g C%g %g %g %g %g %g" % (x - 20 * s, y - 30 * s, x - 6 * s, y - 36 * s, x + 8 * s, y - 34 * s,
                                          x + 20 * s, y - 28 * s), "none", sw=2 * s, stroke="#e3b088")


def palm(x, y, s=1.0):
    trunk = pth("M%g %g C%g %g %g %g %g %g L%g %g C%g %g %g %g %g %g Z"
                % (x - 8 * s, y, x - 4 * s, y - 60 * s, x + 6 * s, y - 110 * s, x + 14 * s, y - 150 * s,
                   x + 24 * s, y - 150 * s, x + 18 * s, y - 110 * s, x + 10 * s, y - 60 * s, x + 8 * s, y),
                "#a0693a", sw=2.5 * s)
    leaves = ""
    cx, cy = x + 19 * s, y - 152 * s
    for dx, dy in ((-70, 10), (-50, -30), (0, -44), (50, -30), (74, 12)):
        leaves += pth("M%g %g Q%g %g %g %g Q%g %g %g %g Z"
                      % (cx, cy, cx + dx * 0.5 * s, cy + (dy - 30) * s, cx + dx * s, cy + dy * s,
                         cx + dx * 0.5 * s, cy + (dy - 6) * s, cx, cy), "#3f9a44", sw=2.2 * s)
    return trunk + leaves + circ(cx - 4 * s, cy + 6 * s, 7 * s, "#7a4a22", sw=2 * s) + \
        circ(cx + 8 * s, cy + 8 * s, 7 * s, "#7a4a22", sw=2 * s)


def cloud(cx, cy, s=1.0, fill="#ffffff"):
    return (g(el(cx - 46 * s, cy + 8 * s, 44 * s, 28 * s, fill, sw=0) + el(cx + 4 * s, cy - 10 * s, 52 * s, 40 * s, fill, sw=0)
              + el(cx + 54 * s, cy + 8 * s, 42 * s, 28 * s, fill, sw=0) + rect(cx - 86 * s, cy + 6 * s, 176 * s, 30 * s, fill,
                                                                               r=15 * s, sw=0)))


def desert(w, h, horizon, name="sky", cacti=True, extra=""):
    """A whole desert view: sky, mesas, dunes and a few plants."""
    out = sky(w, h, horizon, name) + mesas(w, horizon + 6, h / 768.0 * 1.6) + dunes(w, h, horizon)
    if cacti:
        out += cactus(w * 0.1, horizon + 130, h / 768.0 * 1.6) + cactus(w * 0.9, horizon + 100, h / 768.0 * 1.1,
                                                                       (True, False))
    return out + extra
