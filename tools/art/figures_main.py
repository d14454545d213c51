"""The title screen's parrot and camel, and the play area's girl and boy."""

from draw import INK, circ, el, eye, eye_shut, g, line, pth, rect
from skel import (Figure, Part, anim, blink, hop, move, rot, scl, wave_move,
                  wave_rot, wave_scale)

# ---- parrot ----------------------------------------------------------------
# A macaw standing on a branch stub, facing left (the title screen mirrors it).

RED, RED_D = "#e8322b", "#b71f1d"
BLUE, YEL, GRN = "#2f6fd6", "#ffcf2e", "#2fae4e"


def parrot_parts():
    tail = pth("M4 -78 C20 -40 38 -5 52 22 L60 16 C46 -16 34 -50 22 -80 Z", BLUE) + \
        pth("M10 -76 C26 -40 40 -8 44 14 L52 12 C46 -20 32 -52 20 -80 Z", RED_D, sw=1.5)
    wing_far = pth("M8 -138 C40 -130 46 -90 34 -52 C26 -62 10 -92 -4 -120 Z", "#1f4f9e")
    legs = (pth("M-14 -28 L-16 -6 M-20 -4 L-8 -4 M2 -28 L4 -6 M-2 -4 L12 -4", "none", sw=5,
                stroke="#6d6d6d")
            + rect(-40, -4, 80, 8, "#8a5a2b", r=4, sw=2))
    body = (pth("M-30 -112 C-44 -70 -30 -28 0 -24 C30 -22 36 -70 26 -118 C18 -150 -20 -150 -30 -112 Z",
                RED)
            + pth("M-22 -70 C-16 -44 4 -36 18 -46", "none", sw=2, stroke=RED_D))
    wing = (pth("M2 -134 C34 -128 42 -84 30 -40 C20 -46 2 -76 -10 -114 Z", BLUE)
            + pth("M-2 -124 C24 -118 30 -96 26 -78 C14 -86 4 -100 -6 -112 Z", YEL, sw=1.5)
            + pth("M4 -102 C20 -96 24 -82 24 -70 C16 -76 8 -86 2 -96 Z", GRN, sw=1.5))
    head = (circ(-6, -160, 30, RED)
            + pth("M-36 -150 C-30 -178 -12 -180 -8 -160 C-10 -146 -24 -140 -36 -150 Z", "#ffffff",
                  sw=1.2)
            + pth("M-34 -166 C-62 -168 -66 -138 -52 -124 C-52 -138 -46 -146 -34 -142 Z", "#d9cbb0")
            + pth("M-36 -144 C-46 -144 -48 -134 -44 -128 L-34 -138 Z", "#2b2b2b", sw=1.5))
    return [
        Part("tail", "tail", tail),
        Part("wing_far", "wing_far", wing_far),
        Part("legs", "main", legs),
        Part("body", "body", body),
        Part("head", "head", head),
        Part("eye", "head", eye(-20, -162, 6), slot="eye"),
        Part("eye_closed", "head", eye_shut(-20, -162, 6, lid="#ffffff"), slot="eye", hidden=True),
        Part("wing", "wing", wing),
    ]


def flap(dur, cycles, amp=32):
    return [wave_rot("wing", amp, dur, cycles, base=-6), wave_rot("wing_far", -amp, dur, cycles, base=6)]


def parrot():
    bones = [("main", "root", (0, 0)), ("body", "main", (0, -30)), ("tail", "body", (12, -76)),
             ("wing_far", "body", (6, -134)), ("head", "body", (-4, -136)), ("wing", "body", (4, -132))]
    anims = {
        "Idle": anim(2.0, wave_rot("body", 2, 2.0), wave_rot("head", 4, 2.0, phase=1),
                     wave_rot("tail", 3, 2.0, phase=2), wave_scale("main", 0.0, 0.02, 2.0, 2),
                     blink([1.3], 2.0)),
        "Fly_In": anim(2.0, flap(2.0, 5, 38), rot("body", (0, 14), (1.6, 14), (2.0, 0)),
                       wave_rot("tail", 6, 2.0, 2), wave_move("main", 0, 6, 2.0, 5)),
        "Tap_1": anim(1.5, hop("main", 40, 1.5, 0.1, 1.2), flap(1.5, 3, 34),
                      rot("head", (0, 0), (0.4, 12), (1.0, -8), (1.5, 0)), blink([1.1], 1.5)),
        "Tap_2": anim(1.2, wave_rot("head", 14, 1.2, 3), wave_scale("main", 0.06, -0.06, 1.2, 2),
                      wave_rot("tail", 8, 1.2, 3)),
        "Tap_3": anim(1.0, flap(1.0, 3, 36), wave_move("main", 0, 5, 1.0, 3),
                      rot("body", (0, 8), (1.0, 8))),
        "Idle_EB": anim(1.2, blink([0.25, 0.7], 1.2), wave_rot("head", 5, 1.2)),
        "Down": anim(1.5, rot("head", (0, 0), (0.4, 28), (1.1, 28), (1.5, 0)),
                     rot("body", (0, 0), (0.4, 8), (1.1, 8), (1.5, 0)), blink([0.8], 1.5)),
        "Left": anim(1.5, rot("body", (0, 0), (0.4, 10), (1.1, 10), (1.5, 0)),
                     rot("head", (0, 0), (0.4, 14), (1.1, 14), (1.5, 0))),
        "Right": anim(1.5, rot("body", (0, 0), (0.4, -10), (1.1, -10), (1.5, 0)),
                      rot("head", (0, 0), (0.4, -16), (1.1, -16), (1.5, 0))),
    }
    return Figure("Parrot", 5.0, (-75, -200, 150, 230), bones, parrot_parts(), anims,
                  shadow_width=90, px=1.3)


# ---- camel -------------------------------------------------------------------
# One-humped camel facing left; drawn once and rigged twice (title screen and
# play area) with different scales and animations.

SAND, SAND_D, SAND_L = "#d9a35b", "#b47a3c", "#f0c98a"


def camel_leg(x, fill):
    return (pth("M%g -132 C%g -100 %g -80 %g -62 C%g -40 %g -20 %g -4 L%g -4 C%g -22 %g -44 %g -64 "
                "C%g -84 %g -106 %g -132 Z"
                % (x - 12, x - 12, x - 10, x - 9, x - 10, x - 8, x - 8, x + 7, x + 6, x + 6, x + 8,
                   x + 10, x + 12, x + 13), fill)
            + el(x - 1, -63, 10, 8, fill, sw=2)
            + pth("M%g -6 L%g -6 C%g 0 %g 2 %g 2 L%g 2 C%g 2 %g 0 %g -6 Z"
                  % (x - 10, x + 10, x + 14, x + 12, x + 6, x - 12, x - 16, x - 14, x - 10), SAND_D))


def camel_parts():
    body = (pth("M-78 -150 C-82 -190 -40 -186 -20 -198 C0 -250 60 -250 70 -196 C96 -188 100 -160 "
                "92 -136 C86 -112 60 -108 20 -110 C-20 -108 -60 -110 -72 -124 Z", SAND)
            + pth("M-10 -200 C8 -232 46 -234 58 -204", "none", sw=2, stroke=SAND_D)
            + pth("M-40 -118 C0 -124 40 -124 70 -116", "none", sw=2, stroke=SAND_D))
    neck = (pth("M-60 -176 C-90 -176 -96 -200 -104 -230 C-108 -246 -128 -248 -130 -230 "
                "C-128 -204 -120 -164 -74 -140 Z", SAND))
    head = (pth("M-104 -262 C-120 -272 -150 -266 -166 -250 C-176 -238 -170 -224 -152 -222 "
                "C-136 -220 -118 -226 -104 -232 C-96 -238 -96 -256 -104 -262 Z", SAND)
            + pth("M-108 -262 C-108 -276 -100 -282 -96 -274 C-96 -268 -100 -262 -108 -262 Z", SAND_D,
                  sw=2)
            + line("M-164 -236 C-158 -233 -154 -234 -150 -238", sw=2)
            + line("M-170 -230 C-160 -226 -150 -226 -140 -230", sw=2)
            + pth("M-120 -262 C-126 -272 -118 -276 -112 -268", "none", sw=2))
    tail = (line("M90 -160 C104 -150 106 -128 102 -104", sw=5, stroke=SAND_D)
            + pth("M96 -110 C100 -96 108 -94 110 -108 C108 -116 102 -118 96 -110 Z", "#7a4e22", sw=1.5))
    return [
        Part("leg_bl", "leg_bl", camel_leg(58, SAND_D)),
        Part("leg_fl", "leg_fl", camel_leg(-40, SAND_D)),
        Part("tail", "tail", tail),
        Part("leg_br", "leg_br", camel_leg(72, SAND)),
        Part("leg_fr", "leg_fr", camel_leg(-54, SAND)),
        Part("neck", "neck", neck),
        Part("body", "body", body),
        Part("head", "head", head),
        Part("eye", "head", eye(-128, -250, 6.5), slot="eye"),
        Part("eye_closed", "head", eye_shut(-128, -250, 6.5, lid=SAND), slot="eye", hidden=True),
    ]


CAMEL_BONES = [("main", "root", (0, 0)), ("body", "main", (10, -150)),
               ("leg_bl", "body", (58, -128)), ("leg_fl", "body", (-40, -128)),
               ("tail", "body", (90, -160)), ("neck", "body", (-62, -160)),
               ("head", "neck", (-114, -238)), ("leg_br", "body", (72, -128)),
               ("leg_fr", "body", (-54, -128))]


def camel_walk(dur, cycles=2, amp=16):
    return [wave_rot("leg_fl", amp, dur, cycles), wave_rot("leg_br", amp, dur, cycles),
            wave_rot("leg_fr", -amp, dur, cycles), wave_rot("leg_bl", -amp, dur, cycles),
            wave_move("body", 0, 4, dur, cycles * 2, phase=1.57),
            wave_rot("neck", 5, dur, cycles), wave_rot("head", -4, dur, cycles),
            wave_rot("tail", 10, dur, cycles)]


def camel_main():
    anims = {
        "Idle": anim(2.0, wave_rot("neck", 3, 2.0), wave_rot("head", 4, 2.0, phase=1),
                     wave_rot("tail", 8, 2.0, 2), wave_scale("body", 0.0, 0.015, 2.0, 2),
                     blink([1.2], 2.0)),
        "Walk": anim(2.0, camel_walk(2.0)),
        "Tap_1": anim(1.6, hop("main", 30, 1.6, 0.1, 1.3), rot("neck", (0, 0), (0.4, -12), (1.0, 6), (1.6, 0)),
                      rot("head", (0, 0), (0.4, 10), (1.0, -6), (1.6, 0)), blink([1.2], 1.6)),
        "Tap_2": anim(1.4, wave_rot("head", 12, 1.4, 3), wave_rot("neck", 6, 1.4, 2),
                      wave_scale("main", 0.04, -0.04, 1.4, 2), wave_rot("tail", 14, 1.4, 3)),
        "Tap_3": anim(2.5, camel_walk(2.5, 3)),
        "Idle_EB": anim(1.2, blink([0.25, 0.7], 1.2), wave_rot("head", 4, 1.2)),
        "Down": anim(1.5, rot("neck", (0, 0), (0.5, 22), (1.1, 22), (1.5, 0)),
                     rot("head", (0, 0), (0.5, 14), (1.1, 14), (1.5, 0)), blink([0.8], 1.5)),
        "Left": anim(1.5, rot("neck", (0, 0), (0.4, -8), (1.1, -8), (1.5, 0)),
                     rot("head", (0, 0), (0.4, -14), (1.1, -14), (1.5, 0))),
        "Right": anim(1.5, rot("neck", (0, 0), (0.4, -18), (1.1, -18), (1.5, 0)),
                      rot("head", (0, 0), (0.4, 20), (1.1, 20), (1.5, 0))),
    }
    return Figure("Camel_Cutting_PSD", 1 / 0.35, (-180, -290, 300, 298), CAMEL_BONES, camel_parts(),
                  anims, shadow_width=220)


def figures():
    return [parrot(), camel_main()]
