"""Small SVG drawing vocabulary shared by the figures and pictures."""

INK = "#4a2c17"


def el(cx, cy, rx, ry, fill, rot=0, sw=2.5, stroke=INK, extra=""):
    t = ' transform="rotate(%g %g %g)"' % (rot, cx, cy) if rot else ""
    s = ' stroke="%s" stroke-width="%g"' % (stroke, sw) if sw else ""
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"%s%s%s/>' % (cx, cy, rx, ry, fill, s, t, extra)


def circ(cx, cy, r, fill, sw=2.5, stroke=INK, extra=""):
    s = ' stroke="%s" stroke-width="%g"' % (stroke, sw) if sw else ""
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"%s%s/>' % (cx, cy, r, fill, s, extra)


def pth(d, fill, sw=2.5, stroke=INK, extra=""):
    s = (' stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"'
         % (stroke, sw)) if sw else ""
    return '<path d="%s" fill="%s"%s%s/>' % (d, fill, s, extra)


def line(d, sw=2.5, stroke=INK):
    return pth(d, "none", sw, stroke)


def rect(x, y, w, h, fill, r=0, sw=2.5, stroke=INK, extra=""):
    s = ' stroke="%s" stroke-width="%g"' % (stroke, sw) if sw else ""
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s%s/>'
            % (x, y, w, h, r, fill, s, extra))


def g(*children, transform=None, extra=""):
    t = ' transform="%s"' % transform if transform else ""
    return "<g%s%s>%s</g>" % (t, extra, "".join(children))


def eye(cx, cy, r, iris="#2b1a10", white="#ffffff", look=(-0.25, 0)):
    """An open cartoon eye looking slightly to the left."""
    px, py = cx + look[0] * r, cy + look[1] * r
    return (circ(cx, cy, r, white, sw=max(1.2, r * 0.22))
            + circ(px, py, r * 0.6, iris, sw=0)
            + circ(px - r * 0.2, py - r * 0.25, r * 0.2, "#ffffff", sw=0))


def eye_shut(cx, cy, r, lid="none"):
    """A closed eye: a lid over the eye's place with a smiling lash line."""
    body = circ(cx, cy, r, lid, sw=0) if lid != "none" else ""
    return body + line("M%g %g Q%g %g %g %g" % (cx - r, cy, cx, cy + r * 0.8, cx + r, cy),
                       sw=max(1.6, r * 0.35))


def text(x, y, s, size, fill="#ffffff", family="Noto Sans", weight="bold", anchor="middle",
         stroke=None, sw=0, extra=""):
    st = (' stroke="%s" stroke-width="%g" stroke-linejoin="round" paint-order="stroke"'
          % (stroke, sw)) if stroke else ""
    return ('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" '
            'text-anchor="%s" fill="%s"%s%s>%s</text>'
            % (x, y, family, size, weight, anchor, fill, st, extra, s))
