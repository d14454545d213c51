"""Pictures with writing: the title for every language id and the language
popup's eleven buttons.

Text is set by rsvg-convert through Pango, which shapes Arabic and Devanagari
and finds the Noto fonts for each script. Widths are measured the same way
(ImageMagick's Pango reader) so that long words are fitted into their space.
"""

import functools
import os
import shutil

import artlib
from draw import INK, circ, el, g, pth, rect

# Language ids of the popup, with the title in that language's script, the
# subtitle ("Desert Animals") and the font family for the script.
LATIN = "Noto Sans"
TITLES = {
    2: ("ميرابلت", "حيوانات الصحراء", "Noto Kufi Arabic"),
    10: ("Mirabelt", "Wüstentiere", LATIN),
    13: ("Mirabelt", "Desert Animals", LATIN),
    15: ("Mirabelt", "Animales del desierto", LATIN),
    19: ("Mirabelt", "Animaux du désert", LATIN),
    21: ("मिराबेल्ट", "रेगिस्तान के जानवर", "Noto Sans Devanagari"),
    26: ("ミラベルト", "さばくの どうぶつ", "Noto Sans CJK JP"),
    29: ("미라벨트", "사막 동물", "Noto Sans CJK KR"),
    34: ("Mirabelt", "Woestijndieren", LATIN),
    41: ("Мирабельт", "Животные пустыни", LATIN),
    54: ("米拉贝尔特", "沙漠动物", "Noto Sans CJK SC"),
}
ENGLISH = 13
LANGUAGE_COUNT = 55

# The language popup's buttons in tag order: language id, own name, a greeting.
LANGUAGES = [
    (54, "中文", "你好", "Noto Sans CJK SC"),
    (19, "Français", "Bonjour", LATIN),
    (10, "Deutsch", "Hallo", LATIN),
    (15, "Español", "¡Hola!", LATIN),
    (41, "Русский", "Привет", LATIN),
    (29, "한국어", "안녕", "Noto Sans CJK KR"),
    (26, "日本語", "こんにちは", "Noto Sans CJK JP"),
    (34, "Nederlands", "Hallo", LATIN),
    (2, "العربية", "مرحبا", "Noto Kufi Arabic"),
    (21, "हिन्दी", "नमस्ते", "Noto Sans Devanagari"),
    (13, "English", "Hello", LATIN),
]

LETTER_COLOURS = ("#e8322b", "#ff8a1f", "#ffc81e", "#3fb24f", "#2f8de4", "#9b59d0", "#f0609e", "#1fb5a8")

TITLE_DEFS = ('<linearGradient id="tfill" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe14d"/>'
              '<stop offset="1" stop-color="#ff7a1a"/></linearGradient>'
              '<linearGradient id="ribbon" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2fb8a8"/>'
              '<stop offset="1" stop-color="#12877a"/></linearGradient>')


@functools.lru_cache(maxsize=None)
def text_width(s, family, size, weight="bold"):
    """Width in pixels of s set in family at size px, as rsvg-convert sets it."""
    w = int(size * (len(s) + 2) * 1.2) + 40
    h = int(size * 2)
    svg = artlib.svg_doc(w, h, '<text x="20" y="%g" font-family="%s" font-size="%g" font-weight="%s">%s</text>'
                         % (size * 1.3, family, size, weight, esc(s)))
    box = artlib.trim_box(artlib.rasterise(svg, w, h))
    return box[0] if box else 0


def fit(s, family, size, width, smallest=10):
    """The largest font size up to `size` at which s fits into `width`."""
    w = text_width(s, family, size)
    if w <= width:
        return size
    return max(smallest, int(size * width / float(w)))


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def label(x, y, s, family, size, fill, stroke=None, sw=0, extra=""):
    st = (' stroke="%s" stroke-width="%g" stroke-linejoin="round" paint-order="stroke"' % (stroke, sw)) if stroke else ""
    return ('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="bold" text-anchor="middle" '
            'fill="%s"%s%s>%s</text>' % (x, y, family, size, fill, st, extra, s))


def title_art(lang, scale=1.0):
    """The title picture's drawing, 640 x 260, centred on (0, 0)."""
    word, sub, family = TITLES.get(lang, TITLES[ENGLISH])
    size = fit(word, family, 150, 580)
    base = 150 if family not in ("Noto Sans Devanagari", "Noto Kufi Arabic") else 140
    shadow = label(320, base + 7, esc(word), family, size, INK, INK, 18)
    if family == LATIN and all(ord(c) < 0x250 for c in word):
        spans = "".join('<tspan fill="%s">%s</tspan>' % (LETTER_COLOURS[i % len(LETTER_COLOURS)], esc(c))
                        for i, c in enumerate(word))
        face = label(320, base, spans, family, size, "#ffffff", INK, 12)
    else:
        face = label(320, base, esc(word), family, size, "url(#tfill)", INK, 12)
    shine = label(320, base, esc(word), family, size, "none", "#ffffff", 2, ' stroke-opacity="0.5"')
    sub_size = fit(sub, family, 40, 400)
    ribbon_w = max(300, min(520, text_width(sub, family, sub_size) + 90))
    x0, x1 = 320 - ribbon_w / 2.0, 320 + ribbon_w / 2.0
    ribbon = (pth("M%g 196 L%g 196 L%g 218 L%g 240 L%g 240 Z" % (x0 + 10, x0 - 40, x0 - 26, x0 - 40, x0 + 10), "#0d6b60")
              + pth("M%g 196 L%g 196 L%g 218 L%g 240 L%g 240 Z" % (x1 - 10, x1 + 40, x1 + 26, x1 + 40, x1 - 10), "#0d6b60")
              + rect(x0, 180, ribbon_w, 54, "url(#ribbon)", r=10, sw=4))
    subtitle = label(320, 220, esc(sub), family, sub_size, "#ffffff", "#0b4f47", 5)
    body = shadow + face + shine + ribbon + subtitle
    return g(body, transform="scale(%g) translate(-320 -130)" % scale)


def build_titles(out):
    made = {}
    for lang in range(LANGUAGE_COUNT):
        key = lang if lang in TITLES else ENGLISH
        dst = os.path.join(out, "main_bird_Title_%d.png" % lang)
        if key in made:
            shutil.copyfile(made[key], dst)
        else:
            svg = artlib.svg_doc(640, 260, g(title_art(key), transform="translate(320 130)"), defs=TITLE_DEFS)
            artlib.save_svg(svg, 640, 260, dst)
            made[key] = dst
        print("title   %-34s %s" % (os.path.basename(dst), TITLES[key][0]), flush=True)


# ---- language buttons --------------------------------------------------------------
# Shown at scale (0.6, 0.72): drawn as they look on screen (150 x 160) and
# stored stretched to 250 x 222 so that they show undistorted.

TILE_COLOURS = ("#ff6b6b", "#4aa8e8", "#ffb52e", "#f0609e", "#3fb24f", "#9b59d0", "#ff8a1f", "#1fb5a8",
                "#2f8de4", "#e8453c", "#5fb24a")


def language_tile(i):
    lang, name, hello, family = LANGUAGES[i]
    c = TILE_COLOURS[i]
    hello_size = fit(hello, family, 22, 88)
    name_size = fit(name, family, 30, 104)
    body = (rect(5, 9, 140, 146, "#7d4a1f", r=24, sw=3) + rect(5, 4, 140, 146, "#fff4dc", r=24, sw=3)
            + rect(13, 12, 124, 84, c, r=18, sw=2.5)
            + pth("M30 24 L120 24 C126 24 128 28 128 32 L128 64 C128 70 124 72 120 72 L70 72 L56 86 L58 72 L30 72 "
                  "C24 72 22 68 22 64 L22 32 C22 28 24 24 30 24 Z", "#ffffff", sw=2.5)
            + label(75, 56, esc(hello), family, hello_size, INK)
            + label(75, 132, esc(name), family, name_size, "#ffffff", INK, 5))
    return body


def build_languages(out):
    for i in range(len(LANGUAGES)):
        # Drawn undistorted at twice the size and squeezed afterwards:
        # rsvg-convert anchors centred text at the wrong place in a drawing
        # stretched unevenly, which pushed the words past their bubbles and
        # cards.
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="300" height="320" viewBox="0 0 150 160">%s</svg>'
               % language_tile(i))
        squeezed = artlib.tmp("language.png")
        artlib.run(["convert", artlib.rasterise(svg, 300, 320), "-resize", "250x222!", squeezed])
        name = "Language_%d.png" % i
        artlib.finish_png(squeezed, os.path.join(out, name))
        print("picture %-34s %s (id %d)" % (name, LANGUAGES[i][1], LANGUAGES[i][0]), flush=True)
