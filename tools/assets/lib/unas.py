"""The nail salon's art, sounds and music, drawn and synthesised here (Twemoji for the stickers).

Everything lives under "unas/": one atlas "unas/piezas" of the small pictures (nail mask and
overlays, buttons, markers, swatches, stamps, gems, effects, stickers), single textures for the big
ones (the hand "unas/mano", the finger of the painting screen "unas/dedo", the backdrop
"unas/fondo"), the glitter picture "unas/brillos", the dab profile of the brush "unas/pincel", the
data records "unas/colores" (polish, glitter and gradient colours) and "unas/mano" (where the five
nails sit on the hand picture), the sounds "unas/sonidos/<name>" and the music
"unas/sonidos/musica".

The hand is a right hand seen from the back (thumb on the left), drawn in a 720 x 1120 picture
whose centre is the hand's pivot; its palm lies at (20, -140) from the centre, 340 x 540, which the
care steps use to tell a point on the hand. Nail views are 202 x 310, scaled onto each finger.
"""
import math

import numpy as np
from PIL import Image, ImageChops, ImageFilter

import audio
from art import Mask, blank, over, paint, radial, rgba, shadow, star_points, vgrad

CARPETA = "unas"
ATLAS = "unas/piezas"
SONIDOS = "unas/sonidos"
INK = "#7A3E65"
SKIN = "#F6C9A8"
SKIN_SHADE = "#E9A987"
SKIN_EDGE = "#C97F63"
NAIL_W, NAIL_H = 202, 310
HAND_W, HAND_H = 720, 1120

# polish, glitter and gradient colours (the catalogue's order is the option rows' order)
BARNICES = ["#FF4F8B", "#E8223F", "#FF8A3D", "#FFD23F", "#5FD068", "#2EC4D6", "#3C7BFF", "#9B5CFF", "#FF9ED2",
            "#FFFFFF"]
BRILLOS = ["#FFD700", "#E8E8F0", "#FF6FB5", "#7FE0FF", "#B57BFF", "#7CF29C"]
AURORAS = ["#FF7EB3", "#FFC46B", "#FFF07A",   # sunset
           "#7FDBFF", "#B388FF", "#FF8AD8",   # unicorn
           "#A8FF9E", "#55D6C2", "#3A7BD5",   # sea
           "#FFE29A", "#FF9A8B", "#C86DD7"]   # peach
# the stickers: bunny, kitten, bear, frozen treat, cupcake, strawberry, cherries, rainbow
STICKERS = ["1f430", "1f431", "1f43b", "1f366", "1f9c1", "1f353", "1f352", "1f308"]
GEMAS = [("#FF5FA2", "#FFD1E6"), ("#3FB7FF", "#CFF0FF"), ("#9B6BFF", "#E5D8FF"), ("#39D98A", "#C9FFE4"),
         ("#FFC233", "#FFF1C2")]
# fingers: (base, tip, width) in picture pixels (y down); nails go on thumb, index, middle, ring, little
DEDOS = [((238, 700), (92, 470), 104), ((270, 460), (232, 178), 92), ((356, 446), (350, 112), 96),
         ((444, 456), (462, 160), 92), ((528, 496), (578, 284), 78)]


def hx(c):
    return rgba(c) if isinstance(c, str) else c


def colour_list(hexes):
    return [hx(c) for c in hexes]


def rec_colour(c):
    r, g, b, a = hx(c)
    return [round(r / 255, 4), round(g / 255, 4), round(b / 255, 4), round(a / 255, 4)]


# -- the nail and the hand -------------------------------------------------------------------------

def nail_shape(m, w, h, x0=0, y0=0, pad=4):
    """A nail: rounded tip at the top, gently squared base."""
    r = (w - 2 * pad) / 2
    m.ellipse(x0 + w / 2, y0 + pad + r, r, r * 1.05)
    m.rrect(x0 + pad, y0 + pad + r, x0 + w - pad, y0 + h - pad, r * 0.55)


def nail_mask():
    m = Mask(NAIL_W, NAIL_H)
    nail_shape(m, NAIL_W, NAIL_H)
    return paint(m.result(), (255, 255, 255, 255))


def nail_gloss():
    """The overlay above a design: a soft shine streak and a thin cuticle line."""
    img = blank(NAIL_W, NAIL_H)
    streak = Mask(NAIL_W, NAIL_H).line([(58, 70), (50, 200)], 22).result().filter(ImageFilter.GaussianBlur(6))
    img = over(img, paint(streak, (255, 255, 255, 120)))
    dot = Mask(NAIL_W, NAIL_H).ellipse(70, 52, 12).result().filter(ImageFilter.GaussianBlur(3))
    img = over(img, paint(dot, (255, 255, 255, 150)))
    cut = Mask(NAIL_W, NAIL_H).arc_line(NAIL_W / 2, NAIL_H + 40, 110, 230, 310, 8).result()
    mask = Mask(NAIL_W, NAIL_H)
    nail_shape(mask, NAIL_W, NAIL_H)
    img = over(img, paint(ImageChops.multiply(cut, mask.result()), (200, 120, 110, 90)))
    return img


def nail_long():
    """The long, uncut nail tip that grows above the nail (its bottom meets the nail's tip)."""
    w, h = NAIL_W, 200
    m = Mask(w, h)
    m.ellipse(w / 2, 70, w / 2 - 10, 66)
    m.rrect(10, 70, w - 10, h, 30)
    body = m.result()
    img = paint(body, (255, 246, 240, 235))
    edge = Mask(w, h)
    edge.ellipse(w / 2, 70, w / 2 - 10, 66)
    edge.rrect(10, 70, w - 10, h, 30)
    inner = Mask(w, h)
    inner.ellipse(w / 2, 76, w / 2 - 20, 58)
    inner.rrect(20, 76, w - 20, h, 24)
    rim = ImageChops.subtract(edge.result(), inner.result())
    img = over(img, paint(rim, (230, 200, 190, 255)))
    return img


def finger_mask(m, base, tip, width):
    m.line([base, tip], width)
    m.ellipse(tip[0], tip[1], width / 2)


def hand_picture():
    img = blank(HAND_W, HAND_H)
    m = Mask(HAND_W, HAND_H)
    # palm and wrist
    m.rrect(200, 420, 560, 980, 150)
    m.rrect(250, 900, 520, HAND_H, 60)
    for base, tip, w in DEDOS:
        finger_mask(m, base, tip, w)
    body = m.result()
    img = over(img, shadow(paint(body, (0, 0, 0, 255)), 10, (120, 60, 60, 70), (0, 10)))
    img = over(img, paint(body, hx(SKIN_EDGE)))
    inner = body.filter(ImageFilter.MinFilter(9))
    shade = radial(HAND_W, HAND_H, 380, 640, 620, SKIN, SKIN_SHADE)
    img = over(img, paint(inner, shade))
    # knuckle creases and a cheek of light on the back of the hand
    crease = Mask(HAND_W, HAND_H)
    for base, tip, w in DEDOS:
        for f in (0.45, 0.7):
            x = base[0] + (tip[0] - base[0]) * f
            y = base[1] + (tip[1] - base[1]) * f
            ang = math.atan2(tip[1] - base[1], tip[0] - base[0]) + math.pi / 2
            dx, dy = math.cos(ang) * w * 0.22, math.sin(ang) * w * 0.22
            crease.line([(x - dx, y - dy), (x + dx, y + dy)], 4)
    img = over(img, paint(crease.result().filter(ImageFilter.GaussianBlur(1.5)), (200, 120, 95, 110)))
    hi = Mask(HAND_W, HAND_H).ellipse(330, 620, 110, 150).result().filter(ImageFilter.GaussianBlur(40))
    img = over(img, paint(hi, (255, 240, 228, 90)))
    # a nail bed under each nail view, slightly darker than the skin
    bed = Mask(HAND_W, HAND_H)
    for place in nail_places():
        cx, cy, s, ang = place["px"]
        hw, hh = NAIL_W * s * 0.5, NAIL_H * s * 0.5
        bed.ellipse(cx, cy, hw * 1.06, hh * 1.03)
    img = over(img, paint(bed.result().rotate(0), (232, 150, 130, 120)))
    return img


def nail_places():
    """Centre (design units from the picture's centre, y up), scale and rotation of the five nails."""
    out = []
    for base, tip, w in DEDOS:
        dx, dy = tip[0] - base[0], tip[1] - base[1]
        ln = math.hypot(dx, dy)
        ux, uy = dx / ln, dy / ln
        s = w * 0.74 / NAIL_W
        cx, cy = tip[0] - ux * NAIL_H * s * 0.42, tip[1] - uy * NAIL_H * s * 0.42
        # rotation about the view's normal, degrees counter-clockwise, 0 = tip straight up
        ang = math.degrees(math.atan2(-dx, -dy))
        out.append({"pos": [round(cx - HAND_W / 2, 2), round(HAND_H / 2 - cy, 2)], "escala": round(s, 4),
                    "giro": round(ang, 2), "px": (cx, cy, s, ang)})
    return out


def finger_picture():
    """The painting screen's big finger: the nail place at the top, 202 x 310 scaled 2.6."""
    w, h = 760, 1500
    img = blank(w, h)
    m = Mask(w, h)
    m.rrect(110, 120, w - 110, h + 200, 270)
    body = m.result()
    img = over(img, shadow(paint(body, (0, 0, 0, 255)), 16, (120, 60, 60, 70), (0, 14)))
    img = over(img, paint(body, hx(SKIN_EDGE)))
    inner = body.filter(ImageFilter.MinFilter(15))
    img = over(img, paint(inner, radial(w, h, w * 0.42, h * 0.35, h * 0.7, SKIN, SKIN_SHADE)))
    for y in (1080, 1140):
        c = Mask(w, h).arc_line(w / 2, y + 260, 300, 245, 295, 7).result().filter(ImageFilter.GaussianBlur(2))
        img = over(img, paint(c, (200, 120, 95, 120)))
    bed = Mask(w, h).rrect(w / 2 - 275, 150, w / 2 + 275, 980, 250).result().filter(ImageFilter.GaussianBlur(6))
    img = over(img, paint(bed, (230, 150, 130, 110)))
    return img


def backdrop():
    w, h = 621, 1344
    img = vgrad(w, h, [(0, "#FFE3F1"), (0.55, "#FBD3EC"), (1, "#E7C9FF")])
    deco = Mask(w, h)
    rng = np.random.default_rng(41)
    for _ in range(26):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(6, 16)
        deco.poly(star_points(x, y, r, r * 0.45))
    for _ in range(40):
        deco.ellipse(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(2, 5))
    return over(img, paint(deco.result(), (255, 255, 255, 130)))


# -- buttons, markers, panels ------------------------------------------------------------------------

SHAPES = {}


def disc_button(size, top, bottom, glyph=None, rim=8):
    """The app's round glossy button (build.py's shared shape)."""
    return SHAPES["circle_button"](size, top, bottom, rim=rim, glyph=glyph)


def glyph_house(m, cx, cy, r):
    m.poly([(cx - r * 0.55, cy - r * 0.02), (cx, cy - r * 0.55), (cx + r * 0.55, cy - r * 0.02)])
    m.rrect(cx - r * 0.38, cy - r * 0.1, cx + r * 0.38, cy + r * 0.48, r * 0.08)


def glyph_back(m, cx, cy, r):
    m.line([(cx + r * 0.15, cy - r * 0.42), (cx - r * 0.3, cy), (cx + r * 0.15, cy + r * 0.42)], r * 0.24)


def glyph_next(m, cx, cy, r):
    m.line([(cx - r * 0.15, cy - r * 0.42), (cx + r * 0.3, cy), (cx - r * 0.15, cy + r * 0.42)], r * 0.24)


def glyph_check(m, cx, cy, r):
    m.line([(cx - r * 0.42, cy + r * 0.02), (cx - r * 0.12, cy + r * 0.32), (cx + r * 0.45, cy - r * 0.3)], r * 0.24)


def marker(done):
    s = 96
    img = blank(s, s)
    disc = Mask(s, s).ellipse(s / 2, s / 2, s / 2 - 6).result()
    img = over(img, shadow(paint(disc, (0, 0, 0, 255)), 3, (90, 30, 70, 70), (0, 3)))
    img = over(img, paint(disc, (255, 255, 255, 255)))
    inner = Mask(s, s).ellipse(s / 2, s / 2, s / 2 - 14).result()
    if done:
        img = over(img, paint(inner, vgrad(s, s, [(0, "#FF8CC6"), (1, "#E8489A")])))
        st = Mask(s, s).poly(star_points(s / 2, s / 2 + 2, 24, 11)).result()
        img = over(img, paint(st, (255, 255, 255, 255)))
    else:
        img = over(img, paint(inner, (250, 222, 236, 255)))
    return img


def ring(size=230):
    m = Mask(size, size)
    m.ellipse(size / 2, size / 2, size / 2 - 4)
    hole = Mask(size, size).ellipse(size / 2, size / 2, size / 2 - 22).result()
    band = ImageChops.subtract(m.result(), hole)
    img = paint(band, vgrad(size, size, [(0, "#FFF59A"), (1, "#FFB13B")]))
    glow = band.filter(ImageFilter.GaussianBlur(8))
    return over(paint(glow, (255, 220, 120, 160)), img)


def eraser_icon(size=200):
    img = disc_button(size, "#FFFFFF", "#F2F2F7", rim=6)
    m = Mask(size, size)
    c = size / 2
    body = Mask(size, size)
    body.poly([(c - 52, c + 18), (c + 8, c - 42), (c + 52, c + 2), (c - 8, c + 62)])
    img = over(img, paint(body.result(), hx("#FF8FB1")))
    tip = Mask(size, size).poly([(c - 52, c + 18), (c - 22, c - 12), (c + 22, c + 32), (c - 8, c + 62)]).result()
    img = over(img, paint(tip, hx("#8EC9FF")))
    m.line([(c - 52, c + 18), (c + 8, c - 42), (c + 52, c + 2), (c - 8, c + 62), (c - 52, c + 18)], 5)
    return over(img, paint(m.result(), hx(INK)))


def wand(size=220):
    img = disc_button(size, "#C9A7FF", "#8E5CF0")
    m = Mask(size, size)
    c = size / 2
    m.line([(c - 48, c + 50), (c + 18, c - 16)], 14)
    img = over(img, paint(m.result(), (255, 255, 255, 255)))
    st = Mask(size, size).poly(star_points(c + 26, c - 26, 40, 17)).result()
    img = over(img, paint(st, hx("#FFE45C")))
    for x, y, r in ((c - 40, c - 42, 8), (c + 50, c + 30, 7), (c - 6, c - 62, 5)):
        img = over(img, paint(Mask(size, size).poly(star_points(x, y, r * 1.6, r * 0.6)).result(), (255, 255, 255, 230)))
    return img


def tool_icon(kind, size=180):
    top, bottom = {"barniz": ("#FF9CC8", "#FF4F8B"), "brillos": ("#FFE88A", "#FFB300"),
                   "aurora": ("#B9E6FF", "#A17BFF"), "sellos": ("#FFC7A6", "#FF7E5F"),
                   "stickers": ("#B5F2C4", "#3CC878"), "gemas": ("#B8F1FF", "#3BA8E8")}[kind]
    img = disc_button(size, top, bottom)
    c = size / 2
    m = Mask(size, size)
    if kind == "barniz":   # a polish bottle
        m.rrect(c - 34, c - 6, c + 34, c + 52, 16)
        m.rrect(c - 14, c - 58, c + 14, c - 4, 6)
    elif kind == "brillos":
        for x, y, r in ((c - 22, c + 16, 26), (c + 26, c - 20, 20), (c + 18, c + 34, 11), (c - 30, c - 30, 9)):
            m.poly(star_points(x, y, r, r * 0.4, n=4, rot=0))
    elif kind == "aurora":
        for k, rr in enumerate((56, 40, 24)):
            m.arc_line(c, c + 26, rr, 180, 360, 12)
    elif kind == "sellos":   # a round stamp with a flower
        m.rrect(c - 16, c - 56, c + 16, c - 12, 10)
        m.rrect(c - 44, c - 14, c + 44, c + 10, 10)
        m.ellipse(c, c + 36, 20)
    elif kind == "stickers":   # a heart
        m.ellipse(c - 19, c - 10, 22)
        m.ellipse(c + 19, c - 10, 22)
        m.poly([(c - 40, c - 2), (c, c + 44), (c + 40, c - 2)])
    elif kind == "gemas":
        m.poly([(c - 40, c - 18), (c - 20, c - 42), (c + 20, c - 42), (c + 40, c - 18), (c, c + 46)])
    return over(img, paint(m.result(), (255, 255, 255, 255)))


def framed(w, h, outer, inner, stops, blur=3):
    """A white-rimmed rounded panel with a soft shadow: outer and inner are (x0, y0, x1, y1, r)."""
    img = blank(w, h)
    m = Mask(w, h).rrect(*outer).result()
    img = over(img, shadow(paint(m, (0, 0, 0, 255)), blur, (90, 30, 70, 65), (0, blur)))
    img = over(img, paint(m, (255, 255, 255, 255)))
    return over(img, paint(Mask(w, h).rrect(*inner).result(), vgrad(w, h, stops)))


def slider_rail():
    w, h = 90, 640
    return framed(w, h, (20, 6, w - 20, h - 6, 25), (30, 16, w - 30, h - 16, 15), [(0, "#FFC1E0"), (1, "#C9A7FF")])


def slider_knob(kind):
    s = 130
    img = disc_button(s, "#FFFFFF", "#FFE1F0", rim=6)
    m = Mask(s, s)
    c = s / 2
    if kind == "tamano":
        m.ellipse(c - 14, c + 10, 14)
        m.ellipse(c + 14, c - 8, 24)
    else:
        m.arc_line(c, c, 28, 30, 320, 9)
        m.poly([(c + 26, c - 30), (c + 40, c - 6), (c + 14, c - 6)])
    return over(img, paint(m.result(), hx("#C0508E")))


def swatch(colour, speckled=False, size=140):
    img = blank(size, size)
    disc = Mask(size, size).ellipse(size / 2, size / 2, size / 2 - 6).result()
    img = over(img, shadow(paint(disc, (0, 0, 0, 255)), 3, (90, 30, 70, 70), (0, 4)))
    img = over(img, paint(disc, (255, 255, 255, 255)))
    inner = Mask(size, size).ellipse(size / 2, size / 2, size / 2 - 16).result()
    if isinstance(colour, list):
        img = over(img, paint(inner, vgrad(size, size, [(0.15, colour[0]), (0.5, colour[1]), (0.85, colour[2])])))
    else:
        img = over(img, paint(inner, vgrad(size, size, [(0, lighten(colour, 0.25)), (1, hx(colour))])))
    if speckled:
        rng = np.random.default_rng(5)
        sp = Mask(size, size)
        for _ in range(22):
            a, r = rng.uniform(0, 2 * math.pi), rng.uniform(0, size / 2 - 26)
            sp.poly(star_points(size / 2 + r * math.cos(a), size / 2 + r * math.sin(a), rng.uniform(4, 9), 2, n=4, rot=0))
        img = over(img, paint(ImageChops.multiply(sp.result(), inner), (255, 255, 255, 235)))
    gloss = Mask(size, size).ellipse(size / 2 - 16, size / 2 - 20, 20, 12).result().filter(ImageFilter.GaussianBlur(3))
    return over(img, paint(gloss, (255, 255, 255, 140)))


def lighten(c, f):
    r, g, b, a = hx(c)
    return (int(r + (255 - r) * f), int(g + (255 - g) * f), int(b + (255 - b) * f), a)


def tray():
    w, h = 1120, 300
    return framed(w, h, (10, 20, w - 10, h - 10, 70), (26, 36, w - 26, h - 26, 56), [(0, "#FFE9F4"), (1, "#FFC9E2")], 8)


# -- stamps and glitter --------------------------------------------------------------------------------

def stamp(kind):
    """A full-nail stamp pattern inside the nail's shape (the stamp shows in its own colours)."""
    w, h = NAIL_W, NAIL_H
    m = Mask(w, h)
    col = {"flores": "#FFFFFF", "corazones": "#FF3F7F", "estrellas": "#FFE14D", "puntos": "#FFFFFF"}[kind]
    if kind == "flores":
        for x, y in ((60, 70), (145, 120), (70, 190), (140, 250), (100, 140), (45, 270), (160, 40)):
            for k in range(5):
                a = math.radians(k * 72)
                m.ellipse(x + 14 * math.cos(a), y + 14 * math.sin(a), 11)
        img = paint(m.result(), hx(col))
        c = Mask(w, h)
        for x, y in ((60, 70), (145, 120), (70, 190), (140, 250), (100, 140), (45, 270), (160, 40)):
            c.ellipse(x, y, 7)
        img = over(img, paint(c.result(), hx("#FFC83D")))
    elif kind == "corazones":
        for x, y, r in ((60, 60, 16), (140, 100, 18), (70, 160, 17), (145, 210, 16), (65, 260, 15), (110, 290, 12)):
            m.ellipse(x - r * 0.55, y, r * 0.65)
            m.ellipse(x + r * 0.55, y, r * 0.65)
            m.poly([(x - r * 1.15, y + r * 0.2), (x, y + r * 1.4), (x + r * 1.15, y + r * 0.2)])
        img = paint(m.result(), hx(col))
    elif kind == "estrellas":
        for x, y, r in ((55, 55, 22), (150, 90, 18), (90, 150, 26), (150, 220, 20), (55, 240, 18), (110, 285, 14)):
            m.poly(star_points(x, y, r, r * 0.45))
        img = paint(m.result(), hx(col))
    else:
        for yy in range(20, h, 34):
            for xx in range(20 + (17 if (yy // 34) % 2 else 0), w, 34):
                m.ellipse(xx, yy, 8)
        img = paint(m.result(), hx(col))
    nail = Mask(w, h)
    nail_shape(nail, w, h)
    a = ImageChops.multiply(img.getchannel("A"), nail.result())
    img.putalpha(a)
    return img


def glitter_picture():
    """256 x 256: bright speckles over a mid base, multiplied by the glitter colour when painting."""
    s = 256
    rng = np.random.default_rng(17)
    base = np.full((s, s), 170.0)
    base += rng.normal(0, 18, (s, s))
    img = Image.fromarray(np.clip(base, 0, 255).astype(np.uint8), "L").filter(ImageFilter.GaussianBlur(0.6))
    sp = Mask(s, s, ss=2)
    for _ in range(160):
        x, y, r = rng.uniform(0, s), rng.uniform(0, s), rng.uniform(1.2, 3.2)
        sp.ellipse(x, y, r)
    for _ in range(26):
        x, y, r = rng.uniform(8, s - 8), rng.uniform(8, s - 8), rng.uniform(4, 8)
        sp.poly(star_points(x, y, r, r * 0.3, n=4, rot=0))
    lum = ImageChops.lighter(img, sp.result())
    out = Image.merge("RGBA", (lum, lum, lum, Image.new("L", (s, s), 255)))
    return out


def dab_profile():
    """The brush's dab: full weight to 0.42 of the side, a soft edge to 0.5."""
    s = 64
    yy, xx = np.mgrid[0:s, 0:s]
    d = np.hypot((xx + 0.5) / s - 0.5, (yy + 0.5) / s - 0.5)
    a = np.clip((0.5 - d) / 0.08, 0, 1)
    px = np.zeros((s, s, 4), dtype=np.uint8)
    px[..., :3] = 255
    px[..., 3] = (a * 255 + 0.5).astype(np.uint8)
    return Image.fromarray(px, "RGBA")


# -- gems and care effects -------------------------------------------------------------------------------

def gem(top, light, size=120):
    c = size / 2
    img = blank(size, size)
    outline = [(c - 48, c - 16), (c - 26, c - 44), (c + 26, c - 44), (c + 48, c - 16), (c, c + 48)]
    m = Mask(size, size).poly(outline).result()
    img = over(img, shadow(paint(m, (0, 0, 0, 255)), 3, (60, 20, 60, 90), (0, 4)))
    img = over(img, paint(m, hx(top)))
    f1 = Mask(size, size).poly([(c - 48, c - 16), (c + 48, c - 16), (c, c + 48)]).result()
    img = over(img, paint(f1, (0, 0, 0, 40)))
    f2 = Mask(size, size).poly([(c - 26, c - 44), (c + 26, c - 44), (c + 14, c - 16), (c - 14, c - 16)]).result()
    img = over(img, paint(f2, hx(light)))
    f3 = Mask(size, size).poly([(c - 14, c - 16), (c + 14, c - 16), (c, c + 48)]).result()
    img = over(img, paint(f3, (255, 255, 255, 70)))
    st = Mask(size, size).poly(star_points(c - 20, c - 30, 10, 3, n=4, rot=0)).result()
    return over(img, paint(st, (255, 255, 255, 240)))


def foam(seed, size=120):
    rng = np.random.default_rng(seed)
    m = Mask(size, size)
    for _ in range(7):
        m.ellipse(size / 2 + rng.uniform(-26, 26), size / 2 + rng.uniform(-22, 22), rng.uniform(16, 28))
    body = m.result().filter(ImageFilter.GaussianBlur(1))
    img = paint(body, (255, 255, 255, 235))
    edge = ImageChops.subtract(body, body.filter(ImageFilter.MinFilter(5)))
    img = over(img, paint(edge, (190, 215, 240, 200)))
    for _ in range(3):
        x, y = size / 2 + rng.uniform(-20, 20), size / 2 + rng.uniform(-20, 10)
        img = over(img, paint(Mask(size, size).ellipse(x, y, 4).result(), (210, 235, 255, 255)))
    return img


def bubble(size=90):
    img = blank(size, size)
    c = size / 2
    ringm = ImageChops.subtract(Mask(size, size).ellipse(c, c, c - 4).result(), Mask(size, size).ellipse(c, c, c - 9).result())
    img = over(img, paint(Mask(size, size).ellipse(c, c, c - 4).result(), (200, 235, 255, 60)))
    img = over(img, paint(ringm, (150, 200, 245, 220)))
    img = over(img, paint(Mask(size, size).ellipse(c - 14, c - 14, 8, 6).result(), (255, 255, 255, 230)))
    return img


def dirt(seed, size=130):
    rng = np.random.default_rng(seed)
    m = Mask(size, size)
    for _ in range(6):
        m.ellipse(size / 2 + rng.uniform(-28, 28), size / 2 + rng.uniform(-24, 24), rng.uniform(14, 26))
    body = m.result().filter(ImageFilter.GaussianBlur(3))
    img = paint(body, (140, 100, 70, 170))
    for _ in range(5):
        x, y = size / 2 + rng.uniform(-30, 30), size / 2 + rng.uniform(-30, 30)
        img = over(img, paint(Mask(size, size).ellipse(x, y, rng.uniform(3, 7)).result(), (110, 75, 50, 200)))
    return img


def cream(seed, size=120):
    rng = np.random.default_rng(seed)
    m = Mask(size, size)
    m.ellipse(size / 2, size / 2 + 8, 40, 30)
    m.ellipse(size / 2 + rng.uniform(-8, 8), size / 2 - 14, 26, 22)
    m.ellipse(size / 2 + rng.uniform(-4, 4), size / 2 - 34, 12, 12)
    body = m.result().filter(ImageFilter.GaussianBlur(1))
    img = paint(body, (255, 250, 242, 245))
    sh = Mask(size, size).ellipse(size / 2 + 10, size / 2 + 14, 26, 14).result().filter(ImageFilter.GaussianBlur(6))
    img = over(img, paint(ImageChops.multiply(sh, body), (240, 210, 190, 140)))
    hi = Mask(size, size).ellipse(size / 2 - 12, size / 2 - 10, 9, 6).result()
    return over(img, paint(hi, (255, 255, 255, 255)))


def drop(size=80):
    img = blank(size, size)
    c = size / 2
    m = Mask(size, size)
    m.ellipse(c, c + 10, 22)
    m.poly([(c - 20, c + 2), (c, c - 32), (c + 20, c + 2)])
    img = over(img, paint(m.result(), (110, 190, 255, 220)))
    return over(img, paint(Mask(size, size).ellipse(c - 8, c + 6, 6, 8).result(), (255, 255, 255, 220)))


def dust(size=60):
    rng = np.random.default_rng(3)
    m = Mask(size, size)
    for _ in range(9):
        m.ellipse(size / 2 + rng.uniform(-20, 20), size / 2 + rng.uniform(-20, 20), rng.uniform(2, 5))
    return paint(m.result(), (250, 238, 225, 230))


def clipping(size=100):
    """A clipped nail tip: a thin crescent."""
    m = Mask(size, size)
    m.ellipse(size / 2, size / 2 + 4, size / 2 - 8, 22)
    cut = Mask(size, size).ellipse(size / 2, size / 2 + 18, size / 2 - 8, 22).result()
    body = ImageChops.subtract(m.result(), cut)
    img = paint(body, (255, 244, 236, 255))
    edge = ImageChops.subtract(body, body.filter(ImageFilter.MinFilter(3)))
    return over(img, paint(edge, (215, 180, 170, 255)))


def sparkle(size=110, colour="#FFF6A8"):
    m = Mask(size, size)
    c = size / 2
    m.poly(star_points(c, c, c - 6, c * 0.22, n=4, rot=0))
    body = m.result()
    glow = body.filter(ImageFilter.GaussianBlur(6))
    img = paint(glow, (255, 255, 200, 170))
    img = over(img, paint(body, hx(colour)))
    return over(img, paint(Mask(size, size).ellipse(c, c, 8).result(), (255, 255, 255, 255)))


# -- building -------------------------------------------------------------------------------------------

def pieces(c):
    items = []

    def add(name, img, **opts):
        items.append((f"{ATLAS}/{name}", img, opts))

    add("una-mascara", nail_mask())
    add("una-brillo", nail_gloss())
    add("una-larga", nail_long(), pivot=(0.5, 0.0))
    add("bandeja", tray(), border=(80, 80, 80, 80))
    add("paso-vacio", marker(False))
    add("paso-hecho", marker(True))
    add("boton-casa", disc_button(232, "#FFB1D3", "#FF5FA2", glyph_house))
    add("boton-regresar", disc_button(232, "#FFB1D3", "#FF5FA2", glyph_back))
    add("boton-siguiente", disc_button(250, "#8CF0A8", "#23C266", glyph_next))
    add("boton-ok", disc_button(180, "#8CF0A8", "#23C266", glyph_check))
    add("varita", wand())
    add("resalte", ring())
    add("panel-goma", eraser_icon())
    for k in ("barniz", "brillos", "aurora", "sellos", "stickers", "gemas"):
        add(f"herramienta-{k}", tool_icon(k))
    add("slider-riel", slider_rail(), border=(0, 40, 0, 40))
    add("slider-tamano", slider_knob("tamano"))
    add("slider-giro", slider_knob("giro"))
    for i, col in enumerate(BARNICES, start=1):
        add(f"muestra-barniz-{i}", swatch(col))
    for i, col in enumerate(BRILLOS, start=1):
        add(f"muestra-brillos-{i}", swatch(col, speckled=True))
    for i in range(4):
        add(f"muestra-aurora-{i + 1}", swatch(AURORAS[3 * i:3 * i + 3]))
    for k in ("flores", "corazones", "estrellas", "puntos"):
        add(f"sello-{k}", stamp(k))
    for i, (top, light) in enumerate(GEMAS, start=1):
        add(f"gema-{i}", gem(top, light))
    add("gema-6", c.emoji("1f48e", 120))
    for i, code in enumerate(STICKERS, start=1):
        add(f"sticker-{i}", c.emoji(code, 160))
    for i in range(3):
        add(f"espuma-{i + 1}", foam(20 + i))
        add(f"mancha-{i + 1}", dirt(30 + i))
    add("burbuja-1", bubble())
    add("burbuja-2", bubble(64))
    add("crema-1", cream(40))
    add("crema-2", cream(41))
    add("gota-1", c.emoji("1f4a7", 72))
    add("gota-2", drop())
    add("destello-1", c.emoji("2728", 110))
    add("destello-2", sparkle())
    add("destello-3", sparkle(90, "#FFD1EC"))
    add("polvito", dust())
    add("pedacito", clipping())
    c.pack.atlas(ATLAS, items, width=2048)


def build_art(c, shapes):
    SHAPES.update(shapes)
    pieces(c)
    c.pack.single("unas/mano", hand_picture())
    c.pack.single("unas/dedo", finger_picture())
    c.pack.single("unas/fondo", backdrop())
    c.pack.single("unas/brillos", glitter_picture())
    c.pack.single("unas/pincel", dab_profile())
    c.pack.data("unas/colores", {
        "barnices": [rec_colour(x) for x in BARNICES],
        "coloresBrillos": [rec_colour(x) for x in BRILLOS],
        "auroras": [rec_colour(x) for x in AURORAS],
    })
    places = [{k: v for k, v in p.items() if k != "px"} for p in nail_places()]
    c.pack.data("unas/mano", {"ancho": HAND_W, "alto": HAND_H, "unas": places,
                              "palma": [20, -140], "anchoUna": NAIL_W, "altoUna": NAIL_H})


# -- sounds ------------------------------------------------------------------------------------------------

def sounds():
    np_ = np
    r = audio.RATE
    out = {}
    out["siguiente"] = audio.mix(0.5, (0, audio.bell(784.0, 0.3, decay=0.1)), (0.08, audio.bell(1174.7, 0.4, decay=0.14)))
    out["album-abrir"] = audio.mix(0.6, *[(0.05 * i, audio.bell(f, 0.35, decay=0.12) * 0.7)
                                          for i, f in enumerate((659.3, 880.0, 1318.5))])
    t = audio.t_axis(0.45)
    swoosh = audio.lowpass(audio.noise(0.45, 51), np_.linspace(5000, 700, len(t))) * audio.env_adsr(len(t), 0.02, 0.1, 0.5, 0.2)
    out["album-borrar"] = audio.mix(0.5, (0, swoosh * 0.7), (0.1, audio.marimba(392.0, 0.3, 0.1) * 0.5))
    click = audio.lowpass(audio.noise(0.05, 52), 7000) * audio.env_exp(int(0.05 * r), 0.001, 0.01)
    out["camara"] = audio.mix(0.4, (0, click), (0.09, click * 0.8), (0.12, audio.bell(1760.0, 0.2, decay=0.06) * 0.3))
    # care steps
    t = audio.t_axis(0.3)
    bub = sum(audio.tone(600 + 260 * k + 400 * t, 0.3, decay=0.03) * (np_.arange(len(t)) > int(r * 0.06 * k))
              for k in range(4))
    out["jabon"] = bub
    t = audio.t_axis(0.35)
    out["esponja"] = audio.lowpass(audio.noise(0.35, 53), 1800) * audio.env_adsr(len(t), 0.05, 0.1, 0.6, 0.15)
    out["toalla"] = audio.lowpass(audio.noise(0.35, 54), 3500) * audio.env_adsr(len(t), 0.08, 0.1, 0.5, 0.15) * 0.8
    snap = audio.lowpass(audio.noise(0.08, 55), 8000) * audio.env_exp(int(0.08 * r), 0.001, 0.015)
    out["cortar"] = audio.mix(0.25, (0, snap), (0.02, audio.tone(2400.0, 0.08, decay=0.02) * 0.4))
    out["pedacito"] = audio.tone(1800.0, 0.12, ((1, 1), (2.7, 0.4)), decay=0.03)
    t = audio.t_axis(0.3)
    rasp = audio.noise(0.3, 56) * (0.6 + 0.4 * np_.sin(2 * np_.pi * 22 * t))
    out["lima"] = (audio.lowpass(rasp, 6000) - audio.lowpass(rasp, 1500)) * audio.env_adsr(len(t), 0.03, 0.05, 0.8, 0.1)
    t = audio.t_axis(0.35)
    out["crema"] = audio.lowpass(audio.noise(0.35, 57), np_.linspace(900, 300, len(t))) * audio.env_adsr(len(t), 0.03, 0.1, 0.6, 0.15)
    t = audio.t_axis(0.25)
    out["gota"] = audio.tone(900 * 2 ** (1.3 * t / 0.25), 0.25, decay=0.06)
    out["brillos"] = audio.mix(0.7, *[(0.06 * i, audio.bell(f, 0.3, decay=0.09) * 0.5)
                                      for i, f in enumerate((1568.0, 2093.0, 1760.0, 2637.0, 2349.3))])
    out["listo-paso"] = audio.mix(0.7, (0, audio.marimba(523.25, 0.3, 0.12)), (0.1, audio.marimba(659.3, 0.3, 0.12)),
                                  (0.2, audio.marimba(1046.5, 0.45, 0.2)))
    t = audio.t_axis(0.25)
    out["sticker"] = audio.tone(500 * 2 ** (1.0 * t / 0.25), 0.25, ((1, 1), (2, 0.3)), decay=0.08)
    # painting
    t = audio.t_axis(0.3)
    out["barniz"] = audio.lowpass(audio.noise(0.3, 58), np_.linspace(2500, 1200, len(t))) * audio.env_adsr(len(t), 0.03, 0.1, 0.5, 0.12) * 0.8
    out["borrar"] = (audio.lowpass(audio.noise(0.3, 59), 2600) - audio.lowpass(audio.noise(0.3, 59), 600)) * audio.env_adsr(len(t), 0.02, 0.1, 0.6, 0.12)
    t = audio.t_axis(0.3)
    thump = audio.tone(np_.linspace(240, 120, len(t)), 0.3, decay=0.06)
    out["sello"] = audio.mix(0.4, (0, thump), (0.03, audio.bell(1318.5, 0.25, decay=0.08) * 0.3))
    out["gema"] = audio.mix(0.5, (0, audio.bell(2093.0, 0.35, decay=0.12)), (0.05, audio.bell(2637.0, 0.35, decay=0.12) * 0.6))
    out["varita"] = audio.mix(1.0, *[(0.07 * i, audio.bell(f, 0.4, decay=0.12) * 0.45)
                                     for i, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0, 2637.0, 3136.0))])
    return {k: audio.normalise(v, 0.72) for k, v in out.items()}


def dryer_loop():
    """A soft fan hum that loops seamlessly: a whole number of cycles of every component."""
    seconds = 1.0
    n = int(audio.RATE * seconds)
    t = np.arange(n) / audio.RATE
    rng = np.random.default_rng(60)
    # noise made periodic through the FFT: random phases on bins only
    spec = np.zeros(n // 2 + 1, dtype=complex)
    freqs = np.fft.rfftfreq(n, 1 / audio.RATE)
    band = (freqs > 80) & (freqs < 2200)
    spec[band] = np.exp(1j * rng.uniform(0, 2 * np.pi, band.sum())) / np.maximum(freqs[band], 80) ** 0.6
    hiss = np.fft.irfft(spec, n)
    hiss /= np.max(np.abs(hiss))
    hum = 0.35 * np.sin(2 * np.pi * 120 * t) + 0.15 * np.sin(2 * np.pi * 240 * t)
    wobble = 1 + 0.1 * np.sin(2 * np.pi * 4 * t)
    return audio.normalise((0.6 * hiss + hum) * wobble, 0.6)


def build_sounds(c):
    for name, sig in sounds().items():
        c.sound(f"{SONIDOS}/{name}", sig)
    c.sound(f"{SONIDOS}/secador", dryer_loop(), loop=True)
