"""The fourteen animals of the play area.

Every animal is drawn facing left with the middle of its feet at (0, 0), at
about the size it has on the board, and carries the animations "intro" (played
once when the board is built), "idle_1", "idle_2", "tap_1" and "tap_2".
`sized` turns the wanted height on screen into skeleton units for the data
scale the play area loads the animal at.
"""

from draw import INK, circ, el, eye, eye_shut, line, pth
from figures_main import camel_parts, CAMEL_BONES, camel_walk
from skel import (Figure, Part, anim, att, blink, hop, move, rot, scl, wave_move, wave_rot,
                  wave_scale)

ANIMS = ("intro", "idle_1", "idle_2", "tap_1", "tap_2")


def sized(name, factor, height, view, bones, parts, anims, shadow_width, **kw):
    """A figure whose drawing is `height` pixels tall on screen at data scale
    `factor` (the play area's per-animal factor)."""
    k = height / float(view[3])
    assert tuple(anims) == ANIMS, name
    return Figure(name, k / factor, view, bones, parts, anims, shadow_width,
                  px=max(1.0, min(1.6, round(k * 1.15, 2))), **kw)


def look(bone, amp, dur, start=0.2, hold=0.5):
    """Turn a bone one way, back through the middle to the other way, and home."""
    q = (dur - start) / 4.0
    return rot(bone, (0, 0), (start, 0), (start + q, amp), (start + q + hold * q, amp),
               (start + 3 * q, -amp), (dur - 0.15, -amp * 0.3), (dur, 0))


def nod(bone, amp, dur, times=2):
    return wave_rot(bone, amp, dur, times)


# ---- ant ---------------------------------------------------------------------

ANT, ANT_D, ANT_L = "#c9542f", "#8f3219", "#e98a5c"


def ant_leg(x0, y0, kx, ky, fx, fill, sw=2.2):
    return line("M%g %g L%g %g L%g 0" % (x0, y0, kx, ky, fx), sw=7, stroke=INK) + \
        line("M%g %g L%g %g L%g 0" % (x0, y0, kx, ky, fx), sw=3.5, stroke=fill) + \
        el(fx - 3, -2, 7, 3.5, fill, sw=1.5)


def ant():
    far = "".join(ant_leg(x, -78, x + d, -112, x + 2 * d, ANT_D)
                  for x, d in ((-40, -14), (-22, 6), (-4, 26)))
    parts = [
        Part("legs_far", "legs_far", far),
        Part("abdomen", "abdomen", el(62, -92, 64, 44, ANT, rot=-12)
             + pth("M30 -126 C44 -100 44 -76 32 -56", "none", sw=2, stroke=ANT_D)
             + pth("M62 -134 C78 -104 76 -72 62 -50", "none", sw=2, stroke=ANT_D)
             + el(80, -112, 14, 8, ANT_L, rot=-20, sw=0)),
        Part("thorax", "body", el(-22, -86, 30, 20, ANT, rot=-8)),
        Part("leg_1", "leg_1", ant_leg(-36, -78, -66, -40, -74, ANT)),
        Part("leg_2", "leg_2", ant_leg(-22, -76, -28, -36, -38, ANT)),
        Part("leg_3", "leg_3", ant_leg(-8, -78, 22, -42, 30, ANT)),
        Part("antennae", "antennae",
             line("M-84 -150 C-92 -178 -112 -186 -124 -178", sw=4)
             + line("M-68 -150 C-66 -182 -80 -198 -96 -196", sw=4)
             + circ(-126, -176, 6, ANT_D, sw=2) + circ(-98, -196, 6, ANT_D, sw=2)),
        Part("head", "head", el(-78, -118, 38, 34, ANT)
             + pth("M-106 -98 C-96 -88 -84 -88 -78 -96", "none", sw=2.5)
             + el(-62, -104, 8, 5, "#f39a8a", sw=0)),
        Part("eye", "head", eye(-90, -126, 11) + eye(-68, -128, 9), slot="eye"),
        Part("eye_closed", "head", eye_shut(-90, -126, 11, lid=ANT) + eye_shut(-68, -128, 9, lid=ANT),
             slot="eye", hidden=True),
    ]
    bones = [("main", "root", (0, 0)), ("body", "main", (-20, -86)),
             ("legs_far", "body", (-22, -78)), ("abdomen", "body", (4, -88)),
             ("leg_1", "body", (-36, -78)), ("leg_2", "body", (-22, -76)),
             ("leg_3", "body", (-8, -78)), ("head", "body", (-50, -104)),
             ("antennae", "head", (-76, -148))]
    walk = [wave_rot("leg_1", 14, 1.6, 4), wave_rot("leg_2", -14, 1.6, 4), wave_rot("leg_3", 14, 1.6, 4),
            wave_rot("legs_far", 6, 1.6, 4, phase=1.57)]
    anims = {
        "intro": anim(1.6, walk, wave_move("main", 0, 3, 1.6, 8), wave_rot("antennae", 10, 1.6, 4),
                      wave_rot("abdomen", 4, 1.6, 4), blink([1.2], 1.6)),
        "idle_1": anim(2.0, wave_rot("antennae", 8, 2.0, 2), wave_rot("abdomen", 3, 2.0, 1),
                       wave_scale("body", 0.0, 0.03, 2.0, 2), blink([1.3], 2.0)),
        "idle_2": anim(2.4, look("head", 10, 2.4), wave_rot("antennae", 14, 2.4, 3, phase=1),
                       wave_rot("leg_1", 8, 2.4, 2), blink([0.9], 2.4)),
        "tap_1": anim(1.5, hop("main", 60, 1.5, 0.1, 1.3), wave_rot("leg_1", 25, 1.5, 3),
                      wave_rot("leg_3", -25, 1.5, 3), wave_rot("antennae", 16, 1.5, 3)),
        "tap_2": anim(1.8, rot("leg_1", (0, 0), (0.3, -70), (0.6, -50), (0.9, -75), (1.2, -50), (1.8, 0)),
                      rot("head", (0, 0), (0.3, -8), (1.4, -8), (1.8, 0)),
                      wave_rot("abdomen", 8, 1.8, 3), blink([1.4], 1.8)),
    }
    return sized("ant", 0.9, 200, (-140, -205, 280, 210), bones, parts, anims, 230)


# ---- camel (play area) -----------------------------------------------------------

def camel_play():
    anims = {
        "intro": anim(2.0, camel_walk(2.0, 2), blink([1.5], 2.0)),
        "idle_1": anim(2.2, wave_rot("neck", 4, 2.2), wave_rot("head", -5, 2.2, 2),
                       wave_scale("body", 0.0, 0.02, 2.2, 2), wave_rot("tail", 10, 2.2, 2),
                       blink([1.4], 2.2)),
        "idle_2": anim(2.6, look("head", 12, 2.6), rot("neck", (0, 0), (0.6, -6), (2.0, -6), (2.6, 0)),
                       wave_rot("tail", 16, 2.6, 3), blink([0.8, 2.1], 2.6)),
        "tap_1": anim(1.6, hop("main", 40, 1.6, 0.1, 1.3),
                      rot("neck", (0, 0), (0.4, -12), (1.0, 6), (1.6, 0)),
                      rot("head", (0, 0), (0.4, 12), (1.0, -6), (1.6, 0)), wave_rot("tail", 20, 1.6, 4)),
        "tap_2": anim(1.8, wave_rot("head", 14, 1.8, 3), rot("neck", (0, 0), (0.4, 10), (1.4, 10), (1.8, 0)),
                      wave_rot("leg_fl", 20, 1.8, 2), blink([0.5, 1.2], 1.8)),
    }
    return sized("Camel", 0.4, 370, (-180, -290, 300, 298), CAMEL_BONES, camel_parts(), anims, 240)


# ---- donkey ------------------------------------------------------------------------

GREY, GREY_D, GREY_L, MUZ = "#9c9aa6", "#6f6c7a", "#d8d6de", "#e9e2d6"


def hoof_leg(x, top, fill, w=13):
    return (pth("M%g %g C%g %g %g %g %g -10 L%g -10 C%g %g %g %g %g %g Z"
                % (x - w, top, x - w - 2, top + 40, x - w + 3, -60, x - w + 4, x + w - 4, x + w - 2, -60,
                   x + w + 2, top + 40, x + w, top), fill)
            + pth("M%g -12 L%g -12 L%g 0 L%g 0 Z" % (x - w + 3, x + w - 3, x + w, x - w), "#4a3b33", sw=2))


def donkey():
    body = (pth("M-78 -168 C-84 -206 -40 -214 10 -212 C60 -212 104 -204 106 -166 C108 -130 86 -112 40 -112 "
                "L-40 -112 C-70 -112 -76 -136 -78 -168 Z", GREY)
            + pth("M-52 -118 C-20 -108 30 -108 70 -118 C50 -132 -30 -134 -52 -118 Z", GREY_L, sw=0))
    neck = (pth("M-70 -166 C-94 -196 -108 -232 -114 -254 L-70 -276 C-60 -240 -40 -206 -14 -186 "
                "L-24 -160 Z", GREY)
            + pth("M-70 -276 C-58 -242 -40 -210 -18 -190 L-8 -198 C-30 -216 -46 -246 -56 -282 Z",
                  "#4f4b58", sw=1.5))
    head = (pth("M-80 -278 C-96 -292 -138 -290 -152 -266 C-164 -246 -156 -226 -136 -222 "
                "C-116 -218 -92 -230 -78 -244 C-68 -254 -70 -270 -80 -278 Z", GREY)
            + pth("M-152 -266 C-164 -246 -156 -224 -136 -222 C-124 -222 -120 -236 -128 -252 "
                  "C-134 -264 -146 -272 -152 -266 Z", MUZ, sw=2)
            + el(-148, -246, 3, 4.5, INK, sw=0) + line("M-148 -230 C-140 -226 -132 -228 -128 -232", sw=2))
    tail = (line("M100 -180 C118 -170 122 -150 118 -124", sw=6, stroke=GREY_D)
            + pth("M112 -130 C108 -110 116 -96 126 -104 C130 -116 126 -128 118 -134 Z", "#4f4b58", sw=1.5))
    parts = [
        Part("leg_bl", "leg_bl", hoof_leg(70, -130, GREY_D)),
        Part("leg_fl", "leg_fl", hoof_leg(-40, -130, GREY_D)),
        Part("tail", "tail", tail),
        Part("ear_far", "head", pth("M-98 -280 C-110 -314 -108 -338 -100 -346 C-88 -326 -88 -300 -88 -278 Z",
                                    GREY_D)),
        Part("leg_br", "leg_br", hoof_leg(84, -130, GREY)),
        Part("leg_fr", "leg_fr", hoof_leg(-54, -130, GREY)),
        Part("neck", "neck", neck),
        Part("body", "body", body),
        Part("head", "head", head),
        Part("ear", "ear", pth("M-84 -282 C-88 -320 -80 -346 -70 -352 C-62 -330 -66 -300 -72 -278 Z", GREY)
             + pth("M-80 -288 C-80 -316 -76 -332 -72 -338 C-68 -318 -70 -300 -74 -286 Z", "#f0b8b8", sw=0)),
        Part("eye", "head", eye(-110, -266, 8), slot="eye"),
        Part("eye_closed", "head", eye_shut(-110, -266, 8, lid=GREY), slot="eye", hidden=True),
    ]
    bones = [("main", "root", (0, 0)), ("body", "main", (10, -160)),
             ("leg_bl", "body", (70, -126)), ("leg_fl", "body", (-40, -126)),
             ("tail", "body", (100, -180)), ("leg_br", "body", (84, -126)),
             ("leg_fr", "body", (-54, -126)), ("neck", "body", (-56, -184)),
             ("head", "neck", (-88, -258)), ("ear", "head", (-78, -282))]
    trot = [wave_rot("leg_fl", 18, 1.6, 2), wave_rot("leg_br", 18, 1.6, 2),
            wave_rot("leg_fr", -18, 1.6, 2), wave_rot("leg_bl", -18, 1.6, 2),
            wave_move("body", 0, 4, 1.6, 4, phase=1.57)]
    anims = {
        "intro": anim(1.6, trot, wave_rot("head", 6, 1.6, 2), wave_rot("tail", 14, 1.6, 2),
                      wave_rot("ear", 12, 1.6, 2)),
        "idle_1": anim(2.0, wave_rot("ear", 10, 2.0, 2), wave_rot("tail", 12, 2.0, 2),
                       wave_scale("body", 0, 0.02, 2.0, 2), wave_rot("neck", 3, 2.0), blink([1.2], 2.0)),
        "idle_2": anim(2.5, rot("neck", (0, 0), (0.5, 20), (1.8, 20), (2.5, 0)),
                       rot("head", (0, 0), (0.5, 14), (1.0, 8), (1.4, 14), (1.8, 8), (2.5, 0)),
                       wave_rot("tail", 16, 2.5, 3), blink([2.1], 2.5)),
        "tap_1": anim(1.6, hop("main", 50, 1.6, 0.1, 1.3), rot("leg_bl", (0, 0), (0.5, 30), (0.9, 0), (1.6, 0)),
                      rot("leg_br", (0, 0), (0.5, 34), (0.9, 0), (1.6, 0)),
                      rot("neck", (0, 0), (0.5, -14), (1.2, 0), (1.6, 0)), wave_rot("ear", 20, 1.6, 3)),
        "tap_2": anim(2.0, rot("neck", (0, 0), (0.4, -26), (1.6, -26), (2.0, 0)),
                      rot("head", (0, 0), (0.4, -16), (0.7, -28), (1.0, -16), (1.3, -28), (1.6, -16), (2.0, 0)),
                      wave_rot("ear", 24, 2.0, 4), wave_rot("tail", 20, 2.0, 4), blink([0.3], 2.0)),
    }
    return sized("Donkey", 0.45, 330, (-170, -360, 310, 366), bones, parts, anims, 230)


# ---- eagle -------------------------------------------------------------------------

BROWN, BROWN_D, BROWN_L, BEAK = "#7b4a26", "#4f2d14", "#a8703e", "#ffc21a"


def bird_feet(xs, top, fill="#f2b01e"):
    out = ""
    for x in xs:
        out += line("M%g %g L%g -6" % (x, top, x), sw=7, stroke=INK) + line("M%g %g L%g -6" % (x, top, x), sw=4, stroke=fill)
        out += pth("M%g -6 L%g 0 M%g -6 L%g 0 M%g -6 L%g 0" % (x, x - 14, x, x, x, x + 10), "none", sw=4, stroke=fill)
    return out


def eagle():
    parts = [
        Part("wing_far", "wing_far", pth("M10 -250 C60 -240 84 -170 70 -110 C50 -140 24 -190 0 -226 Z", BROWN_D)),
        Part("tail", "tail", pth("M40 -92 L96 -20 L70 -8 L22 -70 Z", "#f5f1e8")
             + line("M52 -78 L84 -26 M38 -80 L72 -18", sw=1.5)),
        Part("legs", "main", bird_feet((-24, 6), -70)),
        Part("body", "body", pth("M-56 -206 C-76 -150 -60 -80 -14 -66 C30 -56 66 -96 60 -160 "
                                 "C56 -214 -30 -248 -56 -206 Z", BROWN)
             + pth("M-40 -150 C-36 -120 -20 -96 0 -90", "none", sw=2, stroke=BROWN_D)
             + pth("M-20 -160 C-14 -130 0 -110 16 -104", "none", sw=2, stroke=BROWN_D)),
        Part("head", "head", pth("M-74 -232 C-82 -272 -50 -300 -14 -292 C18 -286 30 -256 20 -228 "
                                 "C6 -206 -20 -200 -44 -206 C-58 -210 -70 -218 -74 -232 Z", "#fbf7ef")
             + pth("M-74 -252 C-96 -254 -112 -238 -110 -218 C-100 -226 -90 -228 -78 -226 Z", BEAK)
             + pth("M-110 -218 C-104 -212 -96 -214 -92 -222", "none", sw=2)
             + pth("M-62 -262 C-50 -270 -36 -268 -28 -262", "none", sw=3)),
        Part("eye", "head", eye(-48, -252, 8), slot="eye"),
        Part("eye_closed", "head", eye_shut(-48, -252, 8, lid="#fbf7ef"), slot="eye", hidden=True),
        Part("wing", "wing", pth("M-10 -214 C40 -210 70 -160 58 -82 C40 -90 10 -130 -24 -186 Z", BROWN_L)
             + pth("M0 -170 C22 -150 36 -126 44 -100 M16 -190 C38 -170 50 -140 54 -112", "none", sw=2, stroke=BROWN_D)),
    ]
    bones = [("main", "root", (0, 0)), ("body", "main", (0, -80)), ("tail", "body", (36, -86)),
             ("wing_far", "body", (4, -230)), ("head", "body", (-22, -212)), ("wing", "body", (-12, -206))]
    spread = [rot("wing", (0, 0), (0.3, 70), (0.5, 40), (0.7, 75), (0.9, 40), (1.1, 75), (1.4, 0), (1.8, 0)),
              rot("wing_far", (0, 0), (0.3, -60), (0.5, -30), (0.7, -65), (0.9, -30), (1.1, -65), (1.4, 0), (1.8, 0))]
    anims = {
        "intro": anim(1.8, spread, rot("head", (0, 0), (0.4, -10), (1.3, -10), (1.8, 0)), blink([1.5], 1.8)),
        "idle_1": anim(2.0, wave_scale("body", 0, 0.02, 2.0, 2), wave_rot("head", 5, 2.0), blink([1.1], 2.0),
                       wave_rot("tail", 3, 2.0, 2)),
        "idle_2": anim(2.6, look("head", 16, 2.6), wave_rot("wing", 6, 2.6, 2), blink([0.6, 2.0], 2.6)),
        "tap_1": anim(1.8, hop("main", 50, 1.8, 0.2, 1.4), spread, rot("head", (0, 0), (0.5, 8), (1.8, 0))),
        "tap_2": anim(1.6, rot("head", (0, 0), (0.2, 20), (0.5, -6), (0.8, 20), (1.1, -6), (1.6, 0)),
                      rot("body", (0, 0), (0.3, 6), (1.2, 6), (1.6, 0)), wave_rot("tail", 10, 1.6, 4),
                      blink([1.3], 1.6)),
    }
    return sized("Eagle", 0.35, 330, (-130, -310, 240, 316), bones, parts, anims, 150)


# ---- fox ---------------------------------------------------------------------------

FOX, FOX_D, FOX_W = "#f0852d", "#c45f16", "#fff6ea"


def paw_leg(x, top, fill, w=11):
    return (pth("M%g %g C%g %g %g -40 %g -12 L%g -12 C%g -40 %g %g %g %g Z"
                % (x - w, top, x - w - 2, top + 30, x - w + 2, x - w + 2, x + w - 2, x + w - 2,
                   x + w + 2, top + 30, x + w, top), fill)
            + el(x - 3, -7, w + 4, 7, "#3a2416", sw=2))


def fox():
    tail = (pth("M70 -120 C120 -130 160 -170 150 -220 C140 -250 110 -240 112 -214 "
                "C114 -186 96 -160 62 -150 Z", FOX)
            + pth("M150 -220 C140 -250 110 -240 112 -214 C122 -206 140 -206 150 -220 Z", FOX_W, sw=2))
    body = (pth("M-62 -150 C-70 -186 -30 -196 20 -192 C70 -188 92 -170 88 -136 C84 -108 60 -98 20 -98 "
                "L-30 -98 C-56 -100 -60 -124 -62 -150 Z", FOX)
            + pth("M-62 -150 C-60 -118 -46 -102 -24 -100 C-24 -130 -36 -156 -62 -150 Z", FOX_W, sw=0))
    head = (pth("M-34 -190 C-30 -226 -60 -246 -90 -240 C-114 -236 -140 -222 -158 -206 C-146 -194 -120 -186 "
                "-98 -176 C-76 -166 -40 -166 -34 -190 Z", FOX)
            + pth("M-158 -206 C-140 -192 -118 -184 -98 -176 C-80 -170 -64 -172 -56 -180 C-80 -186 -110 -196 "
                  "-132 -210 Z", FOX_W, sw=2)
            + circ(-160, -206, 7, INK, sw=0)
            + line("M-132 -188 C-124 -182 -114 -182 -108 -186", sw=2))
    ears = (pth("M-62 -238 L-54 -288 L-30 -230 Z", FOX) + pth("M-56 -244 L-52 -272 L-40 -238 Z", "#3a2416", sw=0)
            + pth("M-92 -240 L-96 -284 L-70 -244 Z", FOX_D))
    parts = [
        Part("leg_bl", "leg_bl", paw_leg(56, -116, FOX_D)),
        Part("leg_fl", "leg_fl", paw_leg(-30, -116, FOX_D)),
        Part("tail", "tail", tail),
        Part("leg_br", "leg_br", paw_leg(70, -116, FOX)),
        Part("leg_fr", "leg_fr", paw_leg(-44, -116, FOX)),
        Part("body", "body", body),
        Part("ears", "ears", ears),
        Part("head", "head", head),
        Part("eye", "head", eye(-94, -214, 8.5), slot="eye"),
        Part("eye_closed", "head", eye_shut(-94, -214, 8.5, lid=FOX), slot="eye", hidden=True),
    ]
    bones = [("main", "root", (0, 0)), ("body", "main", (10, -146)),
             ("leg_bl", "body", (56, -112)), ("leg_fl", "body", (-30, -112)),
             ("tail", "body", (72, -136)), ("leg_br", "body", (70, -112)),
             ("leg_fr", "body", (-44, -112)), ("head", "body", (-50, -180)),
             ("ears", "head", (-66, -236))]
    anims = {
        "intro": anim(1.6, hop("main", 30, 1.6, 0.0, 0.8), wave_rot("tail", 18, 1.6, 3),
                      rot("head", (0, 0), (0.8, 0), (1.1, 10), (1.6, 0)), blink([1.3], 1.6)),
        "idle_1": anim(2.0, wave_rot("tail", 12, 2.0, 2), wave_scale("body", 0, 0.02, 2.0, 2),
                       wave_rot("ears", 6, 2.0, 2), blink([1.0], 2.0)),
        "idle_2": anim(2.6, look("head", 14, 2.6), rot("ears", (0, 0), (0.5, 12), (0.8, 0), (2.6, 0)),
                       wave_rot("tail", 20, 2.6, 3), blink([1.9], 2.6)),
        "tap_1": anim(1.6, hop("main", 70, 1.6, 0.1, 1.3),
                      rot("leg_fl", (0, 0), (0.4, -40), (1.0, 0), (1.6, 0)),
                      rot("leg_fr", (0, 0), (0.4, -46), (1.0, 0), (1.6, 0)),
                      rot("tail", (0, 0), (0.4, 25), (1.0, -10), (1.6, 0)), rot("head", (0, 0), (0.4, -12), (1.6, 0))),
        "tap_2": anim(1.8, rot("head", (0, 0), (0.3, -24), (1.4, -24), (1.8, 0)),
                      wave_rot("tail", 26, 1.8, 5), wave_rot("ears", 10, 1.8, 4),
                      att("eye", (0, "eye"), (0.3, "eye_closed"), (1.4, "eye"), (1.8, "eye"))),
    }
    return sized("Fox", 0.55, 280, (-170, -292, 330, 296), bones, parts, anims, 220)


# ---- iguana ------------------------------------------------------------------------

IGU, IGU_D, IGU_L = "#5fb24a", "#3b7f2c", "#a9dc7c"


def lizard_leg(x, top, dx, fill):
    return (pth("M%g %g C%g %g %g %g %g -8" % (x - 9, top, x - 9 + dx * 0.3, top + 14, x + dx - 8, -26, x + dx - 6),
                "none", sw=15, stroke=INK)
            + pth("M%g %g C%g %g %g %g %g -8" % (x - 9, top, x - 9 + dx * 0.3, top + 14, x + dx - 8, -26, x + dx - 6),
                  "none", sw=10, stroke=fill)
            + pth("M%g -8 l-12 8 M%g -8 l-2 8 M%g -8 l8 7" % (x + dx - 6, x + dx - 6, x + dx - 6), "none", sw=4,
                  stroke=fill))


def iguana():
    tail1 = pth("M70 -56 C110 -64 150 -52 176 -34 L170 -20 C146 -36 112 -42 70 -34 Z", IGU)
    tail2 = (pth("M172 -34 C196 -20 214 -6 236 -10 C250 -14 252 -30 240 -34 C236 -22 220 -20 206 -28 "
                 "C192 -36 180 -28 170 -20 Z", IGU)
             + line("M184 -28 L190 -34 M200 -22 L204 -30", sw=2, stroke=IGU_D))
    body = (pth("M-70 -60 C-60 -92 0 -100 50 -88 C80 -80 96 -58 74 -34 C52 -14 -40 -14 -64 -30 C-74 -40 -74 -50 -70 -60 Z",
                IGU)
            + pth("M-60 -34 C-30 -22 30 -22 66 -34 C40 -42 -30 -44 -60 -34 Z", IGU_L, sw=0)
            + "".join(pth("M%g -86 l6 -14 l6 14 Z" % x, "#f2c03a", sw=1.5) for x in (-44, -26, -8, 10, 28, 46))
            + "".join(circ(x, y, 4, IGU_D, sw=0) for x, y in ((-30, -64), (0, -70), (30, -66), (10, -52), (44, -56))))
    head = (pth("M-64 -62 C-76 -96 -112 -104 -140 -92 C-160 -84 -166 -66 -154 -56 C-136 -44 -96 -44 -70 -44 Z", IGU)
            + pth("M-104 -50 C-100 -28 -86 -16 -72 -20 C-68 -30 -70 -42 -78 -48 Z", "#f29a3a", sw=2)
            + pth("M-88 -98 l4 -14 l6 12 M-74 -94 l5 -12 l5 12", "#f2c03a", sw=1.5)
            + line("M-156 -62 C-140 -56 -124 -56 -112 -60", sw=2) + circ(-150, -80, 2.5, INK, sw=0))
    parts = [
        Part("leg_bl", "leg_bl", lizard_leg(44, -40, 20, IGU_D)),
        Part("leg_fl", "leg_fl", lizard_leg(-40, -40, -16, IGU_D)),
        Part("tail2", "tail2", tail2),
        Part("tail1", "tail1", tail1),
        Part("body", "body", body),
        Part("leg_br", "leg_br", lizard_leg(58, -36, 24, IGU)),
        Part("leg_fr", "leg_fr", lizard_leg(-26, -36, -20, IGU)),
        Part("head", "head", head),
        Part("eye", "head", eye(-116, -80, 9), slot="eye"),
        Part("eye_closed", "head", eye_shut(-116, -80, 9, lid=IGU), slot="eye", hidden=True),
    ]
    bones = [("main", "root", (0, 0)), ("body", "main", (0, -50)),
             ("leg_bl", "body", (40, -40)), ("leg_fl", "body", (-44, -40)),
             ("tail1", "body", (70, -46)), ("tail2", "tail1", (172, -28)),
             ("leg_br", "body", (54, -36)), ("leg_fr", "body", (-30, -36)), ("head", "body", (-64, -54))]
    crawl = [wave_rot("leg_fl", 16, 1.6, 2), wave_rot("leg_br", 16, 1.6, 2),
             wave_rot("leg_fr", -16, 1.6, 2), wave_rot("leg_bl", -16, 1.6, 2),
             wave_rot("body", 2, 1.6, 2), wave_rot("tail1", 6, 1.6, 2), wave_rot("tail2", 12, 1.6, 2, phase=1)]
    anims = {
        "intro": anim(1.6, crawl, blink([1.2], 1.6)),
        "idle_1": anim(2.0, wave_rot("tail1", 4, 2.0), wave_rot("tail2", 10, 2.0, 1, phase=1),
                       wave_scale("body", 0, 0.04, 2.0, 2), blink([0.9], 2.0)),
        "idle_2": anim(2.4, rot("head", (0, 0), (0.3, -10), (0.6, 4), (0.9, -10), (1.2, 4), (1.6, 0), (2.4, 0)),
                       wave_rot("tail2", 16, 2.4, 2), blink([1.8], 2.4)),
        "tap_1": anim(1.5, hop("main", 40, 1.5, 0.1, 1.2), wave_rot("tail1", 10, 1.5, 3),
                      wave_rot("tail2", 20, 1.5, 3, phase=1), rot("head", (0, 0), (0.4, -14), (1.5, 0))),
        "tap_2": anim(1.8, rot("body", (0, 0), (0.4, -10), (1.4, -10), (1.8, 0)),
                      rot("head", (0, 0), (0.4, -16), (0.7, -4), (1.0, -16), (1.3, -4), (1.8, 0)),
                      rot("leg_fr", (0, 0), (0.4, 30), (1.4, 30), (1.8, 0)),
                      wave_rot("tail2", 22, 1.8, 3), blink([1.5], 1.8)),
    }
    return sized("iguana", 0.95, 130, (-180, -120, 440, 126), bones, parts, anims, 300)


# ---- mouse -------------------------------------------------------------------------

MOU, MOU_D, MOU_L, PINK = "#a78d7c", "#7d6556", "#e8ddd4", "#f4a7b5"


def mouse():
    tail = line("M40 -40 C90 -36 110 -70 96 -100 C86 -120 104 -136 122 -128", sw=6, stroke=PINK)
    body = (pth("M-50 -70 C-58 -130 -20 -160 14 -150 C48 -140 60 -96 50 -52 C42 -22 -40 -22 -50 -70 Z", MOU)
            + pth("M-34 -60 C-36 -110 -10 -130 10 -118 C26 -100 26 -70 18 -44 C4 -34 -30 -36 -34 -60 Z", MOU_L, sw=0))
    head = (pth("M-20 -150 C-10 -196 -50 -218 -84 -206 C-110 -196 -126 -176 -120 -160 "
                "C-110 -146 -80 -140 -50 -140 C-34 -140 -22 -144 -20 -150 Z", MOU)
            + circ(-122, -166, 8, PINK, sw=2)
            + line("M-112 -156 L-150 -150 M-112 -160 L-148 -164 M-110 -152 L-140 -138", sw=1.5)
            + line("M-106 -150 C-98 -144 -88 -146 -84 -150", sw=2))
    ear = circ(-34, -214, 30, MOU) + circ(-34, -214, 18, PINK, sw=0)
    ear_far = circ(-80, -220, 26, MOU_D) + circ(-80, -220, 15, "#e0909f", sw=0)
    foot = lambda x, f: el(x, -8, 24, 9, f, sw=2.2)
    arm = lambda x, f: pth("M%g -118 C%g -100 %g -88 %g -84" % (x, x - 14, x - 26, x - 30), "none", sw=12, stroke=INK) + \
        pth("M%g -118 C%g -100 %g -88 %g -84" % (x, x - 14, x - 26, x - 30), "none", sw=8, stroke=f) + \
        circ(x - 32, -84, 7, PINK, sw=2)
    parts = [
        Part("tail", "tail", tail),
        Part("foot_far", "foot_far", foot(14, MOU_D) + line("M8 -40 L12 -14", sw=10, stroke=MOU_D)),
        Part("arm_far", "arm_far", arm(-6, MOU_D)),
        Part("body", "body", body),
        Part("foot", "foot", foot(-20, MOU) + line("M-16 -40 L-20 -14", sw=10, stroke=MOU)),
        Part("ear_far", "ear_far", ear_far),
        Part("head", "head", head),
        Part("ear", "ear", ear),
        Part("eye", "head", eye(-76, -178, 10), slot="eye"),
        Part("eye_closed", "head", eye_shut(-76, -178, 10, lid=MOU), slot="eye", hidden=True),
        Part("arm", "arm", arm(-20, MOU)),
    ]
    bones = [("main", "root", (0, 0)), ("body", "main", (0, -40)), ("tail", "body", (40, -40)),
             ("foot_far", "main", (10, -30)), ("foot", "main", (-16, -30)),
             ("arm_far", "body", (-6, -118)), ("head", "body", (-30, -146)),
             ("ear_far", "head", (-70, -200)), ("ear", "head", (-34, -196)), ("arm", "body", (-20, -118))]
    anims = {
        "intro": anim(1.5, hop("main", 40, 1.5, 0.0, 1.2, hops=2), wave_rot("tail", 10, 1.5, 3),
                      wave_rot("ear", 10, 1.5, 3), blink([1.3], 1.5)),
        "idle_1": anim(2.0, rot("arm", (0, 0), (0.3, 30), (0.5, 20), (0.7, 30), (0.9, 20), (1.1, 30), (1.4, 0), (2.0, 0)),
                       rot("arm_far", (0, 0), (0.3, 30), (0.5, 20), (0.7, 30), (0.9, 20), (1.1, 30), (1.4, 0), (2.0, 0)),
                       rot("head", (0, 0), (0.3, 8), (1.4, 8), (2.0, 0)), wave_rot("tail", 8, 2.0, 2), blink([1.7], 2.0)),
        "idle_2": anim(2.4, look("head", 12, 2.4), wave_rot("ear", 12, 2.4, 3), wave_rot("ear_far", -10, 2.4, 3),
                       wave_scale("body", 0, 0.03, 2.4, 3), blink([1.0], 2.4)),
        "tap_1": anim(1.5, hop("main", 70, 1.5, 0.1, 1.3), rot("arm", (0, 0), (0.4, -120), (1.0, -120), (1.5, 0)),
                      rot("arm_far", (0, 0), (0.4, -110), (1.0, -110), (1.5, 0)), wave_rot("tail", 20, 1.5, 3)),
        "tap_2": anim(1.8, wave_rot("body", 8, 1.8, 3), wave_rot("head", -6, 1.8, 3),
                      rot("arm", (0, 0), (0.3, -140), (0.6, -100), (0.9, -140), (1.2, -100), (1.8, 0)),
                      wave_rot("ear", 14, 1.8, 3), att("eye", (0, "eye"), (0.2, "eye_closed"), (1.3, "eye"), (1.8, "eye"))),
    }
    return sized("mouse", 0.75, 210, (-160, -250, 290, 256), bones, parts, anims, 150)


# ---- ostrich -----------------------------------------------------------------------
# Drawn with its feet 150 px right of the root: the play area stands the ostrich
# left of the board's middle, and this puts the bird itself in the middle.

OST, OST_D, OST_W, OST_SKIN = "#3d3533", "#231d1c", "#f7f3ee", "#f2b8a2"
OX = 150


def ostrich():
    legs_far = pth("M%g -170 C%g -120 %g -80 %g -10" % (OX + 18, OX + 26, OX + 20, OX + 24), "none", sw=13, stroke=INK) + \
        pth("M%g -170 C%g -120 %g -80 %g -10" % (OX + 18, OX + 26, OX + 20, OX + 24), "none", sw=9, stroke="#d9917a") + \
        el(OX + 16, -6, 18, 7, "#d9917a", sw=2)
    leg = pth("M%g -170 C%g -120 %g -80 %g -10" % (OX - 8, OX - 2, OX - 12, OX - 8), "none", sw=14, stroke=INK) + \
        pth("M%g -170 C%g -120 %g -80 %g -10" % (OX - 8, OX - 2, OX - 12, OX - 8), "none", sw=10, stroke=OST_SKIN) + \
        el(OX - 16, -6, 18, 7, OST_SKIN, sw=2)
    body = (pth("M%g -236 C%g -290 %g -300 %g -276 C%g -256 %g -196 %g -176 C%g -150 %g -150 %g -176 Z"
                % (OX - 70, OX - 60, OX + 40, OX + 90, OX + 120, OX + 100, OX + 60, OX + 30, OX - 40, OX - 70), OST)
            + pth("M%g -270 C%g -300 %g -296 %g -272 C%g -250 %g -262 %g -270 Z"
                  % (OX + 70, OX + 96, OX + 128, OX + 130, OX + 116, OX + 90, OX + 70), OST_W, sw=2))
    neck = (pth("M%g -250 C%g -300 %g -360 %g -390 L%g -392 C%g -360 %g -300 %g -244 Z"
                % (OX - 60, OX - 66, OX - 76, OX - 78, OX - 60, OX - 58, OX - 48, OX - 38), OST_SKIN))
    head = (el(OX - 74, -402, 26, 20, OST_SKIN)
            + pth("M%g -404 C%g -406 %g -398 %g -390 C%g -388 %g -392 %g -396 Z"
                  % (OX - 96, OX - 120, OX - 128, OX - 112, OX - 104, OX - 96, OX - 92), "#f4c36c", sw=2)
            + pth("M%g -420 C%g -434 %g -434 %g -422" % (OX - 84, OX - 76, OX - 64, OX - 60), "none", sw=2.5))
    wing = pth("M%g -262 C%g -250 %g -206 %g -186 C%g -198 %g -222 %g -262 Z"
               % (OX - 20, OX + 40, OX + 70, OX + 80, OX + 40, OX, OX - 20), OST_D) + \
        pth("M%g -190 C%g -186 %g -176 %g -172" % (OX + 50, OX + 66, OX + 76, OX + 84), "none", sw=3, stroke=OST_W)
    parts = [
        Part("leg_far", "leg_far", legs_far),
        Part("neck", "neck", neck),
        Part("body", "body", body),
        Part("leg", "leg", leg),
        Part("wing", "wing", wing),
        Part("head", "head", head),
        Part("eye", "head", eye(OX - 78, -404, 8), slot="eye"),
        Part("eye_closed", "head", eye_shut(OX - 78, -404, 8, lid=OST_SKIN), slot="eye", hidden=True),
    ]
    bones = [("main", "root", (0, 0)), ("body", "main", (OX + 10, -190)),
             ("leg_far", "body", (OX + 18, -172)), ("leg", "body", (OX - 8, -172)),
             ("neck", "body", (OX - 50, -248)), ("head", "neck", (OX - 68, -390)),
             ("wing", "body", (OX - 10, -256))]
    anims = {
        "intro": anim(1.8, wave_rot("leg", 18, 1.8, 2), wave_rot("leg_far", -18, 1.8, 2),
                      wave_move("body", 0, 6, 1.8, 4, phase=1.57), wave_rot("neck", 6, 1.8, 2),
                      wave_rot("wing", 10, 1.8, 2), blink([1.4], 1.8)),
        "idle_1": anim(2.2, wave_rot("neck", 4, 2.2), wave_rot("head", -8, 2.2, 2), wave_rot("wing", 5, 2.2, 2),
                       blink([1.5], 2.2)),
        "idle_2": anim(2.8, rot("neck", (0, 0), (0.7, 30), (1.4, 30), (2.1, 0), (2.8, 0)),
                       rot("head", (0, 0), (0.7, -20), (0.9, -10), (1.1, -20), (1.4, -20), (2.1, 0), (2.8, 0)),
                       blink([2.3], 2.8)),
        "tap_1": anim(1.6, hop("main", 50, 1.6, 0.1, 1.3), rot("wing", (0, 0), (0.4, -50), (0.7, -20), (1.0, -50), (1.6, 0)),
                      rot("neck", (0, 0), (0.4, -10), (1.6, 0))),
        "tap_2": anim(2.0, rot("wing", (0, 0), (0.3, -60), (0.6, -30), (0.9, -60), (1.2, -30), (1.5, -60), (2.0, 0)),
                      wave_rot("neck", 10, 2.0, 4), wave_rot("head", -14, 2.0, 4), blink([0.4], 2.0)),
    }
    return sized("ostrich", 0.6, 400, (OX - 140, -440, 280, 446), bones, parts, anims, 150,
                 shadow_offset=(OX + 10, 0))


# ---- owl ---------------------------------------------------------------------------

OWL, OWL_D, OWL_L = "#9a6b47", "#6b4428", "#f3dcc0"


def owl():
    body = (pth("M-90 -120 C-96 -210 -60 -250 0 -250 C60 -250 96 -210 90 -120 C86 -40 50 -14 0 -14 "
                "C-50 -14 -86 -40 -90 -120 Z", OWL)
            + pth("M-54 -110 C-56 -170 -30 -180 0 -180 C30 -180 56 -170 54 -110 C52 -60 30 -34 0 -34 "
                  "C-30 -34 -52 -60 -54 -110 Z", OWL_L, sw=0)
            + "".join(pth("M%g %g q8 8 16 0" % (x, y), "none", sw=2, stroke=OWL_D)
                      for x, y in ((-30, -140), (-8, -140), (14, -140), (-20, -116), (2, -116), (-30, -92),
                                   (-8, -92), (14, -92), (-18, -68), (4, -68))))
    face = (pth("M-86 -214 C-90 -262 -50 -290 0 -282 C50 -290 90 -262 86 -214 C80 -180 40 -170 0 -176 "
                "C-40 -170 -80 -180 -86 -214 Z", OWL)
            + circ(-38, -224, 34, "#fff4df", sw=2) + circ(38, -224, 34, "#fff4df", sw=2)
            + pth("M-10 -206 L10 -206 L0 -184 Z", "#f5a623", sw=2))
    tufts = pth("M-80 -262 L-96 -312 L-50 -278 Z", OWL_D) + pth("M80 -262 L96 -312 L50 -278 Z", OWL_D)
    wing = lambda s: pth("M%g -200 C%g -170 %g -100 %g -50 C%g -90 %g -150 %g -200 Z"
                         % (s * 84, s * 116, s * 110, s * 80, s * 60, s * 64, s * 84), OWL_D)
    feet = pth("M-30 -16 l-8 14 M-30 -16 l0 15 M-30 -16 l8 14 M30 -16 l-8 14 M30 -16 l0 15 M30 -16 l8 14",
               "none", sw=5, stroke="#f5a623")
    parts = [
        Part("feet", "main", feet),
        Part("wing_l", "wing_l", wing(-1)),
        Part("wing_r", "wing_r", wing(1)),
        Part("body", "body", body),
        Part("tufts", "head", tufts),
        Part("head", "head", face),
        Part("eye", "head", eye(-38, -224, 20, look=(0, 0)) + eye(38, -224, 20, look=(0, 0)), slot="eye"),
        Part("eye_closed", "head", eye_shut(-38, -224, 20, lid="#fff4df") + eye_shut(38, -224, 20, lid="#fff4df"),
             slot="eye", hidden=True),
    ]
    bones = [("main", "root", (0, 0)), ("body", "main", (0, -20)), ("wing_l", "body", (-84, -196)),
             ("wing_r", "body", (84, -196)), ("head", "body", (0, -180))]
    flap = [rot("wing_l", (0, 0), (0.25, -50), (0.5, 0), (0.75, -50), (1.0, 0), (1.25, -50), (1.5, 0)),
            rot("wing_r", (0, 0), (0.25, 50), (0.5, 0), (0.75, 50), (1.0, 0), (1.25, 50), (1.5, 0))]
    anims = {
        "intro": anim(1.5, flap, hop("main", 30, 1.5, 0.0, 1.5), blink([1.2], 1.5)),
        "idle_1": anim(2.0, wave_scale("body", 0.02, 0.03, 2.0, 2), blink([0.6, 1.5], 2.0),
                       wave_rot("head", 4, 2.0)),
        "idle_2": anim(2.6, rot("head", (0, 0), (0.4, 25), (1.1, 25), (1.5, -25), (2.2, -25), (2.6, 0)),
                       blink([1.3], 2.6)),
        "tap_1": anim(1.5, hop("main", 60, 1.5, 0.0, 1.4), flap),
        "tap_2": anim(1.8, rot("head", (0, 0), (0.3, 30), (0.6, 30), (0.9, -30), (1.2, -30), (1.8, 0)),
                      wave_scale("body", 0.05, -0.04, 1.8, 2),
                      att("eye", (0, "eye"), (0.6, "eye_closed"), (0.9, "eye"), (1.8, "eye"))),
    }
    return sized("Owl", 0.25, 290, (-125, -320, 250, 326), bones, parts, anims, 170)


# ---- quail -------------------------------------------------------------------------

QUA, QUA_D, QUA_L = "#a9825a", "#6f5236", "#e9d6b8"


def quail():
    body = (pth("M-70 -100 C-80 -160 -30 -190 30 -180 C90 -170 120 -130 110 -90 C100 -50 60 -30 10 -30 "
                "C-40 -30 -64 -60 -70 -100 Z", QUA)
            + pth("M-60 -90 C-56 -60 -30 -40 0 -40 C-10 -70 -30 -96 -60 -90 Z", QUA_L, sw=0)
            + "".join(circ(x, y, 3.5, "#fff7ea", sw=0) for x, y in
                      ((10, -120), (30, -100), (50, -124), (60, -96), (80, -112), (34, -136), (70, -140), (20, -80))))
    head = (circ(-60, -170, 38, QUA)
            + pth("M-96 -168 L-118 -160 L-96 -154 Z", "#3a2a1a", sw=2)
            + pth("M-92 -184 C-80 -198 -50 -200 -36 -188", "none", sw=3, stroke="#fff7ea")
            + pth("M-96 -150 C-80 -140 -60 -138 -44 -146", "none", sw=3, stroke="#1f1a16"))
    plume = pth("M-64 -206 C-70 -240 -90 -252 -104 -246 C-96 -240 -84 -226 -76 -206 Z", "#3a2a1a")
    wing = pth("M0 -150 C50 -154 90 -130 96 -96 C70 -90 30 -100 0 -120 Z", QUA_D) + \
        line("M20 -130 C40 -122 60 -112 76 -104", sw=2, stroke="#fff7ea")
    tail = pth("M100 -110 L136 -120 L130 -96 L106 -92 Z", QUA_D)
    parts = [
        Part("legs", "main", bird_feet((-14, 24), -36, "#e08a3a")),
        Part("tail", "tail", tail),
        Part("body", "body", body),
        Part("wing", "wing", wing),
        Part("plume", "plume", plume),
        Part("head", "head", head),
        Part("eye", "head", eye(-70, -174, 8), slot="eye"),
        Part("eye_closed", "head", eye_shut(-70, -174, 8, lid=QUA), slot="eye", hidden=True),
    ]
    bones = [("main", "root", (0, 0)), ("body", "main", (10, -36)), ("tail", "body", (100, -104)),
             ("wing", "body", (4, -140)), ("head", "body", (-40, -150)), ("plume", "head", (-66, -206))]
    peck = rot("head", (0, 0), (0.2, 30), (0.35, 10), (0.5, 30), (0.65, 10), (0.8, 30), (1.1, 0), (2.0, 0))
    anims = {
        "intro": anim(1.6, hop("main", 30, 1.6, 0.0, 1.2, hops=2), wave_rot("plume", 14, 1.6, 3), blink([1.3], 1.6)),
        "idle_1": anim(2.0, peck, rot("body", (0, 0), (0.2, 10), (1.0, 10), (1.3, 0), (2.0, 0)),
                       wave_rot("plume", 10, 2.0, 2)),
        "idle_2": anim(2.4, look("head", 14, 2.4), wave_rot("tail", 12, 2.4, 3), blink([1.9], 2.4)),
        "tap_1": anim(1.5, hop("main", 60, 1.5, 0.1, 1.3),
                      rot("wing", (0, 0), (0.3, 40), (0.5, 10), (0.7, 40), (0.9, 10), (1.1, 40), (1.5, 0)),
                      wave_rot("plume", 20, 1.5, 3)),
        "tap_2": anim(1.6, wave_rot("head", 12, 1.6, 4), wave_scale("body", 0.06, -0.05, 1.6, 2),
                      wave_rot("tail", 18, 1.6, 4), blink([1.2], 1.6)),
    }
    return sized("Quail", 0.62, 220, (-130, -256, 280, 262), bones, parts, anims, 170)


# ---- snake -------------------------------------------------------------------------

SNK, SNK_D, SNK_L = "#e0a82e", "#a8731a", "#f7e08a"


def snake():
    coil = (el(0, -30, 110, 30, SNK) + el(6, -64, 86, 26, SNK) + el(10, -94, 62, 22, SNK)
            + "".join(pth("M%g %g l10 -6 l10 6 l-10 6 Z" % (x, y), SNK_D, sw=0) for x, y in
                      ((-80, -30), (-40, -24), (0, -22), (40, -24), (80, -30), (-50, -62), (-10, -58), (30, -60),
                       (-20, -92), (16, -92))))
    tail = pth("M100 -24 C130 -20 150 -34 160 -50 C150 -40 130 -34 104 -40 Z", SNK)
    neck1 = pth("M-10 -104 C-30 -130 -40 -160 -36 -190 L-4 -192 C-8 -164 0 -134 22 -108 Z", SNK) + \
        pth("M-26 -150 l10 -4 l6 8 l-10 4 Z M-22 -120 l10 -4 l6 8 l-10 4 Z", SNK_D, sw=0)
    neck2 = pth("M-36 -186 C-30 -216 -40 -236 -56 -248 L-30 -268 C-6 -248 4 -220 -4 -188 Z", SNK) + \
        pth("M-40 -226 l10 -4 l6 8 l-10 4 Z", SNK_D, sw=0)
    head = (pth("M-30 -270 C-40 -290 -80 -296 -110 -280 C-126 -270 -124 -248 -106 -242 C-84 -236 -54 -240 -36 -246 "
                "C-24 -252 -22 -262 -30 -270 Z", SNK)
            + pth("M-110 -258 C-96 -252 -80 -252 -66 -256", "none", sw=2.5)
            + circ(-114, -268, 2.5, INK, sw=0))
    tongue = pth("M-122 -258 L-146 -258 L-156 -266 M-146 -258 L-156 -250", "none", sw=3, stroke="#e5383b")
    parts = [
        Part("tail", "tail", tail),
        Part("coil", "body", coil),
        Part("neck1", "neck1", neck1),
        Part("neck2", "neck2", neck2),
        Part("tongue", "head", tongue, slot="tongue", hidden=True),
        Part("head", "head", head),
        Part("eye", "head", eye(-70, -272, 11), slot="eye"),
        Part("eye_closed", "head", eye_shut(-70, -272, 11, lid=SNK), slot="eye", hidden=True),
    ]
    bones = [("main", "root", (0, 0)), ("body", "main", (0, -40)), ("tail", "body", (100, -32)),
             ("neck1", "body", (4, -104)), ("neck2", "neck1", (-20, -190)), ("head", "neck2", (-42, -258))]
    flick = lambda *ts: att("tongue", *([(0, None)] + [p for t in ts for p in ((t, "tongue"), (t + 0.15, None))]))
    sway = [wave_rot("neck1", 5, 2.0), wave_rot("neck2", -8, 2.0), wave_rot("head", 6, 2.0)]
    anims = {
        "intro": anim(1.8, rot("neck1", (0, 0), (0.0, 30), (0.6, -8), (1.0, 4), (1.8, 0)),
                      rot("neck2", (0, 0), (0.0, 40), (0.6, -10), (1.0, 4), (1.8, 0)),
                      flick(1.1, 1.4), blink([1.6], 1.8)),
        "idle_1": anim(2.0, sway, flick(0.5, 0.8), wave_rot("tail", 10, 2.0, 2)),
        "idle_2": anim(2.6, rot("neck2", (0, 0), (0.6, 14), (1.2, 14), (1.9, -10), (2.6, 0)),
                       rot("head", (0, 0), (0.6, -12), (1.2, -12), (1.9, 8), (2.6, 0)), blink([1.5], 2.6),
                       wave_scale("body", 0.02, 0.04, 2.6, 2)),
        "tap_1": anim(1.6, rot("neck1", (0, 0), (0.3, -12), (0.6, 10), (0.9, -8), (1.2, 6), (1.6, 0)),
                      rot("neck2", (0, 0), (0.3, 18), (0.6, -14), (0.9, 12), (1.2, -8), (1.6, 0)),
                      flick(0.2, 0.5, 0.8, 1.1), wave_rot("tail", 20, 1.6, 4)),
        "tap_2": anim(1.8, scl("neck1", (0, 1, 1), (0.4, 1, 1.15), (1.4, 1, 1.15), (1.8, 1, 1)),
                      rot("head", (0, 0), (0.4, -14), (0.7, 6), (1.0, -14), (1.3, 6), (1.8, 0)),
                      flick(0.4, 0.9, 1.4), blink([1.0], 1.8)),
    }
    return sized("Snake", 0.3, 300, (-160, -302, 330, 306), bones, parts, anims, 240)


# ---- spider ------------------------------------------------------------------------
# Hangs on its thread with its body just above the root; the thread's top is
# tied to the inner edge of the board's frame, and its shadow lies on the
# board's floor below it.

SPI, SPI_D, SPI_L = "#6b4aa0", "#45306b", "#9a7bd0"
THREAD_TOP = -297


def spider_leg(side, i, fill):
    ys = (-36, -22, -8, 6)
    y = ys[i]
    kx = side * (70 + 10 * i)
    fx = side * (104 + 8 * i)
    return (pth("M%g %g Q%g %g %g %g" % (side * 30, y - 10, kx, y - 46 + 8 * i, fx, y + 34), "none", sw=10, stroke=INK)
            + pth("M%g %g Q%g %g %g %g" % (side * 30, y - 10, kx, y - 46 + 8 * i, fx, y + 34), "none", sw=6, stroke=fill))


def spider():
    thread = line("M0 %g L0 -70" % THREAD_TOP, sw=2.5, stroke="#f4f1ff") + line("M0 %g L0 -70" % THREAD_TOP, sw=1, stroke="#bdb6d6")
    body = (el(0, -40, 46, 40, SPI) + el(-12, -52, 14, 9, SPI_L, rot=-25, sw=0)
            + pth("M-14 -66 L0 -54 L14 -66", "none", sw=3, stroke="#f2c03a"))
    face = (el(0, 6, 34, 26, SPI)
            + pth("M-12 14 C-6 20 6 20 12 14", "none", sw=2.5)
            + line("M-8 26 L-10 34 M8 26 L10 34", sw=3))
    parts = [Part("thread", "thread", thread)]
    for i in range(4):
        parts.append(Part("leg_l%d" % i, "legs_l", spider_leg(-1, i, SPI_D)))
        parts.append(Part("leg_r%d" % i, "legs_r", spider_leg(1, i, SPI_D)))
    parts += [
        Part("body", "body", body),
        Part("head", "head", face),
        Part("eye", "head", eye(-12, 0, 9, look=(0, 0.2)) + eye(12, 0, 9, look=(0, 0.2)), slot="eye"),
        Part("eye_closed", "head", eye_shut(-12, 0, 9, lid=SPI) + eye_shut(12, 0, 9, lid=SPI), slot="eye", hidden=True),
    ]
    bones = [("main", "root", (0, 0)), ("thread", "root", (0, THREAD_TOP)), ("body", "main", (0, -40)),
             ("legs_l", "body", (-26, -30)), ("legs_r", "body", (26, -30)), ("head", "body", (0, -10))]
    span = -70 - THREAD_TOP

    def bob(dur, keys):
        """Moves the spider on its thread; the thread stretches with it."""
        return [move("main", *[(t, 0, dy) for t, dy in keys]),
                scl("thread", *[(t, 1, (span + dy) / span) for t, dy in keys])]
    wiggle = lambda dur, n, a: [wave_rot("legs_l", -a, dur, n), wave_rot("legs_r", a, dur, n)]
    anims = {
        "intro": anim(1.8, bob(1.8, [(0, -160), (0.8, 10), (1.1, -10), (1.4, 4), (1.8, 0)]),
                      wiggle(1.8, 3, 10), blink([1.5], 1.8)),
        "idle_1": anim(2.0, bob(2.0, [(0, 0), (1.0, -12), (2.0, 0)]), wiggle(2.0, 2, 6), blink([1.4], 2.0)),
        "idle_2": anim(2.4, wave_rot("body", 10, 2.4, 1), wave_rot("head", -6, 2.4, 1),
                       wiggle(2.4, 3, 8), blink([0.7], 2.4)),
        "tap_1": anim(1.6, bob(1.6, [(0, 0), (0.3, -60), (0.7, 8), (1.0, -14), (1.3, 2), (1.6, 0)]),
                      wiggle(1.6, 4, 16)),
        "tap_2": anim(1.8, wave_rot("body", 16, 1.8, 3), wiggle(1.8, 6, 14),
                      att("eye", (0, "eye"), (0.3, "eye_closed"), (1.2, "eye"), (1.8, "eye"))),
    }
    return sized("Spider", 0.5, 380, (-150, THREAD_TOP - 4, 300, 384), bones, parts, anims, 90,
                 shadow_offset=(0, 96))


# ---- turkey ------------------------------------------------------------------------

TUR, TUR_D, FAN = "#7a4b2a", "#54321a", ("#c0392b", "#e67e22", "#f1c40f", "#8e5a2f", "#d35400")


def turkey():
    fan = ""
    for i, a in enumerate(range(-80, 81, 20)):
        c = FAN[i % len(FAN)]
        fan += ('<g transform="rotate(%d 40 -130)">' % a
                + pth("M28 -130 C24 -190 32 -240 40 -250 C48 -240 56 -190 52 -130 Z", c, sw=2.2)
                + circ(40, -226, 6, "#fff1c4", sw=1.5) + '</g>')
    body = (pth("M-50 -100 C-60 -160 -10 -180 40 -170 C90 -160 104 -110 86 -70 C70 -34 30 -26 0 -30 "
                "C-30 -34 -46 -60 -50 -100 Z", TUR)
            + pth("M-30 -80 C-20 -60 0 -50 20 -52 M-10 -110 C0 -86 20 -76 40 -78", "none", sw=2, stroke=TUR_D))
    neck = pth("M-40 -140 C-50 -170 -60 -190 -56 -210 L-30 -212 C-30 -190 -20 -170 -10 -150 Z", "#e8a7a0")
    head = (circ(-46, -226, 24, "#9fc4e8")
            + pth("M-68 -228 L-86 -222 L-68 -216 Z", "#f2b01e", sw=2)
            + pth("M-66 -216 C-74 -200 -70 -180 -60 -176 C-52 -186 -56 -204 -58 -214 Z", "#e5383b", sw=2)
            + pth("M-70 -234 C-84 -236 -88 -214 -82 -200", "none", sw=5, stroke="#e5383b"))
    wing = pth("M0 -140 C40 -140 70 -110 70 -70 C40 -80 10 -100 -4 -124 Z", TUR_D) + \
        line("M16 -118 C30 -106 44 -94 56 -80", sw=2, stroke="#c69060")
    parts = [
        Part("fan", "fan", fan),
        Part("legs", "main", bird_feet((-8, 22), -34, "#e08a3a")),
        Part("body", "body", body),
        Part("wing", "wing", wing),
        Part("neck", "neck", neck),
        Part("head", "head", head),
        Part("eye", "head", eye(-48, -232, 7), slot="eye"),
        Part("eye_closed", "head", eye_shut(-48, -232, 7, lid="#9fc4e8"), slot="eye", hidden=True),
    ]
    bones = [("main", "root", (0, 0)), ("body", "main", (10, -40)), ("fan", "body", (40, -130)),
             ("wing", "body", (0, -134)), ("neck", "body", (-30, -146)), ("head", "neck", (-44, -208))]
    anims = {
        "intro": anim(1.8, scl("fan", (0, 0.3, 0.3), (0.6, 1.1, 1.1), (0.9, 0.95, 0.95), (1.2, 1, 1), (1.8, 1, 1)),
                      rot("neck", (0, 0), (0.6, 0), (0.9, 12), (1.2, -6), (1.8, 0)), blink([1.5], 1.8)),
        "idle_1": anim(2.0, wave_rot("fan", 4, 2.0, 2), wave_rot("neck", 6, 2.0, 2), wave_rot("head", -8, 2.0, 2),
                       blink([1.1], 2.0)),
        "idle_2": anim(2.4, look("head", 14, 2.4), wave_scale("fan", 0.04, 0.04, 2.4, 2), blink([1.8], 2.4)),
        "tap_1": anim(1.6, hop("main", 50, 1.6, 0.1, 1.3), rot("wing", (0, 0), (0.4, 40), (0.7, 10), (1.0, 40), (1.6, 0)),
                      wave_rot("fan", 10, 1.6, 3)),
        "tap_2": anim(1.8, rot("neck", (0, 0), (0.2, 16), (0.4, -10), (0.6, 16), (0.8, -10), (1.0, 16), (1.3, 0), (1.8, 0)),
                      rot("head", (0, 0), (0.2, -14), (0.4, 10), (0.6, -14), (0.8, 10), (1.0, -14), (1.3, 0), (1.8, 0)),
                      scl("fan", (0, 1, 1), (0.4, 1.12, 1.12), (1.4, 1.12, 1.12), (1.8, 1, 1))),
    }
    return sized("Turkey", 1.0, 300, (-110, -266, 290, 272), bones, parts, anims, 180)


# ---- vulture -----------------------------------------------------------------------

VUL, VUL_D, RUFF, VHEAD = "#4a3b38", "#2c2220", "#f4efe6", "#e9a0a0"


def vulture():
    parts = [
        Part("wing_far", "wing_far", pth("M10 -240 C70 -236 100 -160 90 -90 C60 -120 30 -170 -6 -210 Z", VUL_D)),
        Part("tail", "tail", pth("M40 -90 L100 -30 L76 -14 L24 -70 Z", VUL_D)),
        Part("legs", "main", bird_feet((-20, 10), -60, "#cfc4b8")),
        Part("body", "body", pth("M-50 -190 C-70 -140 -56 -76 -12 -60 C30 -50 70 -90 64 -150 "
                                 "C60 -200 -26 -230 -50 -190 Z", VUL)),
        Part("neck", "neck", pth("M-40 -200 C-56 -230 -60 -262 -52 -290 L-26 -290 C-30 -260 -24 -232 -10 -206 Z",
                                 VHEAD)),
        Part("ruff", "body", el(-24, -200, 44, 22, RUFF, rot=-8)
             + pth("M-64 -196 q10 8 20 0 q10 8 20 0 q10 8 20 0 q10 8 20 0", "none", sw=2)),
        Part("head", "head", el(-44, -304, 28, 24, VHEAD)
             + pth("M-70 -312 C-94 -314 -104 -296 -98 -278 C-92 -288 -84 -292 -70 -292 Z", "#d9c7a3")
             + pth("M-98 -278 C-92 -274 -86 -276 -84 -282", "none", sw=2)),
        Part("eye", "head", eye(-46, -310, 8), slot="eye"),
        Part("eye_closed", "head", eye_shut(-46, -310, 8, lid=VHEAD), slot="eye", hidden=True),
        Part("wing", "wing", pth("M-14 -200 C40 -196 70 -150 60 -70 C40 -80 10 -120 -26 -176 Z", "#5c4a46")
             + pth("M4 -160 C24 -140 38 -116 46 -92", "none", sw=2, stroke=VUL_D)),
    ]
    bones = [("main", "root", (0, 0)), ("body", "main", (0, -66)), ("tail", "body", (36, -84)),
             ("wing_far", "body", (4, -224)), ("neck", "body", (-30, -204)), ("head", "neck", (-40, -290)),
             ("wing", "body", (-14, -196))]
    spread = [rot("wing", (0, 0), (0.4, 80), (0.7, 60), (1.0, 85), (1.3, 60), (1.6, 0), (2.0, 0)),
              rot("wing_far", (0, 0), (0.4, -70), (0.7, -50), (1.0, -75), (1.3, -50), (1.6, 0), (2.0, 0))]
    anims = {
        "intro": anim(2.0, spread, rot("neck", (0, 0), (0.4, -10), (1.6, -10), (2.0, 0)), blink([1.7], 2.0)),
        "idle_1": anim(2.2, wave_rot("neck", 6, 2.2), wave_rot("head", -8, 2.2, 2), wave_scale("body", 0, 0.02, 2.2, 2),
                       blink([1.4], 2.2)),
        "idle_2": anim(2.6, rot("neck", (0, 0), (0.6, 24), (1.8, 24), (2.6, 0)),
                       look("head", 12, 2.6), blink([2.0], 2.6)),
        "tap_1": anim(2.0, hop("main", 40, 2.0, 0.3, 1.4), spread),
        "tap_2": anim(1.6, wave_rot("head", 14, 1.6, 4), rot("neck", (0, 0), (0.3, 14), (1.2, 14), (1.6, 0)),
                      wave_rot("tail", 8, 1.6, 4), att("eye", (0, "eye"), (0.2, "eye_closed"), (0.9, "eye"), (1.6, "eye"))),
    }
    return sized("Vulture", 0.8, 330, (-120, -336, 240, 342), bones, parts, anims, 150)


def animals():
    """Catalogue order."""
    return [ant(), camel_play(), donkey(), eagle(), fox(), iguana(), mouse(), ostrich(), owl(), quail(),
            snake(), spider(), turkey(), vulture()]
