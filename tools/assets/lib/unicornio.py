"""The unicorn-care game's art and sounds: the figure's parts drawn to its art space, clothes,
rooms, tools and treats (Twemoji where one fits, the rest drawn here), synthesised sounds.

Everything lives in the game's folder "juegos/unicornio" (the game frame's loader reads it): the
trimmed atlases "UNICORNGAME-figura", "UNICORNGAME-grandes" and "UNICORNGAME-cosas" (sprites
"UNICORNGAME-..."), the four backgrounds as textures of their own (one-sprite atlases), and the
clips by their names. The full heart "UNICORNGAME-corazon-lleno" lives in the shared set
"juegos/comun". No music of its own: the home screen's song carries on.

The figure's parts are drawn in art units (823 x 1072 for the whole unicorn) divided by their
table scale, so a part drawn at its pixel size x scale lands where the game's tables put it.
"""
import math

import numpy as np
from PIL import Image, ImageFilter

import audio
from art import Mask, blank, over, paint, radial, rgba, shadow, star_points, snowflake, vgrad

CARPETA = "juegos/unicornio"
P = "UNICORNGAME-"

LINE = "#8E72C9"        # the figure's outline
WHITE = "#FFFFFF"
SHADE = "#EFE4FF"
HOOF = "#C7A4F5"
MANE = ["#FF8FC8", "#C39BFF", "#8FD3FF", "#FFE08A"]
INK = "#4A3566"


def shaded(mask, top=WHITE, bottom=SHADE, rim=LINE, rim_w=5):
    """A body of mask with a soft top-to-bottom shade and an outline."""
    w, h = mask.size
    grown = mask.filter(ImageFilter.MaxFilter(2 * rim_w + 1))
    img = paint(grown, rgba(rim))
    return over(img, paint(mask, vgrad(w, h, [(0, top), (1, bottom)])))


def blob_mask(w, h, circles):
    m = Mask(w, h)
    for cx, cy, rx, ry in circles:
        m.ellipse(cx, cy, rx, ry)
    return m.result()


# ---- the figure ---------------------------------------------------------------------------------
# Pixel sizes: art size / table scale. Art boxes chosen so the parts meet at the tables' centres.

def cuerpo():
    """560 x 320: the torso, seen from the front, its chest rising to the neck."""
    w, h = 560, 320
    m = blob_mask(w, h, [(280, 150, 262, 118), (300, 70, 120, 80)])
    img = shaded(m)
    belly = Mask(w, h).ellipse(280, 190, 170, 70).result()
    return over(img, paint(belly, (255, 255, 255, 170)))


def pata(w, h, hoof_h):
    """A rounded leg with a lilac hoof."""
    m = Mask(w, h).rrect(w * 0.16, 6, w * 0.84, h - 6, w * 0.3).result()
    img = shaded(m)
    hoof = Mask(w, h).rrect(w * 0.16, h - 6 - hoof_h, w * 0.84, h - 6, w * 0.28).result()
    hoof = Image.fromarray(np.minimum(np.asarray(hoof), np.asarray(m)), "L")
    img = over(img, paint(hoof, rgba(HOOF)))
    shine = Mask(w, h).ellipse(w * 0.38, h * 0.3, w * 0.08, h * 0.16).result()
    return over(img, paint(shine, (255, 255, 255, 200)))


def cola():
    """260 x 340: a rainbow tail whose base sits at the left, low (the wag pivot)."""
    w, h = 260, 340
    img = blank(w, h)
    strands = [(0, [(10, 200), (70, 150), (150, 80), (220, 40)], 46),
               (1, [(10, 215), (90, 190), (170, 140), (235, 120)], 44),
               (2, [(10, 230), (90, 240), (160, 230), (225, 210)], 42),
               (3, [(12, 245), (70, 285), (140, 310), (200, 318)], 38)]
    for colour, pts, width in strands:
        m = Mask(w, h).line(pts, width).result()
        img = over(img, paint(m.filter(ImageFilter.MaxFilter(7)), rgba(LINE)))
        img = over(img, paint(m, rgba(MANE[colour])))
    return img


def oreja():
    """130 x 250: an ear pointing up, pink inside; its long root hides behind the head."""
    w, h = 130, 250
    outer = Mask(w, h).poly([(65, 8), (122, 150), (110, 242), (20, 242), (8, 150)]).result()
    outer = outer.filter(ImageFilter.GaussianBlur(4)).point(lambda v: 255 if v > 110 else v * 2)
    img = shaded(outer)
    inner = Mask(w, h).poly([(65, 40), (98, 150), (65, 178), (32, 150)]).result()
    return over(img, paint(inner.filter(ImageFilter.GaussianBlur(3)), rgba("#FFC2DE")))


def cuerno():
    """120 x 240: a golden spiral horn."""
    w, h = 120, 240
    m = Mask(w, h).poly([(60, 6), (104, 228), (16, 228)]).result()
    m = m.filter(ImageFilter.GaussianBlur(3)).point(lambda v: 255 if v > 100 else v * 2)
    img = shaded(m, "#FFE9A8", "#F5B83D", "#C98A1E", 4)
    bands = Mask(w, h)
    for i in range(5):
        y = 60 + i * 38
        bands.line([(60 - (y - 6) * 0.2, y), (60 + (y - 6) * 0.2, y - 16)], 6)
    band = Image.fromarray(np.minimum(np.asarray(bands.result()), np.asarray(m)), "L")
    return over(img, paint(band, rgba("#E39A1C")))


def cabeza():
    """620 x 560 (drawn x 1.07): the face a little left of centre, the mane flowing on the right.

    Centred on the table's (382, 460), so picture pixel = (art - (50, 160)) / 1.07."""
    w, h = 620, 560

    def px(ax, ay):
        return (ax - 50) / 1.07, (ay - 160) / 1.07

    fx, fy = px(350, 470)
    mx, my = px(360, 640)
    img = blank(w, h)
    # mane behind the face, top and right
    curls = [(px(300, 215), 70), (px(420, 205), 74), (px(530, 240), 72), (px(610, 320), 70),
             (px(640, 420), 66), (px(630, 520), 60), (px(600, 610), 52)]
    for i, ((cx, cy), r) in enumerate(curls):
        m = Mask(w, h).ellipse(cx, cy, r).result()
        img = over(img, paint(m.filter(ImageFilter.MaxFilter(9)), rgba(LINE)))
        img = over(img, paint(m, rgba(MANE[i % 4])))
    face = blob_mask(w, h, [(fx, fy, 250, 210), (mx, my, 150, 84)])
    img = over(img, shaded(face))
    muzzle = Mask(w, h).ellipse(mx, my, 138, 74).result()
    img = over(img, paint(muzzle, rgba("#FFE6F2")))
    for nx in (px(322, 640)[0], px(398, 640)[0]):
        img = over(img, paint(Mask(w, h).ellipse(nx, my - 6, 10, 7).result(), rgba("#D9A3C8")))
    for cx in (px(185, 615)[0], px(525, 615)[0]):
        img = over(img, paint(Mask(w, h).ellipse(cx, px(0, 615)[1], 46, 28).result(), (255, 150, 190, 150)))
    # a forelock over the brow, in front of the face
    for i, (ax, ay, r) in enumerate([(300, 250, 50), (365, 240, 46), (250, 280, 36)]):
        cx, cy = px(ax, ay)
        m = Mask(w, h).ellipse(cx, cy, r).result()
        img = over(img, paint(m.filter(ImageFilter.MaxFilter(7)), rgba(LINE)))
        img = over(img, paint(m, rgba(MANE[(i + 1) % 4])))
    return img


def ojos(estado):
    """294 x 110: the eye pair (2.05 x 294 spans both eye anchors); each half holds one eye."""
    w, h = 294, 110
    img = blank(w, h)
    for cx in (73.5, 220.5):
        if estado == "abiertos":
            eye = Mask(w, h).ellipse(cx, 58, 30, 38).result()
            img = over(img, paint(eye, rgba("#3B2A5C")))
            iris = Mask(w, h).ellipse(cx, 66, 22, 26).result()
            img = over(img, paint(iris, rgba("#7A4FC9")))
            img = over(img, paint(Mask(w, h).ellipse(cx - 10, 44, 10, 12).result(), rgba(WHITE)))
            img = over(img, paint(Mask(w, h).ellipse(cx + 10, 76, 5).result(), rgba(WHITE)))
            lash = Mask(w, h)
            side = -1 if cx < w / 2 else 1
            lash.line([(cx + side * 22, 30), (cx + side * 40, 14)], 6)
            lash.line([(cx + side * 30, 40), (cx + side * 48, 30)], 6)
            img = over(img, paint(lash.result(), rgba("#3B2A5C")))
        elif estado == "cerrados":
            m = Mask(w, h).arc_line(cx, 46, 30, 20, 160, 8).result()
            img = over(img, paint(m, rgba("#3B2A5C")))
        else:  # felices: happy upturned arcs
            m = Mask(w, h).arc_line(cx, 72, 30, 200, 340, 9).result()
            img = over(img, paint(m, rgba("#3B2A5C")))
    return img


def boca(estado):
    if estado == "sonrisa":
        w, h = 96, 48
        return paint(Mask(w, h).arc_line(48, 4, 38, 30, 150, 8).result(), rgba("#B0487E"))
    if estado == "abierta":
        w, h = 86, 76
        img = paint(Mask(w, h).ellipse(43, 34, 38, 32).result(), rgba("#B0487E"))
        tongue = Mask(w, h).ellipse(43, 52, 24, 16).result()
        return over(img, paint(tongue, rgba("#FF8FB0")))
    if estado == "o":
        w, h = 56, 60
        img = paint(Mask(w, h).ellipse(28, 30, 22, 26).result(), rgba("#B0487E"))
        return over(img, paint(Mask(w, h).ellipse(28, 36, 12, 12).result(), rgba("#7A2852")))
    w, h = 96, 44  # masticando: cheeks puffed, a wavy closed mouth
    m = Mask(w, h).line([(10, 24), (30, 14), (48, 26), (66, 14), (86, 24)], 8).result()
    return paint(m, rgba("#B0487E"))


# ---- clothes (drawn to the figure's clothing anchors) ------------------------------------------

def hue(img, colour):
    """img recoloured towards colour, keeping its light and dark."""
    arr = np.asarray(img).astype(np.float64)
    lum = (0.3 * arr[..., 0] + 0.59 * arr[..., 1] + 0.11 * arr[..., 2]) / 255
    c = np.array(rgba(colour)[:3], dtype=np.float64)
    rgb = np.clip(c[None, None, :] * (0.35 + 0.9 * lum[..., None]), 0, 255)
    out = np.dstack([rgb, arr[..., 3]]).astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def trim(img):
    box = img.getchannel("A").point(lambda v: 255 if v > 8 else 0).getbbox()
    return img.crop(box) if box else img


def corona_flores(e):
    w, h = 250, 150
    img = blank(w, h)
    band = Mask(w, h).arc_line(125, -40, 150, 40, 140, 14).result()
    img = over(img, paint(band, rgba("#6CC57A")))
    for i, code in enumerate(["1f338", "1f33c", "1f337", "1f33c", "1f338"]):
        a = math.radians(40 + i * 25)
        x, y = 125 + 150 * math.cos(a), -40 + 150 * math.sin(a)
        f = e(code, 64)
        img.alpha_composite(f, (int(x - 32), int(y - 40)))
    return trim(img)


def tiara():
    w, h = 250, 140
    m = Mask(w, h)
    m.poly([(20, 130), (40, 70), (80, 100), (125, 20), (170, 100), (210, 70), (230, 130)])
    img = shaded(m.result(), "#F2F6FF", "#B9C6E8", "#7D8DB8", 4)
    for x, y, r, col in ((125, 60, 16, "#FF7FB8"), (62, 98, 10, "#8FD3FF"), (188, 98, 10, "#8FD3FF")):
        img = over(img, paint(Mask(w, h).ellipse(x, y, r).result(), rgba(col)))
    return img


def gorro_fiesta():
    w, h = 200, 230
    m = Mask(w, h).poly([(100, 10), (180, 215), (20, 215)]).result()
    img = shaded(m, "#8FD3FF", "#5AA8E8", "#3C7CC0", 4)
    dots = Mask(w, h)
    for x, y in ((90, 90), (120, 140), (70, 170), (130, 195), (100, 120)):
        dots.ellipse(x, y, 9)
    img = over(img, paint(Image.fromarray(np.minimum(np.asarray(dots.result()), np.asarray(m)), "L"), rgba("#FFE08A")))
    img = over(img, paint(Mask(w, h).ellipse(100, 16, 18).result(), rgba("#FF8FC8")))
    return img


def lentes(kind):
    """520 x 200: lenses on both eyes (art x 198 and 499 around the anchor at 370)."""
    w, h = 520, 200
    cl, cr, cy = 88, 389, 83
    img = blank(w, h)
    frame = {"redondos": "#FF6FB0", "corazones": "#E0457A", "estrellas": "#F2B632", "sol": "#3B2A5C"}[kind]
    glass = {"redondos": (200, 235, 255, 120), "corazones": (255, 180, 210, 140),
             "estrellas": (255, 240, 170, 130), "sol": (40, 30, 70, 230)}[kind]
    for cx in (cl, cr):
        m = Mask(w, h)
        if kind == "corazones":
            m.ellipse(cx - 38, cy - 20, 46).ellipse(cx + 38, cy - 20, 46).poly(
                [(cx - 82, cy - 5), (cx + 82, cy - 5), (cx, cy + 80)])
        elif kind == "estrellas":
            m.poly(star_points(cx, cy + 6, 96, 46))
        else:
            m.ellipse(cx, cy, 82, 76)
        lens = m.result()
        img = over(img, paint(lens.filter(ImageFilter.MaxFilter(15)), rgba(frame)))
        img = Image.alpha_composite(img, paint(lens, glass)) if kind == "sol" else over(img, paint(lens, glass))
    bridge = Mask(w, h).arc_line((cl + cr) / 2, cy + 30, 70, 220, 320, 12).result()
    img = over(img, paint(bridge, rgba(frame)))
    return img


def collar(kind):
    """290 x 150: a necklace hanging in a curve."""
    w, h = 290, 150
    img = blank(w, h)
    pts = [(10 + 270 * i / 12, 20 + 80 * math.sin(math.pi * i / 12)) for i in range(13)]
    if kind == "perlas":
        for x, y in pts:
            img = over(img, paint(Mask(w, h).ellipse(x, y, 14).result(), rgba("#FFF8F0")))
            img = over(img, paint(Mask(w, h).ellipse(x - 4, y - 4, 5).result(), rgba(WHITE)))
        img = over(img, shadow(img, 2, (120, 100, 140, 120), (0, 2)))
    elif kind == "corazon":
        img = over(img, paint(Mask(w, h).line(pts, 6).result(), rgba("#E8B030")))
        m = Mask(w, h).ellipse(132, 112, 18).ellipse(158, 112, 18).poly([(116, 118), (174, 118), (145, 146)]).result()
        img = over(img, paint(m, rgba("#FF4F8B")))
    elif kind == "flores":
        for i, (x, y) in enumerate(pts):
            col = ["#FF8FC8", "#FFE08A", "#C39BFF"][i % 3]
            m = Mask(w, h)
            for k in range(5):
                a = math.radians(k * 72)
                m.ellipse(x + 9 * math.cos(a), y + 9 * math.sin(a), 8)
            img = over(img, paint(m.result(), rgba(col)))
            img = over(img, paint(Mask(w, h).ellipse(x, y, 5).result(), rgba("#FFB02E")))
    else:  # cascabel: a ribbon with a bell
        img = over(img, paint(Mask(w, h).line(pts, 16).result(), rgba("#FF6F9E")))
        img = over(img, paint(Mask(w, h).ellipse(145, 118, 24).result(), rgba("#F5C242")))
        img = over(img, paint(Mask(w, h).line([(133, 124), (157, 124)], 4).result(), rgba("#A8741A")))
    return img


def ropa(e):
    lazo = e("1f380", 170)
    corona = e("1f451", 250)
    return {
        "corona-1": corona, "corona-2": tiara(), "corona-3": corona_flores(e), "corona-4": gorro_fiesta(),
        "mono-1": lazo, "mono-2": hue(lazo, "#6FB8FF"), "mono-3": hue(lazo, "#FFD24D"), "mono-4": hue(lazo, "#B58CFF"),
        "lentes-1": lentes("redondos"), "lentes-2": lentes("corazones"), "lentes-3": lentes("estrellas"),
        "lentes-4": lentes("sol"),
        "collar-1": collar("perlas"), "collar-2": collar("corazon"), "collar-3": collar("flores"),
        "collar-4": collar("cascabel"),
    }


# ---- rooms and furniture ------------------------------------------------------------------------

def fondo(top, bottom, floor, tile=None):
    """414 x 896 (a third of the design screen, drawn covering): a wall and a floor."""
    w, h = 414, 896
    img = vgrad(w, h, [(0, top), (0.68, bottom), (0.68, floor), (1, floor)])
    if tile:
        m = Mask(w, h)
        for y in range(0, int(h * 0.68), 46):
            m.line([(0, y), (w, y)], 2)
        for x in range(0, w, 46):
            m.line([(x, 0), (x, h * 0.68)], 2)
        img = over(img, paint(m.result(), rgba(tile, 110)))
    else:
        m = Mask(w, h)
        for i in range(12):
            x, y = (i * 97) % w, 40 + (i * 61) % int(h * 0.6)
            m.poly(star_points(x, y, 12, 5))
        img = over(img, paint(m.result(), (255, 255, 255, 110)))
    board = Mask(w, h).rrect(-10, h * 0.68 - 6, w + 10, h * 0.68 + 10, 4).result()
    return over(img, paint(board, (255, 255, 255, 150)))


def panel(w, h, r, fill, rim, lip=None):
    img = paint(Mask(w, h).rrect(4, 4, w - 4, h - 4, r).result(), rgba(rim))
    img = over(img, paint(Mask(w, h).rrect(12, 12, w - 12, h - 12 - (lip or 0), r - 8).result(),
                          fill if isinstance(fill, tuple) else rgba(fill)))
    return img


def tarjeta(top, bottom):
    w, h = 520, 500
    img = paint(Mask(w, h).rrect(6, 6, w - 6, h - 6, 70).result(), rgba(WHITE))
    inner = Mask(w, h).rrect(22, 22, w - 22, h - 22, 56).result()
    img = over(img, paint(inner, vgrad(w, h, [(0, top), (1, bottom)])))
    return over(shadow(img, 8, (80, 40, 110, 70), (0, 8)), img)


def tapete_unicornio():
    w, h = 900, 250
    img = paint(Mask(w, h).ellipse(450, 125, 440, 115).result(), rgba("#FFB3D6"))
    img = over(img, paint(Mask(w, h).ellipse(450, 125, 400, 95).result(), rgba("#FFD3E8")))
    dots = Mask(w, h)
    for i in range(10):
        a = i * 2 * math.pi / 10
        dots.ellipse(450 + 330 * math.cos(a), 125 + 70 * math.sin(a), 12)
    return over(img, paint(dots.result(), rgba(WHITE)))


def bandeja():
    w, h = 580, 160
    img = paint(Mask(w, h).rrect(2, 2, w - 2, h - 2, 50).result(), rgba("#E2D4FF"))
    img = over(img, paint(Mask(w, h).rrect(8, 8, w - 8, h - 18, 44).result(), rgba("#FFFFFF", 240)))
    return img


def columna():
    w, h = 135, 520
    return panel(w, h, 60, (255, 255, 255, 220), "#E2D4FF")


def tina_atras():
    w, h = 940, 190
    img = paint(Mask(w, h).ellipse(470, 95, 460, 90).result(), rgba("#8FD8FF"))
    img = over(img, paint(Mask(w, h).ellipse(470, 80, 420, 60).result(), rgba("#BDEBFF")))
    wave = Mask(w, h)
    for i in range(6):
        wave.arc_line(150 + i * 130, 90, 40, 200, 340, 6)
    return over(img, paint(wave.result(), (255, 255, 255, 180)))


def tina_frente():
    w, h = 1000, 564
    body = Mask(w, h)
    body.rrect(20, 40, w - 20, 470, 150)
    body.rrect(20, 40, w - 20, 200, 40)
    img = shaded(body.result(), "#FFFFFF", "#DCEBFF", "#7FA8D9", 6)
    rim = Mask(w, h).rrect(0, 20, w, 80, 40).result()
    img = over(img, shaded(rim, "#FFFFFF", "#EAF3FF", "#7FA8D9", 5))
    for x in (150, 850):
        foot = Mask(w, h).ellipse(x, 500, 60, 50).result()
        img = over(img, shaded(foot, "#FFE08A", "#F0B43C", "#C98A1E", 4))
    bubbles = Mask(w, h)
    for x, y, r in ((200, 260, 30), (260, 320, 18), (760, 280, 26), (700, 340, 14), (480, 380, 20)):
        bubbles.ellipse(x, y, r)
    return over(img, paint(bubbles.result(), (180, 220, 255, 160)))


def tapete_bano():
    w, h = 940, 404
    img = paint(Mask(w, h).rrect(10, 10, w - 10, h - 10, 120).result(), rgba("#8FE3C8"))
    img = over(img, paint(Mask(w, h).rrect(40, 40, w - 40, h - 40, 100).result(), rgba("#BFF3E1")))
    stripes = Mask(w, h)
    for x in range(80, w - 60, 60):
        stripes.line([(x, 60), (x, h - 60)], 10)
    inner = Mask(w, h).rrect(40, 40, w - 40, h - 40, 100).result()
    st = Image.fromarray(np.minimum(np.asarray(stripes.result()), np.asarray(inner)), "L")
    return over(img, paint(st, (255, 255, 255, 120)))


def lodo(seed):
    rng = np.random.default_rng(seed)
    w, h = 150, 130
    circles = [(75, 65, 48, 40)] + [(75 + rng.uniform(-45, 45), 65 + rng.uniform(-35, 35), rng.uniform(12, 26),
                                     rng.uniform(12, 24)) for _ in range(6)]
    m = blob_mask(w, h, circles)
    img = paint(m, rgba("#8A5A3A"))
    return over(img, paint(Mask(w, h).ellipse(60, 50, 16, 10).result(), rgba("#B07C55")))


def espuma(seed):
    rng = np.random.default_rng(seed)
    w, h = 220, 158
    img = blank(w, h)
    for _ in range(9):
        x, y, r = rng.uniform(45, 175), rng.uniform(45, 113), rng.uniform(26, 44)
        m = Mask(w, h).ellipse(x, y, r).result()
        img = over(img, paint(m.filter(ImageFilter.MaxFilter(5)), rgba("#BFD9FF")))
        img = over(img, paint(m, rgba(WHITE)))
        img = over(img, paint(Mask(w, h).ellipse(x - r * 0.35, y - r * 0.35, r * 0.22).result(), rgba("#E8F3FF")))
    return img


def burbuja(r):
    s = int(r * 2 + 8)
    img = paint(Mask(s, s).ellipse(s / 2, s / 2, r).result(), (170, 220, 255, 90))
    img = over(img, paint(Mask(s, s).arc_line(s / 2, s / 2, r - 3, 0, 360, 4, steps=64).result(), (130, 190, 255, 220)))
    return over(img, paint(Mask(s, s).ellipse(s / 2 - r * 0.4, s / 2 - r * 0.4, r * 0.2).result(), rgba(WHITE)))


def chorro():
    w, h = 190, 210
    img = blank(w, h)
    for i, x in enumerate((40, 70, 95, 120, 150)):
        m = Mask(w, h).line([(95 + (x - 95) * 0.3, 6), (x, 200)], 10 - abs(i - 2) * 2).result()
        img = over(img, paint(m, (120, 200, 255, 200)))
    return img


def destello(size, pts=4):
    m = Mask(size, size).poly(star_points(size / 2, size / 2, size * 0.48, size * 0.12, n=pts, rot=-90))
    img = paint(m.result(), rgba("#FFE97A"))
    return over(img, paint(Mask(size, size).ellipse(size / 2, size / 2, size * 0.1).result(), rgba(WHITE)))


def toalla():
    w, h = 200, 220
    img = panel(w, h, 30, "#FFB3D6", "#E87FB0")
    stripes = Mask(w, h)
    for y in (60, 160):
        stripes.rrect(12, y, w - 12, y + 16, 4)
    img = over(img, paint(stripes.result(), rgba(WHITE)))
    fringe = Mask(w, h)
    for x in range(20, w - 10, 20):
        fringe.line([(x, h - 14), (x, h - 2)], 5)
    return over(img, paint(fringe.result(), rgba("#E87FB0")))


def secador():
    """The dryer's nozzle points left (its tip is left of and above its centre)."""
    w, h = 260, 250
    m = Mask(w, h)
    m.ellipse(150, 80, 90, 70)
    m.rrect(10, 50, 160, 110, 20)
    body = shaded(m.result(), "#C39BFF", "#9A6FE8", "#6B45B8", 5)
    handle = Mask(w, h).rrect(130, 120, 190, 245, 26).result()
    img = over(shaded(handle, "#9A6FE8", "#7E55D0", "#6B45B8", 5), body)
    img = over(img, paint(Mask(w, h).ellipse(150, 80, 34).result(), rgba("#FFE08A")))
    return img


def cepillo_pelo():
    w, h = 160, 260
    head = Mask(w, h).ellipse(80, 75, 70, 70).result()
    img = shaded(head, "#FF9BC8", "#F06FA8", "#C0407C", 5)
    pad = Mask(w, h).ellipse(80, 75, 52).result()
    img = over(img, paint(pad, rgba("#FFE6F2")))
    dots = Mask(w, h)
    for i in range(-2, 3):
        for k in range(-2, 3):
            if i * i + k * k <= 5:
                dots.ellipse(80 + i * 18, 75 + k * 18, 4)
    img = over(img, paint(dots.result(), rgba("#C0407C")))
    handle = Mask(w, h).rrect(62, 140, 98, 255, 18).result()
    return over(shaded(handle, "#FF9BC8", "#F06FA8", "#C0407C", 5), img)


def pinzas():
    """The tweezers' tips point down and left."""
    w, h = 200, 240
    m = Mask(w, h)
    m.line([(170, 20), (40, 200)], 20)
    m.line([(185, 40), (60, 215)], 20)
    img = shaded(m.result(), "#E6ECF5", "#AAB6C8", "#6F7C92", 4)
    return img


def pasta():
    """A toothpaste tube, its cap up and right (the tip)."""
    w, h = 200, 230
    tube = Mask(w, h).poly([(20, 200), (60, 220), (170, 70), (130, 40)]).result()
    img = shaded(tube, "#FFFFFF", "#DDF3FF", "#5AA8E8", 5)
    band = Mask(w, h).poly([(60, 150), (90, 170), (130, 115), (100, 95)]).result()
    img = over(img, paint(band, rgba("#7FD3B0")))
    cap = Mask(w, h).rrect(135, 20, 185, 70, 10).result()
    return over(img, shaded(cap, "#7FD3B0", "#4FB88C", "#2F8A64", 4))


def vaso():
    w, h = 170, 220
    glass = Mask(w, h).poly([(10, 10), (160, 10), (140, 210), (30, 210)]).result()
    img = paint(glass, (220, 240, 255, 150))
    water = Mask(w, h).poly([(22, 70), (148, 70), (140, 204), (30, 204)]).result()
    img = over(img, paint(water, (120, 200, 255, 200)))
    rim = Mask(w, h).line([(10, 10), (160, 10)], 8).result()
    img = over(img, paint(rim, rgba("#8FC3E8")))
    outline = Mask(w, h).line([(10, 10), (30, 210), (140, 210), (160, 10)], 6, round_caps=True).result()
    return over(img, paint(outline, rgba("#8FC3E8")))


def barra_corazones():
    return panel(760, 141, 60, (255, 255, 255, 230), "#FFC2DE")


def base_pastelito():
    """600 wide cupcake units, as drawn: the wrapper and the cake top."""
    w, h = 560, 460
    cake = Mask(w, h).ellipse(280, 140, 250, 130).result()
    img = shaded(cake, "#F6D7A8", "#E0A96A", "#A8743F", 6)
    wrap = Mask(w, h).poly([(30, 150), (530, 150), (470, 450), (90, 450)]).result()
    img = over(img, shaded(wrap, "#FF9BC8", "#E56FA5", "#B0487E", 6))
    pleats = Mask(w, h)
    for i in range(1, 8):
        x0 = 30 + i * 62.5
        pleats.line([(x0, 160), (90 + i * 47.5, 440)], 6)
    band = Image.fromarray(np.minimum(np.asarray(pleats.result()), np.asarray(wrap)), "L")
    return over(img, paint(band, rgba("#FFC2DE")))


def glaseado(colour):
    w, h = 600, 420
    m = blob_mask(w, h, [(300, 300, 290, 110), (300, 210, 220, 100), (300, 130, 140, 80), (300, 60, 60, 50)])
    img = shaded(m, colour, colour, "#FFFFFF", 6)
    shine = Mask(w, h).ellipse(220, 200, 60, 24).result()
    return over(img, paint(shine, (255, 255, 255, 140)))


def chispas():
    rng = np.random.default_rng(7)
    w, h = 400, 260
    img = blank(w, h)
    for _ in range(40):
        x, y = rng.uniform(20, 380), rng.uniform(20, 240)
        a = rng.uniform(0, math.pi)
        col = ["#FF5FA0", "#5FC8FF", "#FFD24D", "#7FE08A", "#B58CFF"][int(rng.integers(5))]
        m = Mask(w, h).line([(x - 10 * math.cos(a), y - 10 * math.sin(a)), (x + 10 * math.cos(a), y + 10 * math.sin(a))], 8)
        img = over(img, paint(m.result(), rgba(col)))
    return img


def vela():
    w, h = 74, 200
    stick = Mask(w, h).rrect(17, 70, 57, 198, 8).result()
    img = shaded(stick, "#8FD3FF", "#5AA8E8", "#3C7CC0", 3)
    stripes = Mask(w, h)
    for y in (95, 130, 165):
        stripes.line([(17, y), (57, y - 14)], 8)
    img = over(img, paint(Image.fromarray(np.minimum(np.asarray(stripes.result()), np.asarray(stick)), "L"), rgba(WHITE)))
    flame = Mask(w, h).ellipse(37, 40, 16, 28).result()
    img = over(img, paint(flame, rgba("#FFB02E")))
    return over(img, paint(Mask(w, h).ellipse(37, 48, 8, 14).result(), rgba("#FFF0A0")))


def boca_dentista():
    """The open mouth of the close-up, 532 x 403 (drawn x 2): lips, dark inside, tongue."""
    w, h = 532, 403
    lips = Mask(w, h).ellipse(266, 200, 262, 196).result()
    img = paint(lips, rgba("#F07BA8"))
    inside = Mask(w, h).ellipse(266, 200, 230, 168).result()
    img = over(img, paint(inside, vgrad(w, h, [(0, "#8A2F55"), (1, "#5E1B3A")])))
    tongue = Mask(w, h).ellipse(266, 300, 150, 70).result()
    img = over(img, paint(tongue, rgba("#FF8FB0")))
    return over(img, paint(Mask(w, h).line([(266, 260), (266, 330)], 6).result(), rgba("#E56F95")))


def mancha():
    w, h = 40, 33
    return paint(blob_mask(w, h, [(20, 17, 15, 12), (10, 12, 7, 6), (30, 22, 7, 6)]), rgba("#9A6A3A"))


# ---- assembled lists ----------------------------------------------------------------------------

def figura():
    parts = {"cola": cola(), "pata-trasera": pata(160, 220, 46), "cuerpo": cuerpo(),
             "pata-delantera": pata(150, 280, 56), "oreja": oreja(), "cabeza": cabeza(), "cuerno": cuerno()}
    for s in ("abiertos", "cerrados", "felices"):
        parts[f"ojos-{s}"] = ojos(s)
    for s in ("sonrisa", "abierta", "o", "masticando"):
        parts[f"boca-{s}"] = boca(s)
    return parts


def cosas(e):
    big = {
        "tarjeta-banar": tarjeta("#BDEBFF", "#8FD3FF"), "tarjeta-comer": tarjeta("#FFE6B8", "#FFCB7A"),
        "tarjeta-vestir": tarjeta("#FFD3E8", "#FFA8D0"), "tarjeta-dentista": tarjeta("#D9F5E6", "#9FE3C0"),
        "dibujo-banar": e("1f6c1", 300), "dibujo-comer": e("1f9c1", 300), "dibujo-vestir": e("1f451", 300),
        "dibujo-dentista": e("1f9b7", 300),
        "estrella-chica": e("2b50", 120), "estrella-grande": e("2b50", 340),
        "tapete-unicornio": tapete_unicornio(), "bandeja": bandeja(), "columna-ropa": columna(),
        "tina-atras": tina_atras(), "tina-frente": tina_frente(), "tapete": tapete_bano(),
    }
    small = {f"lodo-{i}": lodo(i) for i in range(1, 5)}
    small.update({f"espuma-{i}": espuma(10 + i) for i in range(1, 4)})
    small.update({"burbuja-1": e("1fae7", 128), "burbuja-2": burbuja(40), "burbuja-3": burbuja(26)})
    small.update({"gota-1": e("1f4a7", 72), "gota-2": trim(e("1f4a7", 56)), "chorro-agua": chorro()})
    small.update({"destello-1": e("2728", 120), "destello-2": destello(96)})
    # the shower is mirrored so its head sprays down and right, where the game adds the jet
    small.update({"jabon": e("1f9fc", 300), "esponja": e("1f9fd", 230),
                  "regadera": e("1f6bf", 230).transpose(Image.FLIP_LEFT_RIGHT),
                  "toalla": toalla(), "secador": secador(), "cepillo-pelo": cepillo_pelo(), "pinzas": pinzas(),
                  "pasta": pasta(), "cepillo-dientes": e("1faa5", 250), "vaso-agua": vaso(),
                  "espejito": e("1fa9e", 260)})
    small.update({"barra-corazones": barra_corazones(), "corazon-vacio": e("1f90d", 108)})
    small.update({"comida-fruta": e("1f347", 170), "comida-galleta": e("1f36a", 170),
                  "comida-lechuga": e("1f96c", 170), "manzana": e("1f34e", 170), "leche": e("1f95b", 170)})
    small.update({"base-pastelito": base_pastelito(), "glaseado-rosa": glaseado("#FFA8D0"),
                  "glaseado-azul": glaseado("#9FD8FF"), "glaseado-lila": glaseado("#CDB2FF"),
                  "chispas": chispas(), "fresa-chica": e("1f353", 170), "vela": vela(),
                  "copo-azucar": snowflake(70)})
    small.update({"boca-dentista": boca_dentista(), "diente": trim(e("1f9b7", 72)), "mancha": mancha(),
                  "bote": e("1f5d1", 280)})
    return big, small


FONDOS = {
    "fondo-bano": ("#CFF1FF", "#A8E2FF", "#E6F7FF", "#FFFFFF"),
    "fondo-comedor": ("#FFF0D9", "#FFE2B8", "#F2C894", None),
    "fondo-vestidor": ("#F3E4FF", "#E2CCFF", "#FFD3E8", None),
    "fondo-dentista": ("#DFF7EE", "#BFEFDD", "#F0FFFA", "#FFFFFF"),
}


def names():
    """Every sprite name of the game (without the pack folder), for the names list."""
    big, small = cosas(lambda code, size: blank(size, size))
    return sorted(list(FONDOS) + list(figura()) + list(ropa(lambda code, size: blank(size, size))) + list(big)
                  + list(small))


def build_art(c):
    for name, cols in FONDOS.items():
        # one texture each, as an atlas of one sprite, so the game's loader finds it in the folder
        img = fondo(*cols)
        c.pack.atlas(f"{CARPETA}/{P}{name}", [(f"{CARPETA}/{P}{name}", img, {})], width=img.width + 8)
    parts = figura()
    parts.update(ropa(c.emoji))
    c.pack.atlas(f"{CARPETA}/{P}figura", [(f"{CARPETA}/{P}{n}", img, {}) for n, img in parts.items()],
                 width=2048, trim=True)
    big, small = cosas(c.emoji)
    c.pack.atlas(f"{CARPETA}/{P}grandes", [(f"{CARPETA}/{P}{n}", img, {}) for n, img in big.items()],
                 width=2048, trim=True)
    c.pack.atlas(f"{CARPETA}/{P}cosas", [(f"{CARPETA}/{P}{n}", img, {}) for n, img in small.items()],
                 width=2048, trim=True)


# ---- sounds -------------------------------------------------------------------------------------

def seamless(x, fade_s=0.08):
    """The loop's tail crossfaded into its head, so it repeats without a click."""
    f = int(fade_s * audio.RATE)
    body, tail = x[:-f].copy(), x[-f:]
    ramp = np.linspace(0, 1, f)
    body[:f] = body[:f] * ramp + tail * (1 - ramp)
    return body


def rub(seconds, seed, lo, hi, rate, depth=0.5):
    n = int((seconds + 0.08) * audio.RATE)
    t = np.arange(n) / audio.RATE
    x = audio.lowpass(audio.noise(seconds + 0.08, seed), hi)
    x = x - audio.lowpass(x, lo)
    return x * (1 - depth + depth * (0.5 + 0.5 * np.sin(2 * np.pi * rate * t)))


def loops():
    r = audio.RATE
    out = {}
    out["regadera"] = rub(1.6, 31, 900, 7000, 3, 0.15)
    out["jabon"] = rub(1.2, 32, 500, 3500, 2.5, 0.7)
    n = int(1.68 * r)
    pops = np.zeros(n)
    rng = np.random.default_rng(33)
    for _ in range(22):
        at = int(rng.uniform(0, n - 0.1 * r))
        f = rng.uniform(700, 1600)
        pop = audio.tone(np.linspace(f, f * 1.8, int(0.06 * r)), 0.06, decay=0.02)
        pops[at:at + len(pop)] += pop * 0.5
    out["burbujas"] = pops + 0.3 * rub(1.6, 34, 1500, 6000, 1, 0.2)
    out["toalla"] = rub(1.2, 35, 300, 2500, 4, 0.8)
    t = np.arange(int(1.28 * r)) / r
    hum = np.sin(2 * np.pi * 180 * t) * 0.25 + np.sin(2 * np.pi * 360 * t) * 0.1
    out["secador"] = hum + rub(1.2, 36, 400, 5000, 0.5, 0.1)
    out["cepillo"] = rub(1.2, 37, 1200, 6000, 5, 0.8)
    out["dentista-limpiar"] = rub(1.0, 38, 2000, 8000, 8, 0.85)
    return {k: audio.normalise(seamless(v), 0.6) for k, v in out.items()}


def one_shots():
    r = audio.RATE
    out = {}
    n = int(0.9 * r)
    t = np.arange(n) / r
    pitch = 620 * np.exp(-t * 0.9) * (1 + 0.06 * np.sin(2 * np.pi * 13 * t))
    phase = 2 * np.pi * np.cumsum(pitch) / r
    voice = np.sin(phase) + 0.45 * np.sin(2 * phase) + 0.25 * np.sin(3 * phase) + 0.12 * np.sin(5 * phase)
    out["relincho"] = audio.lowpass(voice, 3500) * audio.env_adsr(n, 0.04, 0.1, 0.8, 0.3)
    crunch = audio.lowpass(audio.noise(0.35, 41), 3000) * audio.env_exp(int(0.35 * r), 0.002, 0.07)
    out["comer"] = audio.mix(0.6, (0, crunch), (0.18, crunch * 0.8), (0, 0.4 * audio.tone(200, 0.12, decay=0.04)))
    out["corazon"] = audio.mix(0.6, (0, audio.bell(1318.5, 0.4, decay=0.15)), (0.08, audio.bell(1760.0, 0.45, decay=0.2)))
    sw = audio.lowpass(audio.noise(0.3, 42), np.linspace(1500, 7000, int(0.3 * r))) * audio.env_adsr(int(0.3 * r), 0.05, 0.1, 0.5, 0.15)
    out["ponerse-ropa"] = audio.mix(0.55, (0, sw * 0.5), (0.12, audio.bell(1568.0, 0.35, decay=0.12) * 0.6),
                                    (0.2, audio.bell(2093.0, 0.35, decay=0.15) * 0.5))
    out["diente-limpio"] = audio.mix(0.8, *[(0.07 * i, audio.bell(f, 0.5, decay=0.18) * 0.6)
                                           for i, f in enumerate((2093.0, 2637.0, 3136.0, 4186.0))])
    return {k: audio.normalise(v, 0.75) for k, v in out.items()}


def sound_names():
    return sorted(["regadera", "jabon", "burbujas", "toalla", "secador", "cepillo", "dentista-limpiar",
                   "relincho", "comer", "corazon", "ponerse-ropa", "diente-limpio"])


def build_sounds(c):
    for name, sig in loops().items():
        c.sound(f"{CARPETA}/{name}", sig, loop=True)
    for name, sig in one_shots().items():
        c.sound(f"{CARPETA}/{name}", sig)
