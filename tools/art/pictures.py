"""Flat pictures: backgrounds, the sun and clouds, buttons, boards, panels,
category icons and the round-fade overlay.

Sizes follow the screens' layouts (1024 x 768 design units, one unit one
pixel): backgrounds fill the design; a button is about 96 px, so that the
settings items 90 units apart and the main screen's buttons 100 units apart
do not touch; boards and panels are as large as the nodes placed on them need.
"""

import math
import os

import artlib
import scenery
import stills
from draw import INK, circ, el, g, line, pth, rect, text

W, H = 1024, 768


def save(out, name, w, h, body, defs="", colors=256, opaque=False, dither=False, view=None):
    artlib.save_svg(artlib.svg_doc(w, h, body, defs=defs, view=view), w, h, os.path.join(out, name),
                    colors=colors, opaque=opaque, dither=dither)
    print("picture %-34s %dx%d" % (name, w, h), flush=True)


def grad(name, top, bottom, x2=0, y2=1):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="%g" y2="%g"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (name, x2, y2, top, bottom))


def radial(name, inner, outer, inner_op=1, outer_op=1, r=0.5):
    return ('<radialGradient id="%s" r="%g"><stop offset="0" stop-color="%s" stop-opacity="%g"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="%g"/></radialGradient>'
            % (name, r, inner, inner_op, outer, outer_op))


# ---- backgrounds ---------------------------------------------------------------------

def main_background(out):
    horizon = 420
    defs = scenery.sky_defs(H, horizon)
    body = (scenery.sky(W, H, horizon) + scenery.mesas(W, horizon + 6, 1.3) + scenery.dunes(W, H, horizon)
            + scenery.palm(60, 560, 1.3) + scenery.palm(150, 600, 0.9)
            + scenery.cactus(320, 690, 0.8) + scenery.cactus(980, 560, 1.1, (True, False))
            + scenery.rock(760, 740, 1.0) + scenery.rock(420, 752, 0.6))
    save(out, "main_Desert_Animal_Bg.png", W, H, body, defs, opaque=True, dither=True)


def play_background(out):
    horizon = 300
    defs = scenery.sky_defs(H, horizon)
    body = (scenery.sky(W, H, horizon) + scenery.cloud(160, 90, 0.8) + scenery.cloud(880, 130, 0.7)
            + scenery.mesas(W, horizon + 6, 1.1) + scenery.dunes(W, H, horizon)
            + scenery.palm(40, 560, 1.5) + scenery.palm(950, 540, 1.4)
            + scenery.cactus(200, 640, 0.9) + scenery.cactus(850, 660, 0.8, (False, True))
            + scenery.rock(300, 740, 0.8) + scenery.rock(720, 750, 0.7))
    save(out, "RV_BG_i-pad.png", W, H, body, defs, opaque=True, dither=True)


def dark_background(out):
    defs = grad("night", "#1d1b4a", "#3a1f3f")
    stars = "".join(circ(x, y, r, "#fff7d6", sw=0, extra=' fill-opacity="0.7"')
                    for x, y, r in ((80, 60, 2), (210, 120, 1.5), (330, 40, 2.5), (460, 90, 1.5), (590, 50, 2),
                                    (720, 110, 1.5), (860, 60, 2.5), (960, 140, 1.5), (140, 220, 1.5),
                                    (900, 260, 2), (60, 400, 1.5), (980, 420, 1.5), (40, 640, 2), (990, 700, 2)))
    save(out, "Bird_Level_darkbg.png", W, H, rect(0, 0, W, H, "url(#night)", sw=0) + stars, defs, opaque=True,
         dither=True)


def popup_dim(out):
    save(out, "Complete_PopupBg.png", W, H, rect(0, 0, W, H, "#140a04", sw=0, extra=' fill-opacity="0.6"'),
         colors=16)


def splash(out, title_svg):
    horizon = 430
    defs = scenery.sky_defs(H, horizon) + TITLE_DEFS
    body = (scenery.sky(W, H, horizon) + sun_face(880, 120, 70, "open") + scenery.cloud(170, 110, 0.9)
            + scenery.mesas(W, horizon + 6, 1.3) + scenery.dunes(W, H, horizon)
            + scenery.palm(50, 600, 1.3) + scenery.cactus(980, 600, 1.0, (True, False))
            + g(title_svg, transform="translate(512 250)"))
    bg = artlib.rasterise(artlib.svg_doc(W, H, body, defs=defs), W, H)
    args = ["convert", bg]
    for name, factor, x, ground, k in (("Camel", 0.4, 300, 720, 0.9), ("ostrich", 0.6, 560, 730, 0.62),
                                       ("Fox", 0.55, 760, 740, 0.8), ("Owl", 0.25, 150, 735, 0.55),
                                       ("Turkey", 1.0, 900, 745, 0.6)):
        pic, (w, h, _, _) = stills.figure_picture(out, name, factor)
        fw, fh = int(w * k), int(h * k)
        args += ["(", pic, "-resize", "%dx%d!" % (fw, fh), ")", "-geometry", "+%d+%d" % (x - fw // 2, ground - fh),
                 "-composite"]
    flat = artlib.tmp("splash.png")
    artlib.run(args + [flat])
    artlib.finish_png(flat, os.path.join(out, "Splash_ipad_landscape@Normal.png"), opaque=True, dither=True)
    print("picture %-34s %dx%d" % ("Splash_ipad_landscape@Normal.png", W, H), flush=True)


# ---- sun, clouds, shadows ------------------------------------------------------------

def sun_face(cx, cy, r, mood):
    rays = ""
    for i in range(12):
        rays += ('<g transform="rotate(%d %g %g)">' % (i * 30, cx, cy)
                 + pth("M%g %g L%g %g L%g %g Z" % (cx - r * 0.16, cy - r * 1.02, cx, cy - r * 1.38, cx + r * 0.16,
                                                   cy - r * 1.02), "#ffb52e", sw=r * 0.04) + "</g>")
    face = circ(cx, cy, r, "url(#sunface)", sw=r * 0.05)
    face += el(cx - r * 0.5, cy + r * 0.22, r * 0.16, r * 0.1, "#ff8a5c", sw=0) + \
        el(cx + r * 0.5, cy + r * 0.22, r * 0.16, r * 0.1, "#ff8a5c", sw=0)
    ex, ey, er = r * 0.32, cy - r * 0.12, r * 0.14
    if mood == "open":
        for sx in (-1, 1):
            face += circ(cx + sx * ex, ey, er, "#ffffff", sw=r * 0.035) + circ(cx + sx * ex, ey + er * 0.1, er * 0.6,
                                                                             INK, sw=0) + \
                circ(cx + sx * ex - er * 0.2, ey - er * 0.2, er * 0.2, "#ffffff", sw=0)
        face += pth("M%g %g Q%g %g %g %g" % (cx - r * 0.34, cy + r * 0.3, cx, cy + r * 0.62, cx + r * 0.34, cy + r * 0.3),
                    "none", sw=r * 0.06)
    elif mood == "blink":
        for sx in (-1, 1):
            face += pth("M%g %g Q%g %g %g %g" % (cx + sx * ex - er, ey, cx + sx * ex, ey + er * 0.9, cx + sx * ex + er, ey),
                        "none", sw=r * 0.06)
        face += pth("M%g %g Q%g %g %g %g" % (cx - r * 0.34, cy + r * 0.3, cx, cy + r * 0.62, cx + r * 0.34, cy + r * 0.3),
                    "none", sw=r * 0.06)
    else:
        for sx in (-1, 1):
            face += pth("M%g %g L%g %g L%g %g" % (cx + sx * ex - er * sx, ey - er, cx + sx * ex + er * sx, ey,
                                                  cx + sx * ex - er * sx, ey + er), "none", sw=r * 0.06)
        face += pth("M%g %g Q%g %g %g %g Q%g %g %g %g Z"
                    % (cx - r * 0.4, cy + r * 0.22, cx, cy + r * 0.9, cx + r * 0.4, cy + r * 0.22, cx, cy + r * 0.36,
                       cx - r * 0.4, cy + r * 0.22), "#c0392b", sw=r * 0.05) + \
            el(cx, cy + r * 0.52, r * 0.16, r * 0.08, "#ff8a8a", sw=0)
    return rays + face


SUN_DEFS = ('<radialGradient id="sunface" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#fff3a0"/>'
            '<stop offset="1" stop-color="#ffc81e"/></radialGradient>')


def sun(out):
    for i, mood in ((1, "open"), (2, "blink"), (3, "react")):
        save(out, "Level_sun (%d).png" % i, 128, 128, sun_face(64, 64, 44, mood), SUN_DEFS)


def cloud(out):
    body = scenery.cloud(120, 64, 1.15, "#ffffff")
    shade = el(120, 96, 100, 12, "#dbeefa", sw=0)
    save(out, "main_cloud.png", 240, 120, shade + body)


def soft_shadow(out):
    defs = radial("shade", "#2b1708", "#2b1708", 0.6, 0.0)
    save(out, "Main_Bird_play_Shadow.png", 240, 60, el(120, 30, 118, 28, "url(#shade)", sw=0), defs)


# ---- buttons ----------------------------------------------------------------------------
# A glossy round button: a darker lip under a coloured face with a highlight,
# and an icon drawn in a 100 x 100 box around the face's middle.

def button_body(cx, cy, r, color, dark, gid):
    return (circ(cx, cy + r * 0.08, r, dark, sw=r * 0.06)
            + circ(cx, cy, r * 0.94, "url(#%s)" % gid, sw=r * 0.05)
            + el(cx, cy - r * 0.5, r * 0.6, r * 0.28, "#ffffff", sw=0, extra=' fill-opacity="0.35"'))


def button_defs(gid, light, color):
    return ('<radialGradient id="%s" cx="0.4" cy="0.3" r="0.8"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></radialGradient>' % (gid, light, color))


def round_button(out, name, icon, color, light, dark, size=96, pad_bottom=0):
    r = size / 2.0 - 3
    cx, cy = size / 2.0, size / 2.0 - 2
    k = r * 1.5 / 100.0
    body = button_body(cx, cy, r, color, dark, "face") + \
        g(icon, transform="translate(%g %g) scale(%g) translate(-50 -50)" % (cx, cy, k))
    save(out, name, size, size + pad_bottom, body, button_defs("face", light, color))


WHITE = "#ffffff"


def ic(d, fill=WHITE, sw=6):
    return pth(d, fill, sw=sw)


ICONS = {
    "note": ic("M38 24 L74 16 L74 64 C74 74 60 78 54 72 C48 66 56 56 66 58 L66 32 L44 37 L44 70 "
               "C44 80 30 84 24 78 C18 72 26 62 36 64 Z"),
    "slash": line("M18 18 L82 82", sw=16, stroke=INK) + line("M18 18 L82 82", sw=9, stroke="#ff4040"),
    "mic": (ic("M38 16 C38 6 62 6 62 16 L62 50 C62 62 38 62 38 50 Z")
            + pth("M26 44 C26 74 74 74 74 44", "none", sw=14, stroke=INK)
            + pth("M26 44 C26 74 74 74 74 44", "none", sw=7, stroke=WHITE)
            + ic("M44 70 L56 70 L56 84 L70 84 L70 92 L30 92 L30 84 L44 84 Z")),
    "globe": (circ(50, 50, 36, "#7fd3ff", sw=6)
              + pth("M50 14 C30 30 30 70 50 86 M50 14 C70 30 70 70 50 86 M14 50 L86 50 M20 32 L80 32 M20 68 L80 68",
                    "none", sw=4, stroke=INK)
              + ic("M24 36 C32 30 40 34 42 42 C44 50 36 56 30 52 C24 48 20 42 24 36 Z", "#5cd65c", sw=3)
              + ic("M58 56 C66 52 76 56 76 64 C72 74 62 76 58 70 C54 64 54 60 58 56 Z", "#5cd65c", sw=3)),
    "home": ic("M50 14 L88 48 L76 48 L76 86 L58 86 L58 62 L42 62 L42 86 L24 86 L24 48 L12 48 Z"),
    "next": ic("M20 38 L52 38 L52 18 L86 50 L52 82 L52 62 L20 62 Z"),
    "prev": ic("M80 38 L48 38 L48 18 L14 50 L48 82 L48 62 L80 62 Z"),
    "video": (ic("M14 30 C14 26 18 24 22 24 L62 24 C66 24 68 26 68 30 L68 70 C68 74 66 76 62 76 L22 76 "
                 "C18 76 14 74 14 70 Z") + ic("M70 44 L88 32 L88 68 L70 56 Z")
              + circ(30, 38, 5, "#e74c3c", sw=0)),
    "cartoon": (circ(50, 52, 34, "#ffe08a", sw=6) + circ(38, 44, 7, INK, sw=0) + circ(62, 44, 7, INK, sw=0)
                + circ(36, 42, 2.5, WHITE, sw=0) + circ(60, 42, 2.5, WHITE, sw=0)
                + pth("M34 60 C42 72 58 72 66 60", "none", sw=6)
                + ic("M20 26 L30 10 L38 24 Z", "#ffe08a", sw=5) + ic("M80 26 L70 10 L62 24 Z", "#ffe08a", sw=5)),
    "speaker": (ic("M16 38 L34 38 L56 18 L56 82 L34 62 L16 62 Z")
                + pth("M66 36 C74 44 74 56 66 64 M74 26 C88 40 88 60 74 74", "none", sw=12, stroke=INK)
                + pth("M66 36 C74 44 74 56 66 64 M74 26 C88 40 88 60 74 74", "none", sw=6, stroke=WHITE)),
    "gear": None,
    "menu": "".join(rect(x, y, 30, 30, WHITE, r=6, sw=5) for x, y in ((16, 16), (54, 16), (16, 54), (54, 54))),
    "share": (pth("M30 50 L70 26 M30 50 L70 74", "none", sw=14, stroke=INK)
              + pth("M30 50 L70 26 M30 50 L70 74", "none", sw=7, stroke=WHITE)
              + circ(28, 50, 13, WHITE, sw=5) + circ(72, 26, 13, WHITE, sw=5) + circ(72, 74, 13, WHITE, sw=5)),
    "hint": (pth("M32 36 C32 14 68 14 68 36 C68 52 52 52 52 66", "none", sw=20, stroke=INK)
             + pth("M32 36 C32 14 68 14 68 36 C68 52 52 52 52 66", "none", sw=12, stroke=WHITE)
             + circ(52, 84, 9, WHITE, sw=5)),
    "close": (pth("M26 26 L74 74 M74 26 L26 74", "none", sw=24, stroke=INK)
              + pth("M26 26 L74 74 M74 26 L26 74", "none", sw=14, stroke=WHITE)),
    "play": ic("M36 18 L82 50 L36 82 Z"),
}


def gear_icon(teeth=10, outer=42, inner=31):
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360.0 / (teeth * 4) - 4.5)
        r = outer if (i % 4) in (0, 1) else inner
        pts.append("%.2f %.2f" % (50 + r * math.cos(a), 50 + r * math.sin(a)))
    return ic("M" + " L".join(pts) + " Z") + circ(50, 50, 12, "#6c7a89", sw=5)


ICONS["gear"] = gear_icon()


def buttons(out):
    orange = ("#ff9a1f", "#ffd27a", "#c2620a")
    blue = ("#2f8de4", "#8fd0ff", "#1b5a9e")
    purple = ("#9b59d0", "#d6b0ff", "#5e2f8a")
    green = ("#3fb24f", "#a6ee9a", "#23752f")
    red = ("#e8453c", "#ffa49a", "#9e231b")
    yellow = ("#f5c518", "#fff0a0", "#b38a00")
    teal = ("#1fb5a8", "#9ff2e8", "#117a70")
    grey = ("#6c7a89", "#c3d0dc", "#3f4a55")
    pink = ("#f0609e", "#ffc0dc", "#a8306a")
    table = [
        ("setting_bird_multi.png", ICONS["globe"], blue),
        ("setting_bird_micon.png", ICONS["mic"], purple),
        ("setting_bird_micof.png", ICONS["mic"] + ICONS["slash"], grey),
        ("setting_bird_home.png", ICONS["home"], orange),
        ("setting_bird_next.png", ICONS["next"], orange),
        ("setting_bird_pre.png", ICONS["prev"], orange),
        ("setting_bird_video.png", ICONS["video"], red),
        ("setting_bird_cartoon.png", ICONS["cartoon"], yellow),
        ("setting_bird_soundon.png", ICONS["speaker"], green),
        ("setting_bird_setting.png", ICONS["gear"], grey),
        ("setting_bird_menu.png", ICONS["menu"], teal),
        ("setting_bird_share.png", ICONS["share"], pink),
        ("Setting_hint.png", ICONS["hint"], blue),
        ("setting_bird_close.png", ICONS["close"], red),
    ]
    for name, icon, (c, l, d) in table:
        round_button(out, name, icon, c, l, d)
    round_button(out, "PopUp_Close.png", ICONS["close"], *red, size=80)
    # The main screen's music button and play button stand on their soft
    # shadows: their pictures keep a strip of air below the face.
    round_button(out, "main_soundon.png", ICONS["note"], *orange, size=108, pad_bottom=10)
    round_button(out, "main_soundof.png", ICONS["note"] + ICONS["slash"], *grey, size=108, pad_bottom=10)
    play = (rect(6, 14, 208, 96, "#23752f", r=48, sw=5) + rect(6, 6, 208, 96, "url(#face)", r=48, sw=5)
            + el(110, 28, 80, 14, "#ffffff", sw=0, extra=' fill-opacity="0.35"')
            + g(ICONS["play"], transform="translate(114 54) scale(1.25) translate(-56 -50)"))
    save(out, "main_play.png", 220, 130, play, button_defs("face", "#a6ee9a", "#3fb24f"))


# ---- boards and panels ------------------------------------------------------------

WOOD, WOOD_D, WOOD_L = "#b8743a", "#7d4a1f", "#e0a764"
CREAM, CREAM_D = "#fff4dc", "#f2d9a8"


def panel(x, y, w, h, r=36, border=14, fill=CREAM, edge=WOOD, edge_d=WOOD_D):
    return (rect(x, y + 6, w, h, edge_d, r=r, sw=3) + rect(x, y, w, h, edge, r=r, sw=3)
            + rect(x + border, y + border, w - 2 * border, h - 2 * border, fill, r=max(4, r - border), sw=3))


def boards(out):
    # Name board: a wooden sign with a cream face for the letters.
    sign = (panel(6, 8, 488, 100, r=30, border=12) + circ(28, 56, 6, WOOD_D, sw=2) + circ(472, 56, 6, WOOD_D, sw=2))
    save(out, "RV_popup.png", 500, 120, sign)

    # Stand: a sandstone block whose top face lies 14 px above the middle.
    stand = (rect(14, 30, 142, 44, "#d98f45", r=10, sw=3) + el(85, 28, 72, 16, "#f0c48a", sw=3)
             + line("M34 50 L60 50 M96 58 L130 58", sw=2.5, stroke="#b06d2c"))
    save(out, "RV_stand.png", 170, 80, stand)

    # Board: a framed window onto the desert; its floor is at y 407.
    bw, bh = 560, 500
    horizon = 300
    inner = (scenery.sky(bw, bh, horizon) + scenery.cloud(120, 90, 0.6) + scenery.cloud(440, 140, 0.5)
             + scenery.mesas(bw, horizon + 4, 0.9) + scenery.dunes(bw, bh, horizon)
             + rect(0, 407, bw, bh - 407, "#e4a55c", sw=0) + line("M0 407 L%d 407" % bw, sw=3, stroke="#c98340")
             + scenery.cactus(50, 410, 0.9, (True, False)) + scenery.cactus(510, 410, 0.7, (False, True)))
    clip = '<clipPath id="win"><rect x="20" y="20" width="520" height="460" rx="26"/></clipPath>'
    defs = scenery.sky_defs(bh, horizon) + clip
    frame = (rect(2, 8, bw - 4, bh - 10, WOOD_D, r=40, sw=3) + rect(2, 2, bw - 4, bh - 10, WOOD, r=40, sw=3)
             + '<g clip-path="url(#win)">' + inner + "</g>"
             + rect(20, 20, bw - 40, bh - 40, "none", r=26, sw=4)
             + "".join(circ(x, y, 6, WOOD_L, sw=2) for x, y in ((14, 14), (bw - 14, 14), (14, bh - 16), (bw - 14, bh - 16))))
    save(out, "RV_board.png", bw, bh, frame, defs, dither=True)

    # Video frame: a film-strip border around a 440 x 332 window.
    fw, fh = 480, 362
    holes = "".join(rect(x, 4, 14, 10, "#fff4dc", r=2, sw=0) + rect(x, fh - 14, 14, 10, "#fff4dc", r=2, sw=0)
                    for x in range(24, fw - 24, 30))
    film = ('<path d="M0 0 H%d V%d H0 Z M20 15 V347 H460 V15 Z" fill="#3b2a20" fill-rule="evenodd" '
            'stroke="%s" stroke-width="3"/>' % (fw, fh, INK))
    save(out, "RV_board_Frame.png", fw, fh, film + holes + rect(20, 15, 440, 332, "none", sw=3, stroke="#ffb52e"))


def panels(out):
    # Hint popup: room for three rows of icon and caption.
    # Rows under the captions: the popup's middle is at y 250, and its rows
    # are 153, 20 and -111 design units above it.
    hint = panel(6, 6, 668, 484, r=44, border=16)
    hint += "".join(rect(56, y - 52, 592, 104, "#ffe9bd", r=24, sw=0) for y in (97, 230, 361))
    save(out, "Hint_popup.png", 680, 500, hint)

    # The language popup's box is drawn turned by 90 degrees: keep it the same
    # from every side.
    box = panel(6, 6, 568, 608, r=48, border=18, fill="#fff0d0")
    box += rect(40, 40, 500, 540, "none", r=32, sw=3, stroke="#e6c38a")
    save(out, "PopUp_Box.png", 580, 620, box)

    # Category panel: behind the 3 x 4 grid of icons with captions.
    cat = panel(6, 6, 788, 628, r=50, border=18)
    cat += rect(40, 40, 720, 560, "#ffecc6", r=34, sw=0)
    save(out, "Bird_Level_popup.png", 800, 640, cat)


# ---- category icons -----------------------------------------------------------------
# One tile per app of the family; tile 2 is this app (desert animals).

CATEGORIES = [
    ("farm", "#7cc86b"), ("desert", "#f3b45a"), ("sea", "#4aa8e8"), ("birds", "#8fd3f0"),
    ("insects", "#b6e06a"), ("jungle", "#3fae5a"), ("fruits", "#ff8c7a"), ("vehicles", "#ffcf4a"),
    ("dinosaurs", "#a58be0"), ("pets", "#f7a6c8"),
]


def category_art(theme):
    if theme == "farm":
        return (el(75, 84, 42, 36, "#ffffff") + el(56, 76, 12, 10, "#3b2a20", sw=0) + el(92, 94, 10, 8, "#3b2a20", sw=0)
                + el(75, 104, 26, 16, "#f7b6c2") + circ(66, 104, 3, INK, sw=0) + circ(84, 104, 3, INK, sw=0)
                + circ(62, 72, 5, INK, sw=0) + circ(88, 72, 5, INK, sw=0)
                + pth("M36 60 L24 50 L40 52 Z M114 60 L126 50 L110 52 Z", "#ffffff"))
    if theme == "desert":
        return (circ(110, 40, 18, "#ffd23f", sw=2.5) + pth("M10 120 C40 96 70 100 100 118 C120 108 130 108 140 112 L140 140 L10 140 Z",
                                                            "#e9a95b", sw=2.5) + scenery.cactus(54, 118, 0.75))
    if theme == "sea":
        return (pth("M28 76 C50 46 96 46 112 76 C96 106 50 106 28 76 Z", "#ff9a3c") + pth("M112 76 L132 58 L132 94 Z", "#ff9a3c")
                + circ(52, 70, 6, "#ffffff", sw=2) + circ(52, 70, 3, INK, sw=0)
                + line("M70 60 C76 70 76 82 70 92 M86 60 C92 70 92 82 86 92", sw=3)
                + circ(112, 34, 6, "#ffffff", sw=2) + circ(124, 20, 4, "#ffffff", sw=2))
    if theme == "birds":
        return (el(70, 84, 40, 32, "#ff6b6b") + circ(102, 62, 20, "#ff6b6b") + pth("M120 60 L138 66 L120 72 Z", "#ffc21a")
                + circ(106, 58, 4, INK, sw=0) + pth("M50 78 C60 58 84 62 86 86 C72 92 58 90 50 78 Z", "#d63b3b")
                + line("M62 116 L60 132 M80 116 L82 132", sw=4))
    if theme == "insects":
        return (el(60, 60, 26, 20, "#ffffff", rot=-30, extra=' fill-opacity="0.9"') + el(92, 60, 26, 20, "#ffffff", rot=30)
                + el(75, 88, 34, 24, "#ffd23f") + pth("M60 68 L60 108 M76 64 L76 112 M92 68 L92 108", "none", sw=7)
                + circ(42, 86, 14, "#3b2a20") + circ(38, 84, 3, "#ffffff", sw=0)
                + line("M38 74 C32 60 26 56 20 58 M46 72 C46 58 42 52 36 50", sw=3))
    if theme == "jungle":
        return (circ(75, 78, 40, "#a0662e") + circ(40, 62, 14, "#a0662e") + circ(110, 62, 14, "#a0662e")
                + el(75, 92, 26, 20, "#f3cf9c", sw=2) + circ(62, 70, 6, INK, sw=0) + circ(88, 70, 6, INK, sw=0)
                + pth("M64 98 C72 106 80 106 88 98", "none", sw=3) + pth("M0 20 C30 30 40 10 60 20", "none", sw=8, stroke="#2f7d37"))
    if theme == "fruits":
        return (circ(64, 86, 36, "#e8453c") + circ(50, 72, 8, "#ffffff", sw=0, extra=' fill-opacity="0.5"')
                + line("M66 50 C66 40 70 32 76 28", sw=5) + pth("M72 40 C86 26 104 30 108 40 C96 48 82 48 72 40 Z", "#3fae5a")
                + circ(108, 104, 22, "#ffcf4a") + line("M108 82 L110 74", sw=4))
    if theme == "vehicles":
        return (rect(20, 70, 112, 36, "#e8453c", r=12) + pth("M40 70 L54 46 L98 46 L114 70 Z", "#e8453c")
                + pth("M58 66 L64 52 L78 52 L78 66 Z M86 66 L86 52 L96 52 L104 66 Z", "#bfe8ff", sw=2)
                + circ(48, 108, 14, "#3b3b3b") + circ(104, 108, 14, "#3b3b3b") + circ(48, 108, 5, "#cccccc", sw=0)
                + circ(104, 108, 5, "#cccccc", sw=0))
    if theme == "dinosaurs":
        return (pth("M20 110 C40 110 50 80 70 74 C84 40 110 30 124 40 C134 48 130 60 116 60 C108 62 104 74 104 90 "
                    "C104 110 90 120 70 120 L26 122 Z", "#5fb24a")
                + "".join(pth("M%g %g l8 -14 l8 14 Z" % (x, y), "#f5c518", sw=2) for x, y in ((56, 80), (72, 70), (88, 60)))
                + circ(118, 46, 4, INK, sw=0) + line("M60 120 L58 134 M88 118 L90 134", sw=6))
    if theme == "pets":
        return (circ(75, 92, 28, "#8a5a3a") + circ(44, 58, 12, "#8a5a3a") + circ(66, 44, 12, "#8a5a3a")
                + circ(90, 44, 12, "#8a5a3a") + circ(110, 58, 12, "#8a5a3a"))
    raise KeyError(theme)


def categories(out):
    for i, (theme, color) in enumerate(CATEGORIES):
        tile = (rect(6, 10, 138, 134, "#7d4a1f", r=28, sw=3)
                + rect(6, 4, 138, 134, color, r=28, sw=3)
                + el(75, 30, 50, 14, "#ffffff", sw=0, extra=' fill-opacity="0.3"')
                + g(category_art(theme), transform="translate(3 0) scale(0.96)"))
        save(out, "Main_Category_%d.png" % (i + 1), 150, 150, tile)


# ---- round fade ------------------------------------------------------------------------
# Opaque all round a small clear disc: at scale 1 it hides the window but for
# the disc, and at scale 17 the disc (radius 44 x 17 = 748 > 640, half the
# window's diagonal) uncovers the whole window.

def round_fade(out):
    body = ('<path d="M0 0 H%d V%d H0 Z M%g %g m-44 0 a44 44 0 1 0 88 0 a44 44 0 1 0 -88 0 Z" '
            'fill="#000000" fill-rule="evenodd"/>' % (W, H, W / 2, H / 2))
    save(out, "round_fade.png", W, H, body, colors=16)


# ---- the title artwork used by the splash --------------------------------------------

TITLE_DEFS = ""


def build(out):
    import texts
    global TITLE_DEFS
    main_background(out)
    play_background(out)
    dark_background(out)
    popup_dim(out)
    TITLE_DEFS = texts.TITLE_DEFS
    splash(out, texts.title_art(13, 1.25))
    sun(out)
    cloud(out)
    soft_shadow(out)
    buttons(out)
    boards(out)
    panels(out)
    categories(out)
    round_fade(out)
