"""The dress-up game's art and sounds ("juegos/vestir"), drawn and synthesised here.

The body "VESTIRGAME-princesa-cuerpo" fills the game's 768 x 1477 art space in the loading screen
doll's style (skin, hair, ink and outline colours, round eyes, cheeks): face point (382, 230),
chest (382, 600), ears where the earrings hang (292 and 472), the right hand out at the bag's place,
bare feet at the bottom, in a plain camisole and shorts. Each garment "VESTIRGAME-<category>-<n>"
is a front view drawn at its table width in body-art pixels, so its pixel height is its height on
the doll; its top edge is the table's top. Hats, bows, bags and gems come from Twemoji, cropped to
what they show. Wings sit behind the body. Sprites are trimmed when packed.
"""
import math

import numpy as np
from PIL import Image, ImageChops, ImageFilter

import audio
from art import Mask, blank, over, paint, rgba, vgrad, outline, star_points
from doll import HAIR, INK, LINE, SKIN, WHITE, _layer, _mask  # the loading screen doll's look

CARPETA = "juegos/vestir"
W, H = 768, 1477
SKIN_DARK = rgba("#F2BFA3")
GOLD = "#FFD34D"
GOLD_DARK = "#E0A92A"

# Table of the game: (x, top, width) of each garment, in body-art pixels.
TABLA = {
    "gorros": [(382, 22, 230), (382, 18, 220), (382, 20, 235), (382, 46, 250), (382, -6, 235)],
    "collares": [(382, 330, 150), (382, 335, 160), (382, 328, 165), (382, 330, 165), (382, 330, 140)],
    "blusas": [(382, 338, 330), (382, 333, 500), (382, 300, 540), (382, 338, 318), (382, 338, 321)],
    "faldas": [(382, 535, 350), (382, 535, 365), (382, 535, 389), (382, 535, 345), (382, 535, 400)],
    "vestidos": [(380, 335, 620), (380, 335, 620), (382, 309, 641), (382, 318, 622), (382, 325, 611)],
    "bolsos": [(720, 680, 150), (720, 670, 140), (722, 655, 127), (722, 655, 157), (722, 655, 157)],
    "alas": [(380, 270, 780), (380, 270, 780), (382, 288, 760), (382, 305, 760), (382, 327, 760)],
    "zapatos": [(380, 1342, 258), (380, 1341, 258), (380, 1295, 258), (380, 1337, 258), (380, 1341, 258)],
    "aretes": [(292, 226, 46), (292, 228, 34), (292, 226, 40), (292, 226, 43), (292, 226, 28)],
}


def _fill(mask, top, bottom):
    w, h = mask.size
    return paint(mask, vgrad(w, h, [(0, top), (1, bottom)]))


def _clip(mask, inside):
    return ImageChops.multiply(mask, inside)


def _pattern(w, h, kind, colour, mask, step=46, size=9):
    """Dots, stripes, hearts, stars or checks over mask."""
    m = Mask(w, h)
    if kind == "dots":
        for j, y in enumerate(range(step // 2, h, step)):
            for x in range((step // 2) * (j % 2), w + step, step):
                m.ellipse(x, y, size)
    elif kind == "stripes":
        for x in range(-h, w, step):
            m.line([(x, 0), (x + h * 0.35, h)], size * 1.6, round_caps=False)
    elif kind == "vstripes":
        for x in range(step // 2, w, step):
            m.rrect(x - size * 0.8, 0, x + size * 0.8, h, 0)
    elif kind == "hearts":
        for j, y in enumerate(range(step // 2, h, step)):
            for x in range((step // 2) * (j % 2), w + step, step):
                _heart(m, x, y, size * 1.5)
    elif kind == "stars":
        for j, y in enumerate(range(step // 2, h, step)):
            for x in range((step // 2) * (j % 2), w + step, step):
                m.poly(star_points(x, y, size * 1.6, size * 0.7))
    elif kind == "checks":
        for j, y in enumerate(range(0, h, step)):
            for x in range(step * (j % 2), w, step * 2):
                m.rrect(x, y, x + step, y + step, 0)
    return paint(_clip(m.result(), mask), colour)


def _heart(m, cx, cy, r):
    m.ellipse(cx - r * 0.5, cy - r * 0.25, r * 0.55)
    m.ellipse(cx + r * 0.5, cy - r * 0.25, r * 0.55)
    m.poly([(cx - r * 1.02, cy - r * 0.1), (cx + r * 1.02, cy - r * 0.1), (cx, cy + r * 1.05)])


def _finish(img, width=3):
    return outline(img, width, LINE)


# -- the body --------------------------------------------------------------------------------------

def body():
    img = blank(W, H)
    cx = 382
    # long hair behind
    img = over(img, _layer(W, H, lambda m: (m.ellipse(cx, 215, 150, 150), m.rrect(cx - 150, 215, cx + 150, 430, 70)),
                           HAIR))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(cx - 120, 420, 45, 60), m.ellipse(cx + 120, 420, 45, 60)), HAIR))
    # legs and bare feet
    legs = lambda m: (m.poly([(cx - 92, 620), (cx - 4, 620), (cx - 18, 1000), (cx - 24, 1420), (cx - 72, 1420),
                               (cx - 80, 1000)]),
                      m.poly([(cx + 4, 620), (cx + 92, 620), (cx + 80, 1000), (cx + 72, 1420), (cx + 24, 1420),
                              (cx + 18, 1000)]))
    img = over(img, _layer(W, H, legs, SKIN))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(cx - 50, 1436, 44, 26), m.ellipse(cx + 50, 1436, 44, 26)), SKIN))
    # arms: the left hangs down, the right reaches out to the bag's place
    img = over(img, _layer(W, H, lambda m: m.line([(cx - 112, 385), (cx - 150, 560), (cx - 160, 700)], 50), SKIN))
    img = over(img, _layer(W, H, lambda m: m.ellipse(cx - 160, 716, 30, 32), SKIN))
    img = over(img, _layer(W, H, lambda m: m.line([(cx + 112, 385), (cx + 210, 530), (cx + 320, 650)], 50), SKIN))
    img = over(img, _layer(W, H, lambda m: m.ellipse(cx + 330, 668, 32, 30), SKIN))
    # neck and torso
    img = over(img, _layer(W, H, lambda m: m.rrect(cx - 30, 300, cx + 30, 380, 20), SKIN))
    torso = lambda m: (m.poly([(cx - 118, 372), (cx + 118, 372), (cx + 92, 540), (cx + 100, 640), (cx - 100, 640),
                               (cx - 92, 540)]),
                       m.ellipse(cx - 104, 392, 30, 28), m.ellipse(cx + 104, 392, 30, 28))
    img = over(img, _layer(W, H, torso, SKIN))
    # plain underclothes: a camisole and shorts
    cami = _mask(W, H, lambda m: m.poly([(cx - 92, 400), (cx + 92, 400), (cx + 90, 560), (cx - 90, 560)]))
    img = over(img, _fill(cami, "#FFF1F7", "#F9DDEB"))
    img = over(img, _layer(W, H, lambda m: (m.line([(cx - 80, 402), (cx - 72, 372)], 10),
                                             m.line([(cx + 80, 402), (cx + 72, 372)], 10)), rgba("#F9DDEB")))
    shorts = _mask(W, H, lambda m: (m.rrect(cx - 98, 540, cx + 98, 640, 22),
                                    m.rrect(cx - 100, 600, cx - 6, 690, 16), m.rrect(cx + 6, 600, cx + 100, 690, 16)))
    img = over(img, _fill(shorts, "#D9CCFF", "#C4B2F7"))
    # ears behind the face's edge, tucked in the hair
    img = over(img, _layer(W, H, lambda m: (m.ellipse(cx - 92, 224, 22, 28), m.ellipse(cx + 92, 224, 22, 28)), SKIN))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(cx - 94, 222, 10, 14), m.ellipse(cx + 94, 222, 10, 14)),
                           SKIN_DARK))
    # head
    img = over(img, _layer(W, H, lambda m: m.ellipse(cx, 218, 96, 112), SKIN))
    face = _mask(W, H, lambda m: m.ellipse(cx, 218, 98, 114))
    fringe = _mask(W, H, lambda m: ([m.ellipse(x, 128, 42, 44) for x in (cx - 70, cx - 22, cx + 26, cx + 72)],
                                    m.rrect(cx - 110, 80, cx + 110, 128, 0)))
    img = over(img, paint(_clip(fringe, face), HAIR))
    img = over(img, _layer(W, H, lambda m: m.ellipse(cx, 100, 112, 44), HAIR))
    # face: eyes, highlights, cheeks, smile
    img = over(img, _layer(W, H, lambda m: (m.ellipse(cx - 40, 232, 15, 20), m.ellipse(cx + 40, 232, 15, 20)), INK))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(cx - 35, 224, 6), m.ellipse(cx + 45, 224, 6),
                                             m.ellipse(cx - 44, 240, 3), m.ellipse(cx + 36, 240, 3)), WHITE))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(cx - 62, 266, 20, 12), m.ellipse(cx + 62, 266, 20, 12)),
                           (255, 120, 150, 120)))
    mouth = lambda m: m.poly([(cx - 22, 272), (cx + 22, 272)] + [(cx + 22 * math.cos(math.radians(a)),
                                                                 272 + 20 * math.sin(math.radians(a)))
                                                                for a in range(0, 181, 10)])
    img = over(img, _layer(W, H, mouth, rgba("#C23B62")))
    img = over(img, _layer(W, H, lambda m: m.ellipse(cx, 286, 10, 6), rgba("#FF8FA8")))
    return outline(img, 4, LINE)


# -- garments --------------------------------------------------------------------------------------

def emoji_fit(c, code, w, h, align="top", size=512):
    """The emoji cropped to what it shows and fitted into w x h, centred across, at the top or middle."""
    pic = c.emoji(code, size)
    box = pic.getchannel("A").getbbox()
    pic = pic.crop(box)
    k = min(w / pic.width, h / pic.height)
    pic = pic.resize((max(1, round(pic.width * k)), max(1, round(pic.height * k))), Image.LANCZOS)
    out = blank(w, h)
    y = 0 if align == "top" else (h - pic.height) // 2
    out.paste(pic, ((w - pic.width) // 2, y), pic)
    return out


def blusa(w, h, top, bottom, sleeve=(34, 46), kind=None, pcol=None, collar=None, peplum=False):
    cx = w / 2
    sx, sy = sleeve
    shoulder = 24

    def shape(m):
        m.poly([(cx - 120, shoulder), (cx + 120, shoulder), (cx + 94, h * 0.8), (cx + 112, h - 4), (cx - 112, h - 4),
                (cx - 94, h * 0.8)])
        m.ellipse(cx - 120 - sx * 0.35, shoulder + sy * 0.7, sx, sy)
        m.ellipse(cx + 120 + sx * 0.35, shoulder + sy * 0.7, sx, sy)
    mask = _mask(w, h, shape)
    neck = _mask(w, h, lambda m: m.ellipse(cx, shoulder - 6, 44, 34))
    mask = ImageChops.subtract(mask, neck)
    img = _fill(mask, top, bottom)
    if kind:
        img = over(img, _pattern(w, h, kind, pcol, mask))
    if peplum:
        pep = _mask(w, h, lambda m: [m.ellipse(x, h - 22, 26, 20) for x in np.arange(cx - 100, cx + 101, 40)])
        img = over(img, _fill(pep, bottom, top))
    if collar:
        col = _mask(w, h, lambda m: (m.ellipse(cx - 30, shoulder + 10, 34, 22), m.ellipse(cx + 30, shoulder + 10, 34, 22)))
        img = over(img, paint(ImageChops.subtract(col, neck), rgba(collar)))
    return _finish(img)


def falda(w, h, top, bottom, waist=100, kind=None, pcol=None, tiers=0, scallop=False, band="#FFFFFF"):
    cx = w / 2

    def shape(m):
        m.poly([(cx - waist, 0), (cx + waist, 0), (cx + w / 2 - 4, h - 30), (cx - w / 2 + 4, h - 30)])
        m.rrect(4, h - 60, w - 4, h - 4, 26)
        if scallop:
            for x in np.arange(24, w - 23, 44):
                m.ellipse(x, h - 26, 24, 22)
    mask = _mask(w, h, shape)
    img = _fill(mask, top, bottom)
    if kind:
        img = over(img, _pattern(w, h, kind, pcol, mask))
    for t in range(1, tiers + 1):
        y = h * t / (tiers + 1)
        half = waist + (w / 2 - 4 - waist) * y / (h - 30)
        line = _mask(w, h, lambda m: m.line([(cx - half, y), (cx + half, y)], 7))
        img = over(img, paint(_clip(line, mask), (255, 255, 255, 170)))
    img = over(img, _layer(w, h, lambda m: m.rrect(cx - waist - 4, 0, cx + waist + 4, 26, 12), rgba(band)))
    return _finish(img)


def vestido(w, h, top, bottom, sleeves="puff", kind=None, pcol=None, sash="#FFFFFF", layers=0, hem=None, bodice=None):
    cx = w / 2
    shoulder = 382 - 335 + 25  # the doll's shoulders, about 25 below the dress's top
    waist = 540 - 335

    def skirt(m):
        m.poly([(cx - 96, waist), (cx + 96, waist), (cx + w / 2 - 6, h - 40), (cx - w / 2 + 6, h - 40)])
        m.ellipse(cx, h - 40, w / 2 - 6, 34)

    def bod(m):
        m.poly([(cx - 118, shoulder), (cx + 118, shoulder), (cx + 94, waist + 10), (cx - 94, waist + 10)])
    s = _mask(w, h, skirt)
    b = _mask(w, h, bod)
    if sleeves == "puff":
        sl = _mask(w, h, lambda m: (m.ellipse(cx - 128, shoulder + 22, 44, 38), m.ellipse(cx + 128, shoulder + 22, 44, 38)))
    elif sleeves == "cap":
        sl = _mask(w, h, lambda m: (m.ellipse(cx - 122, shoulder + 16, 30, 30), m.ellipse(cx + 122, shoulder + 16, 30, 30)))
    else:
        sl = _mask(w, h, lambda m: None)
    neck = _mask(w, h, lambda m: m.ellipse(cx, shoulder - 4, 48, 36))
    img = _fill(s, top, bottom)
    if kind:
        img = over(img, _pattern(w, h, kind, pcol, s, step=60, size=11))
    for t in range(layers):
        y = waist + (h - 40 - waist) * (t + 1) / (layers + 1)
        half = 96 + (w / 2 - 6 - 96) * (y - waist) / (h - 40 - waist)
        ruff = _mask(w, h, lambda m: [m.ellipse(x, y, 22, 16) for x in np.arange(cx - half + 14, cx + half - 13, 34)])
        img = over(img, paint(_clip(ruff, s), (255, 255, 255, 140)))
    if hem:
        hm = _mask(w, h, lambda m: [m.ellipse(x, h - 40, 20, 18) for x in np.arange(16, w - 15, 36)])
        img = over(img, paint(hm, rgba(hem)))
    img = over(img, paint(ImageChops.subtract(b, neck), vgrad(w, h, [(0, bodice or top), (1, bottom)])))
    img = over(img, paint(ImageChops.subtract(sl, neck), rgba(bodice or top)))
    img = over(img, _layer(w, h, lambda m: m.rrect(cx - 100, waist - 8, cx + 100, waist + 20, 14), rgba(sash)))
    img = over(img, _layer(w, h, lambda m: (m.ellipse(cx - 22, waist + 6, 22, 16), m.ellipse(cx + 22, waist + 6, 22, 16),
                                             m.ellipse(cx, waist + 6, 10)), rgba(sash)))
    return _finish(img)


def alas(w, h, top, bottom, kind, alpha=230):
    cx = w / 2
    m = Mask(w, h)
    if kind == "mariposa":
        m.ellipse(cx - 190, h * 0.32, 180, 150)
        m.ellipse(cx + 190, h * 0.32, 180, 150)
        m.ellipse(cx - 150, h * 0.7, 120, 110)
        m.ellipse(cx + 150, h * 0.7, 120, 110)
    elif kind == "hada":
        for s in (-1, 1):
            m.poly([(cx, h * 0.35), (cx + s * (w / 2 - 10), 10), (cx + s * (w / 2 - 60), h * 0.45)])
            m.ellipse(cx + s * 230, h * 0.22, 150, 90)
            m.ellipse(cx + s * 160, h * 0.7, 90, 130)
    elif kind == "angel":
        for s in (-1, 1):
            for i in range(6):
                r = 170 - i * 18
                m.ellipse(cx + s * (120 + i * 42), h * 0.28 + i * 42, r * 0.7, r * 0.42)
    elif kind == "estrella":
        for s in (-1, 1):
            m.poly(star_points(cx + s * 220, h * 0.36, 190, 90, rot=-90 + s * 12))
            m.poly(star_points(cx + s * 150, h * 0.74, 110, 52, rot=-90 - s * 12))
    elif kind == "corazon":
        for s in (-1, 1):
            _heart(m, cx + s * 210, h * 0.38, 170)
            _heart(m, cx + s * 140, h * 0.76, 90)
    mask = m.result()
    img = paint(mask, vgrad(w, h, [(0, rgba(top, alpha)), (1, rgba(bottom, alpha))]))
    inner = mask.filter(ImageFilter.MinFilter(25))
    img = over(img, paint(inner, (255, 255, 255, 70)))
    if kind == "mariposa":
        img = over(img, _pattern(w, h, "dots", (255, 255, 255, 150), inner, step=70, size=14))
    return _finish(img)


def zapatos(w, h, top, bottom, kind):
    cx = w / 2
    feet = (cx - 52, cx + 52)
    m = Mask(w, h)
    base = h - 34
    for fx in feet:
        if kind == "bota":
            m.rrect(fx - 40, 0, fx + 40, base, 24)
        elif kind == "bailarina":
            m.rrect(fx - 42, base - 50, fx + 42, base + 6, 24)
        elif kind == "tacon":
            m.rrect(fx - 40, base - 58, fx + 40, base + 4, 26)
        else:
            m.rrect(fx - 42, base - 66, fx + 42, base + 8, 30)
        m.ellipse(fx, base, 50, 30)
    mask = m.result()
    img = _fill(mask, top, bottom)
    deco = Mask(w, h)
    for fx in feet:
        if kind == "bailarina":
            deco.ellipse(fx, base - 40, 16, 10)
        elif kind == "tenis":
            deco.rrect(fx - 46, base + 12, fx + 46, base + 26, 6)
            for k in range(3):
                deco.line([(fx - 20, base - 50 + k * 16), (fx + 20, base - 50 + k * 16)], 5)
        elif kind == "bota":
            deco.rrect(fx - 44, 0, fx + 44, 26, 12)
        elif kind == "tacon":
            deco.poly(star_points(fx, base - 34, 18, 8))
        else:
            _heart(deco, fx, base - 34, 16)
    img = over(img, paint(deco.result(), (255, 255, 255, 235)))
    return _finish(img)


def collar(c, w, h, chain, pendant):
    cx = w / 2
    img = blank(w, h)
    arc = _mask(w, h, lambda m: m.arc_line(cx, -h * 0.35, h * 0.35 + 60, 25, 155, 9))
    img = over(img, paint(arc, rgba(chain)))
    if pendant == "perlas":
        beads = _mask(w, h, lambda m: [m.ellipse(cx + (h * 0.35 + 60) * math.cos(math.radians(a)),
                                                  -h * 0.35 + (h * 0.35 + 60) * math.sin(math.radians(a)), 11)
                                       for a in range(28, 153, 11)])
        img = over(img, paint(beads, WHITE))
        img = over(img, _layer(w, h, lambda m: m.ellipse(cx, 70, 18), WHITE))
    elif pendant == "corazon":
        img = over(img, _layer(w, h, lambda m: _heart(m, cx, 76, 28), rgba("#FF4F8B")))
    elif pendant == "estrella":
        img = over(img, _layer(w, h, lambda m: m.poly(star_points(cx, 78, 34, 15)), rgba(GOLD)))
    elif pendant == "flor":
        img = over(img, _layer(w, h, lambda m: [m.ellipse(cx + 18 * math.cos(a * math.pi / 2.5),
                                                          76 + 18 * math.sin(a * math.pi / 2.5), 14) for a in range(5)],
                               rgba("#FF9BC8")))
        img = over(img, _layer(w, h, lambda m: m.ellipse(cx, 76, 10), rgba(GOLD)))
    else:
        gem = emoji_fit(c, "1f48e", 64, 60, align="middle")
        img = over(img, gem, (int(cx - 32), 52))
    return _finish(img, 2)


def arete(c, w, h, kind):
    cx = w / 2
    img = blank(w, h)
    hook = _mask(w, h, lambda m: m.ellipse(cx, 5, 5))
    img = over(img, paint(hook, rgba(GOLD_DARK)))
    if kind == "aro":
        img = over(img, _layer(w, h, lambda m: m.arc_line(cx, h * 0.55, w * 0.38, 0, 360, 6), rgba(GOLD)))
    elif kind == "perla":
        img = over(img, _layer(w, h, lambda m: m.line([(cx, 6), (cx, h * 0.45)], 3), rgba(GOLD)))
        img = over(img, _layer(w, h, lambda m: m.ellipse(cx, h * 0.7, w * 0.38, w * 0.42), WHITE))
    elif kind == "estrella":
        img = over(img, _layer(w, h, lambda m: m.poly(star_points(cx, h * 0.6, w * 0.46, w * 0.2)), rgba(GOLD)))
    elif kind == "corazon":
        img = over(img, _layer(w, h, lambda m: _heart(m, cx, h * 0.58, w * 0.4), rgba("#FF4F8B")))
    else:
        img = over(img, emoji_fit(c, "1f48e", w, h - 8, align="middle"), (0, 8))
    return _finish(img, 2)


def princesa_gorro(w, h):
    """A tall cone hat with a veil and a star on top."""
    cx = w / 2
    veil = _mask(w, h, lambda m: m.poly([(cx + 6, 8), (w - 2, h * 0.55), (w - 30, h - 6), (cx + 40, h * 0.6)]))
    img = paint(veil, (255, 255, 255, 190))
    cone = _mask(w, h, lambda m: m.poly([(cx, 10), (cx + 78, h - 30), (cx - 78, h - 30)]))
    img = over(img, _fill(cone, "#C9A6FF", "#8A63E6"))
    img = over(img, _pattern(w, h, "stars", (255, 255, 255, 200), cone, step=40, size=7))
    img = over(img, _layer(w, h, lambda m: m.rrect(cx - 92, h - 44, cx + 92, h - 10, 16), rgba(GOLD)))
    img = over(img, _layer(w, h, lambda m: m.poly(star_points(cx, 16, 16, 7)), rgba(GOLD)))
    return _finish(img)


def bolso_dibujado(w, h, kind):
    cx = w / 2
    handle = _mask(w, h, lambda m: m.arc_line(cx, 40, 36, 180, 360, 8))
    img = paint(handle, rgba("#B03C78"))
    if kind == "corazon":
        img = over(img, _layer(w, h, lambda m: _heart(m, cx, h * 0.55, w * 0.46), rgba("#FF6FA8")))
        img = over(img, _layer(w, h, lambda m: _heart(m, cx, h * 0.52, w * 0.18), (255, 255, 255, 200)))
    else:
        body = _mask(w, h, lambda m: m.poly(star_points(cx, h * 0.6, w * 0.5, w * 0.26)))
        img = over(img, _fill(body, "#FFE07A", "#F7B923"))
    return _finish(img)


def garments(c):
    """Every garment's picture by key, each as wide as its table width."""
    out = {}
    T = TABLA
    # blouses: top 338 (shoulders 22 below), hem just under the waist
    out["blusas-1"] = blusa(T["blusas"][0][2], 250, "#FF9BC8", "#F0559A", kind="dots", pcol=(255, 255, 255, 200))
    out["blusas-2"] = blusa(T["blusas"][1][2], 255, "#9FD3FF", "#4C9BF0", sleeve=(90, 62), collar="#FFFFFF")
    out["blusas-3"] = blusa(T["blusas"][2][2], 290, "#FFE07A", "#F7B923", sleeve=(96, 80), kind="stars",
                            pcol=(255, 255, 255, 190), peplum=True)
    out["blusas-4"] = blusa(T["blusas"][3][2], 248, "#9BE7A8", "#3FAF6A", sleeve=(28, 40), kind="vstripes",
                            pcol=(255, 255, 255, 150))
    out["blusas-5"] = blusa(T["blusas"][4][2], 250, "#C9A6FF", "#8A63E6", sleeve=(30, 42), kind="hearts",
                            pcol=(255, 220, 240, 210), collar="#FFD6E5")
    # skirts: the waist at the top
    out["faldas-1"] = falda(T["faldas"][0][2], 280, "#FF8FB6", "#E05297", tiers=2)
    out["faldas-2"] = falda(T["faldas"][1][2], 300, "#8FD0FF", "#3E7CF0", kind="checks", pcol=(255, 255, 255, 90))
    out["faldas-3"] = falda(T["faldas"][2][2], 250, "#FFC1D9", "#F7A1C4", scallop=True, band="#FF6FA8", tiers=3)
    out["faldas-4"] = falda(T["faldas"][3][2], 320, "#B68CF0", "#6A3FC9", kind="stars", pcol=(255, 240, 150, 220))
    out["faldas-5"] = falda(T["faldas"][4][2], 270, "#9BE7A8", "#2E8B57", kind="dots", pcol=(255, 255, 255, 190),
                            scallop=True)
    # dresses: shoulders to below the knees
    out["vestidos-1"] = vestido(T["vestidos"][0][2], 760, "#FFB3C7", "#FF4F8B", layers=2, hem="#FFFFFF")
    out["vestidos-2"] = vestido(T["vestidos"][1][2], 820, "#BFE3FF", "#5FA8FF", kind="stars",
                                pcol=(255, 255, 255, 200), sash="#FFE07A")
    out["vestidos-3"] = vestido(T["vestidos"][2][2], 860, "#E2D2FF", "#8A63E6", sleeves="cap", layers=3,
                                sash="#FF9BC8", hem="#FFD6E5")
    out["vestidos-4"] = vestido(T["vestidos"][3][2], 760, "#FFE9A8", "#FF9F1C", kind="hearts",
                                pcol=(255, 255, 255, 170), sash="#FF6FA8")
    out["vestidos-5"] = vestido(T["vestidos"][4][2], 800, "#B8F5D0", "#3FAF6A", sleeves="none", layers=1,
                                sash="#FFFFFF", hem="#FFFFFF", bodice="#FFFFFF")
    # hats: from Twemoji, fitted to the head; the cone hat is drawn
    out["gorros-1"] = emoji_fit(c, "1f451", T["gorros"][0][2], 150)
    out["gorros-2"] = emoji_fit(c, "1f380", T["gorros"][1][2], 140)
    out["gorros-3"] = emoji_fit(c, "1f452", T["gorros"][2][2], 160)
    out["gorros-4"] = emoji_fit(c, "1f3a9", T["gorros"][3][2], 150)
    out["gorros-5"] = princesa_gorro(T["gorros"][4][2], 160)
    # necklaces
    for i, (chain, pendant, h) in enumerate((("#FFD34D", "corazon", 115), ("#FFFFFF", "perlas", 100),
                                              ("#FFD34D", "gema", 125), ("#E0E0F0", "estrella", 120),
                                              ("#FF9BC8", "flor", 110))):
        out[f"collares-{i + 1}"] = collar(c, T["collares"][i][2], h, chain, pendant)
    # bags, held by the right hand
    out["bolsos-1"] = emoji_fit(c, "1f45c", T["bolsos"][0][2], 150)
    out["bolsos-2"] = emoji_fit(c, "1f45b", T["bolsos"][1][2], 140)
    out["bolsos-3"] = emoji_fit(c, "1f45d", T["bolsos"][2][2], 150)
    out["bolsos-4"] = bolso_dibujado(T["bolsos"][3][2], 170, "corazon")
    out["bolsos-5"] = bolso_dibujado(T["bolsos"][4][2], 175, "estrella")
    # wings, behind the body
    for i, (kind, top, bottom, h) in enumerate((("mariposa", "#FFB0DA", "#B68CF0", 520), ("hada", "#BFF3FF", "#8AF0E4", 520),
                                                 ("angel", "#FFFFFF", "#E2D4FF", 500), ("estrella", "#FFE07A", "#FFB0DA", 480),
                                                 ("corazon", "#FF8FB6", "#FF4F8B", 460))):
        out[f"alas-{i + 1}"] = alas(T["alas"][i][2], h, top, bottom, kind, alpha=255 if kind == "angel" else 225)
    # shoes: both feet, down to the soles at the bottom
    for i, (kind, top, bottom) in enumerate((("bailarina", "#FF8FB6", "#E05297"), ("tenis", "#8FD0FF", "#3E7CF0"),
                                              ("bota", "#C9A6FF", "#6A3FC9"), ("tacon", "#FFE07A", "#F7B923"),
                                              ("sandalia", "#9BE7A8", "#2E8B57"))):
        t = T["zapatos"][i][1]
        out[f"zapatos-{i + 1}"] = zapatos(T["zapatos"][i][2], 1474 - t, top, bottom, kind)
    # earrings, one per ear
    for i, (kind, h) in enumerate((("aro", 54), ("perla", 58), ("estrella", 50), ("corazon", 56), ("gema", 40))):
        out[f"aretes-{i + 1}"] = arete(c, T["aretes"][i][2], h, kind)
    return out


def build_art(c):
    items = [(f"{CARPETA}/VESTIRGAME-princesa-cuerpo", body(), {})]
    for key, img in sorted(garments(c).items()):
        items.append((f"{CARPETA}/VESTIRGAME-{key}", img, {}))
    # three atlases keep each texture within 2048 on a side
    big = [it for it in items if it[0].split("-")[-2] in ("vestidos", "alas") or it[0].endswith("cuerpo")]
    rest = [it for it in items if it not in big]
    half = len(big) // 2
    c.pack.atlas(f"{CARPETA}/VESTIRGAME-1", big[:half], width=2048, trim=True)
    c.pack.atlas(f"{CARPETA}/VESTIRGAME-2", big[half:], width=2048, trim=True)
    c.pack.atlas(f"{CARPETA}/VESTIRGAME-3", rest, width=2048, trim=True)


def sounds():
    out = {}
    # an accessory: a quick glittering run of high bells
    notes = (1568.0, 2093.0, 2637.0, 3136.0)
    out["accesorio"] = audio.normalise(audio.mix(0.7, *[(0.045 * i, audio.bell(f, 0.45, decay=0.16) * (1 - 0.1 * i))
                                                        for i, f in enumerate(notes)]), 0.7)
    # a garment: a soft cloth swish and a round pop
    t = audio.t_axis(0.26)
    swish = audio.lowpass(audio.noise(0.26, 7), 1800 + 2600 * t / 0.26) * audio.env_adsr(len(t), 0.04, 0.06, 0.5, 0.12)
    pop = audio.tone(330 * 2 ** (0.9 * t / 0.26), 0.26, ((1, 1), (2, 0.2)), decay=0.08)
    out["poner-prenda"] = audio.normalise(audio.mix(0.4, (0, swish * 0.5), (0.12, pop * 0.8)), 0.7)
    # the finale: a warm rising arpeggio and a shimmering chord
    arp = (523.25, 659.25, 783.99, 1046.5, 1318.5)
    parts = [(0.09 * i, audio.marimba(f, 0.5, 0.16)) for i, f in enumerate(arp)]
    parts += [(0.5, audio.bell(f, 1.4, decay=0.6) * g) for f, g in ((1046.5, 0.6), (1318.5, 0.5), (1568.0, 0.45))]
    out["corazon-final"] = audio.normalise(audio.mix(2.0, *parts), 0.75)
    return out


def build_sounds(c):
    for name, sig in sounds().items():
        c.sound(f"{CARPETA}/{name}", sig)
