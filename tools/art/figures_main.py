"""The title screen's parrot and camel, and the play area's girl and boy."""

from draw import INK, circ, el, eye, eye_shut, g, line, pth, rect
from skel import (Figure, Part, anim, att, blink, hop, move, rot, scl, wave_move,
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



# ---- girl and boy --------------------------------------------------------------
# Children seen from the front, looking to the left; the girl stands mirrored
# on the left of the play area, so both look towards the middle. Drawn about
# 310 px tall with the middle of the feet at (0, 0); `lift` raises the whole
# drawing above the root (the boy's root lies below his stand's top).

def child_parts(skin, hair, shirt, shirt_d, legs, shoes, girl, lift):
    L = -lift

    def yy(v):
        return v + L

    def arm(side, fill):
        sx = side
        upper = (pth("M%g %g C%g %g %g %g %g %g" % (sx * 30, yy(-180), sx * 38, yy(-166), sx * 42, yy(-152),
                                                   sx * 42, yy(-138)), "none", sw=19, stroke=INK)
                 + pth("M%g %g C%g %g %g %g %g %g" % (sx * 30, yy(-180), sx * 38, yy(-166), sx * 42, yy(-152),
                                                     sx * 42, yy(-138)), "none", sw=14, stroke=fill))
        lower = (pth("M%g %g L%g %g" % (sx * 42, yy(-140), sx * 44, yy(-108)), "none", sw=15, stroke=INK)
                 + pth("M%g %g L%g %g" % (sx * 42, yy(-140), sx * 44, yy(-108)), "none", sw=10, stroke=skin)
                 + circ(sx * 44, yy(-102), 10, skin, sw=2.2))
        return upper, lower

    def leg(side):
        sx = side
        return (rect(sx * 14 - 9, yy(-104), 18, 92, legs if not girl else skin, r=6, sw=2.2)
                + pth("M%g %g C%g %g %g %g %g %g L%g %g C%g %g %g %g %g %g Z"
                      % (sx * 14 + 11, yy(0), sx * 14 + 12, yy(-12), sx * 14 + 6, yy(-20), sx * 14 - 4, yy(-20),
                         sx * 14 - 14, yy(-16), sx * 14 - 24, yy(-10), sx * 14 - 24, yy(-4), sx * 14 - 20, yy(0)),
                      shoes, sw=2.2))
    if girl:
        torso = (pth("M-30 %g C-36 %g -52 %g -58 %g L58 %g C52 %g 36 %g 30 %g C20 %g -20 %g -30 %g Z"
                     % (yy(-186), yy(-150), yy(-110), yy(-92), yy(-92), yy(-110), yy(-150), yy(-186), yy(-194),
                        yy(-194), yy(-186)), shirt)
                 + pth("M-56 %g L56 %g" % (yy(-100), yy(-100)), "none", sw=4, stroke="#ffffff")
                 + "".join(circ(x, yy(y), 4, "#ffffff", sw=0) for x, y in ((-20, -130), (10, -150), (28, -118),
                                                                           (-34, -108), (0, -112)))
                 + pth("M-14 %g C-6 %g 6 %g 14 %g" % (yy(-190), yy(-180), yy(-180), yy(-190)), "none", sw=2))
    else:
        torso = (pth("M-32 %g C-38 %g -40 %g -38 %g L38 %g C40 %g 38 %g 32 %g C20 %g -20 %g -32 %g Z"
                     % (yy(-186), yy(-160), yy(-130), yy(-104), yy(-104), yy(-130), yy(-160), yy(-186), yy(-194),
                        yy(-194), yy(-186)), shirt)
                 + rect(-38, yy(-112), 76, 22, legs, r=6, sw=2.2)
                 + circ(0, yy(-150), 12, "#ffd23f", sw=2) + pth("M-6 %g L0 %g L6 %g" % (yy(-150), yy(-157), yy(-150)),
                                                                 "none", sw=2)
                 + pth("M-14 %g L0 %g L14 %g" % (yy(-192), yy(-178), yy(-192)), shirt_d, sw=2))
    head = (circ(0, yy(-238), 48, skin)
            + el(-52, yy(-236), 8, 11, skin, sw=2.2) + el(52, yy(-236), 8, 11, skin, sw=2.2)
            + el(-26, yy(-216), 9, 6, "#f59a9a", sw=0) + el(22, yy(-216), 9, 6, "#f59a9a", sw=0))
    head = el(-52, yy(-236), 8, 11, skin, sw=2.2) + el(52, yy(-236), 8, 11, skin, sw=2.2) + circ(0, yy(-238), 48, skin) + \
        el(-28, yy(-216), 9, 6, "#f59a9a", sw=0) + el(20, yy(-216), 9, 6, "#f59a9a", sw=0)
    if girl:
        hair_back = pth("M-50 %g C-60 %g -40 %g 0 %g C40 %g 60 %g 50 %g C40 %g -40 %g -50 %g Z"
                        % (yy(-230), yy(-290), yy(-300), yy(-300), yy(-300), yy(-290), yy(-230), yy(-200), yy(-200),
                           yy(-230)), hair)
        fringe = pth("M-48 %g C-50 %g -20 %g 0 %g C24 %g 50 %g 48 %g C34 %g 14 %g 4 %g C-6 %g -30 %g -48 %g Z"
                     % (yy(-244), yy(-282), yy(-292), yy(-290), yy(-292), yy(-282), yy(-244), yy(-262), yy(-264),
                        yy(-256), yy(-266), yy(-262), yy(-244)), hair)
        pig = lambda sx: (pth("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z"
                              % (sx * 44, yy(-262), sx * 84, yy(-262), sx * 90, yy(-220), sx * 76, yy(-196),
                                 sx * 64, yy(-214), sx * 60, yy(-240), sx * 44, yy(-246)), hair)
                          + circ(sx * 50, yy(-258), 10, "#ff5fa2", sw=2) + el(sx * 40, yy(-266), 10, 7, "#ff5fa2", sw=2)
                          + el(sx * 60, yy(-266), 10, 7, "#ff5fa2", sw=2))
        extras = [Part("pig_l", "pig_l", pig(-1)), Part("pig_r", "pig_r", pig(1))]
    else:
        hair_back = pth("M-48 %g C-56 %g -30 %g 0 %g C30 %g 56 %g 48 %g Z"
                        % (yy(-240), yy(-280), yy(-296), yy(-294), yy(-296), yy(-280), yy(-240)), hair)
        fringe = pth("M-50 %g C-54 %g -26 %g 0 %g C28 %g 54 %g 50 %g C40 %g 30 %g 20 %g C12 %g -4 %g -10 %g "
                     "C-20 %g -36 %g -50 %g Z"
                     % (yy(-240), yy(-284), yy(-300), yy(-298), yy(-300), yy(-284), yy(-240), yy(-262), yy(-268),
                        yy(-262), yy(-272), yy(-270), yy(-262), yy(-270), yy(-262), yy(-240)), hair)
        extras = [Part("cap", "head", pth("M-30 %g C-20 %g 20 %g 30 %g" % (yy(-290), yy(-306), yy(-306), yy(-290)),
                                          "none", sw=2.5, stroke="#1f140c"))]
    eyes = draw_eyes(yy)
    arm_l, hand_l = arm(-1, shirt_d if not girl else skin)
    arm_r, hand_r = arm(1, shirt_d if not girl else skin)
    mouth_smile = pth("M-16 %g C-8 %g 4 %g 10 %g" % (yy(-214), yy(-204), yy(-204), yy(-214)), "none", sw=3)
    mouth_open = pth("M-16 %g C-12 %g 8 %g 10 %g Z" % (yy(-214), yy(-196), yy(-196), yy(-214)), "#b5333b", sw=2.5) + \
        el(-3, yy(-203), 6, 3, "#f27d8a", sw=0)
    mouth_grin = pth("M-22 %g C-14 %g 10 %g 18 %g C10 %g -14 %g -22 %g Z"
                     % (yy(-218), yy(-194), yy(-194), yy(-218), yy(-212), yy(-212), yy(-218)), "#ffffff", sw=2.5)
    parts = ([Part("hair_back", "head", hair_back)] + extras[:2 if girl else 0]
             + [Part("leg_l", "leg_l", leg(-1)), Part("leg_r", "leg_r", leg(1)),
                Part("arm_l", "arm_l", arm_l), Part("hand_l", "hand_l", hand_l),
                Part("arm_r", "arm_r", arm_r), Part("hand_r", "hand_r", hand_r),
                Part("torso", "body", torso), Part("head", "head", head), Part("fringe", "head", fringe)]
             + ([] if girl else extras)
             + [Part("eye", "head", eyes[0], slot="eye"),
                Part("eye_closed", "head", eyes[1], slot="eye", hidden=True),
                Part("mouth_smile", "head", mouth_smile, slot="mouth"),
                Part("mouth_open", "head", mouth_open, slot="mouth", hidden=True),
                Part("mouth_grin", "head", mouth_grin, slot="mouth", hidden=True)])
    # Arms over the torso only while they swing in front: draw them after it.
    order = ["hair_back", "pig_l", "pig_r", "leg_l", "leg_r", "torso", "arm_l", "hand_l", "arm_r", "hand_r",
             "head", "fringe", "cap", "eye", "eye_closed", "mouth_smile", "mouth_open", "mouth_grin"]
    parts.sort(key=lambda p: order.index(p.name))
    return parts


def draw_eyes(yy):
    opened = eye(-20, yy(-240), 10, look=(-0.3, 0)) + eye(16, yy(-240), 10, look=(-0.3, 0)) + \
        line("M-30 %g q10 -6 20 0 M6 %g q10 -6 20 0" % (yy(-258), yy(-258)), sw=2.5)
    closed = line("M-30 %g q10 8 20 0 M6 %g q10 8 20 0" % (yy(-240), yy(-240)), sw=3) + \
        line("M-30 %g q10 -6 20 0 M6 %g q10 -6 20 0" % (yy(-258), yy(-258)), sw=2.5)
    return opened, closed


def child_bones(lift, girl):
    L = -lift
    b = [("main", "root", (0, L)), ("leg_l", "main", (-14, L - 100)), ("leg_r", "main", (14, L - 100)),
         ("body", "main", (0, L - 100)), ("head", "body", (0, L - 194)),
         ("arm_l", "body", (-30, L - 182)), ("hand_l", "arm_l", (-42, L - 140)),
         ("arm_r", "body", (30, L - 182)), ("hand_r", "arm_r", (42, L - 140))]
    if girl:
        b += [("pig_l", "head", (-46, L - 256)), ("pig_r", "head", (46, L - 256))]
    return b


def mouth(*keys):
    return att("mouth", *keys)


def clap(dur, n=3):
    step = dur / (2 * n + 1)
    keys_l, keys_h = [(0, 0)], [(0, 0)]
    for i in range(n):
        keys_l += [(step * (2 * i + 1), 40), (step * (2 * i + 2), 28)]
        keys_h += [(step * (2 * i + 1), 80), (step * (2 * i + 2), 60)]
    keys_l.append((dur, 0))
    keys_h.append((dur, 0))
    return [rot("arm_l", *keys_l), rot("hand_l", *keys_h),
            rot("arm_r", *[(t, -a) for t, a in keys_l]), rot("hand_r", *[(t, -a) for t, a in keys_h])]


def wave_arm(dur, side="r", n=3):
    sgn = 1 if side == "r" else -1
    arm_keys = [(0, 0), (0.3, sgn * 150), (dur - 0.3, sgn * 150), (dur, 0)]
    hand = [(0, 0), (0.3, 0)]
    span = dur - 0.6
    for i in range(2 * n):
        hand.append((0.3 + span * (i + 1) / (2 * n + 1), sgn * (25 if i % 2 == 0 else -15)))
    hand += [(dur - 0.3, 0), (dur, 0)]
    return [rot("arm_" + side, *arm_keys), rot("hand_" + side, *hand)]


def child_anims(girl, names):
    pig = [wave_rot("pig_l", 6, 2.0, 2), wave_rot("pig_r", -6, 2.0, 2, phase=0.5)] if girl else []
    a = {}
    a["idle"] = anim(2.0, wave_scale("body", 0, 0.015, 2.0, 2), wave_rot("head", 3, 2.0),
                     wave_rot("arm_l", -3, 2.0), wave_rot("arm_r", 3, 2.0), blink([1.3], 2.0), pig)
    a["clap_happy"] = anim(1.8, clap(1.8, 3), hop("main", 14, 1.8, 0.1, 1.6, hops=2),
                           mouth((0, "mouth_grin"), (1.6, "mouth_smile"), (1.8, "mouth_smile")),
                           att("eye", (0, "eye_closed"), (1.5, "eye"), (1.8, "eye")))
    a["say_yes"] = anim(1.6, move("head", (0, 0, 0), (0.2, 0, 6), (0.4, 0, -2), (0.6, 0, 6), (0.8, 0, -2),
                                  (1.0, 0, 6), (1.2, 0, 0), (1.6, 0, 0)),
                        rot("head", (0, 0), (0.2, 4), (1.2, 4), (1.6, 0)),
                        mouth((0, "mouth_open"), (0.3, "mouth_smile"), (0.5, "mouth_open"), (0.7, "mouth_smile"),
                              (0.9, "mouth_open"), (1.3, "mouth_smile"), (1.6, "mouth_smile")),
                        rot("arm_r", (0, 0), (0.3, 30), (1.3, 30), (1.6, 0)),
                        rot("hand_r", (0, 0), (0.3, 100), (1.3, 100), (1.6, 0)))
    a["cute_smile"] = anim(2.0, rot("head", (0, 0), (0.4, 14), (1.6, 14), (2.0, 0)),
                           wave_scale("body", 0.03, -0.03, 2.0, 2),
                           rot("arm_l", (0, 0), (0.4, 30), (1.6, 30), (2.0, 0)),
                           rot("hand_l", (0, 0), (0.4, 120), (1.6, 120), (2.0, 0)),
                           rot("arm_r", (0, 0), (0.4, -30), (1.6, -30), (2.0, 0)),
                           rot("hand_r", (0, 0), (0.4, -120), (1.6, -120), (2.0, 0)),
                           att("eye", (0, "eye"), (0.4, "eye_closed"), (1.6, "eye"), (2.0, "eye")),
                           mouth((0, "mouth_smile"), (0.4, "mouth_grin"), (1.6, "mouth_smile"), (2.0, "mouth_smile")))
    a["look_around"] = anim(2.4, rot("head", (0, 0), (0.4, 10), (1.0, 10), (1.4, -10), (2.0, -10), (2.4, 0)),
                            move("head", (0, 0, 0), (0.4, -4, 0), (1.0, -4, 0), (1.4, 4, 0), (2.0, 4, 0), (2.4, 0, 0)),
                            rot("body", (0, 0), (0.4, 3), (1.0, 3), (1.4, -3), (2.0, -3), (2.4, 0)),
                            blink([1.2], 2.4), pig and [wave_rot("pig_l", 8, 2.4, 2), wave_rot("pig_r", -8, 2.4, 2)])
    a["wave"] = anim(2.0, wave_arm(2.0, "r", 3), rot("head", (0, 0), (0.3, -6), (1.7, -6), (2.0, 0)),
                     mouth((0, "mouth_smile"), (0.3, "mouth_open"), (1.7, "mouth_smile"), (2.0, "mouth_smile")))
    a["Dance"] = anim(2.4, wave_rot("body", 10, 2.4, 3),
                      rot("arm_l", (0, 0), (0.4, -150), (0.8, -40), (1.2, -150), (1.6, -40), (2.0, -150), (2.4, 0)),
                      rot("arm_r", (0, 0), (0.4, 40), (0.8, 150), (1.2, 40), (1.6, 150), (2.0, 40), (2.4, 0)),
                      hop("main", 12, 2.4, 0.0, 2.4, squash=0.04, hops=3), wave_rot("head", -8, 2.4, 3),
                      mouth((0, "mouth_grin"), (2.4, "mouth_grin")))
    if girl:
        a["jump"] = anim(1.6, hop("main", 60, 1.6, 0.1, 1.4),
                         rot("arm_l", (0, 0), (0.3, 0), (0.6, -160), (1.0, -160), (1.4, 0), (1.6, 0)),
                         rot("arm_r", (0, 0), (0.3, 0), (0.6, 160), (1.0, 160), (1.4, 0), (1.6, 0)),
                         rot("leg_l", (0, 0), (0.5, -14), (0.9, 0), (1.6, 0)),
                         rot("leg_r", (0, 0), (0.5, 14), (0.9, 0), (1.6, 0)),
                         mouth((0, "mouth_smile"), (0.4, "mouth_open"), (1.2, "mouth_smile"), (1.6, "mouth_smile")))
    else:
        a["Happy"] = anim(1.8, hop("main", 40, 1.8, 0.1, 1.6, hops=2),
                          rot("arm_l", (0, 0), (0.3, -150), (1.5, -150), (1.8, 0)),
                          rot("arm_r", (0, 0), (0.3, 150), (1.5, 150), (1.8, 0)),
                          wave_rot("hand_l", 20, 1.8, 3), wave_rot("hand_r", -20, 1.8, 3),
                          mouth((0, "mouth_grin"), (1.6, "mouth_smile"), (1.8, "mouth_smile")),
                          att("eye", (0, "eye_closed"), (1.4, "eye"), (1.8, "eye")))
        a["walk"] = anim(2.0, wave_rot("leg_l", 18, 2.0, 2), wave_rot("leg_r", -18, 2.0, 2),
                         wave_rot("arm_l", -20, 2.0, 2), wave_rot("arm_r", -20, 2.0, 2),
                         wave_move("body", 0, 3, 2.0, 4, phase=1.57), blink([1.0], 2.0))
    out = {}
    for n in names:
        key = {"Idle": "idle", "Happy": "Happy"}.get(n, n)
        out[n] = a[key]
    return out


GIRL_ANIMS = ("idle", "clap_happy", "say_yes", "cute_smile", "look_around", "wave", "Dance", "jump")
BOY_ANIMS = ("Idle", "Happy", "say_yes", "cute_smile", "look_around", "wave", "Dance", "walk")
# The play area loads them at data scale 0.65 (and narrows them to 0.9), so
# one drawing pixel is one pixel of screen height.
CHILD_UNIT = 1 / 0.65
BOY_LIFT = 42                   # his root lies 42 px under the stand's top


def girl():
    parts = child_parts("#f7cfae", "#3b2416", "#ff6fa8", "#e0457f", "#ff6fa8", "#7a3fa0", True, 0)
    return Figure("girl", CHILD_UNIT, (-100, -316, 200, 322), child_bones(0, True), parts,
                  child_anims(True, GIRL_ANIMS), shadow_width=110, px=1.2)


def boy():
    parts = child_parts("#c98b5e", "#2a1a10", "#3fae5a", "#2f8a45", "#2f5fb0", "#8a4a1c", False, BOY_LIFT)
    return Figure("boy", CHILD_UNIT, (-100, -316 - BOY_LIFT, 200, 322 + BOY_LIFT), child_bones(BOY_LIFT, False),
                  parts, child_anims(False, BOY_ANIMS), shadow_width=110, px=1.2,
                  shadow_offset=(0, -BOY_LIFT))


def figures():
    return [parrot(), camel_main(), girl(), boy()]
