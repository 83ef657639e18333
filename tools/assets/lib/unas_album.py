"""The nail salon's care tools, album button and photo frame (Twemoji for soap, sponge, cream and camera).

One atlas "unas/album" of the care tools dragged from the strip ("herramienta-jabon", ...
"herramienta-secador") and the photo screen's buttons, a single "unas/marco" (the album viewer's
601 x 857 frame with a transparent hole) and the data record "unas/marco" with the hole's centre
and size in the frame's canvas (centre at (0, 0), y up).
"""
import math

from PIL import ImageChops

from art import Mask, blank, over, paint, shadow, star_points, vgrad
import unas
from unas import disc_button, glyph_back

ATLAS = "unas/album"
MARCO_W, MARCO_H = 601, 857
HUECO_POS = (0, 22)
HUECO_TAM = (497, 705)


def _drop_shadow(img, blur=5):
    return over(shadow(img, blur, (90, 30, 70, 70), (0, 6)), img)


def towel(size=220):
    """A folded pink towel with two stripes."""
    img = blank(size, size)
    m = Mask(size, size).rrect(24, 58, size - 24, size - 46, 26).result()
    img = over(img, paint(m, vgrad(size, size, [(0, "#FFC3DC"), (1, "#FF86B8")])))
    fold = Mask(size, size).rrect(24, 58, size - 24, 96, 22).result()
    img = over(img, paint(fold, (255, 255, 255, 110)))
    stripes = Mask(size, size)
    for y in (128, 148):
        stripes.rrect(24, y, size - 24, y + 9, 4)
    img = over(img, paint(stripes.result(), (255, 255, 255, 200)))
    return _drop_shadow(img)


def clipper(size=220):
    """A nail clipper seen from above: two silver jaws and a lever."""
    img = blank(size, size)
    body = Mask(size, size)
    body.rrect(44, 92, 176, 128, 18)
    body.rrect(44, 124, 176, 150, 14)
    img = over(img, paint(body.result(), vgrad(size, size, [(0, "#F2F4F8"), (1, "#9AA3B5")])))
    lever = Mask(size, size)
    lever.line([(70, 86), (170, 60)], 18)
    lever.ellipse(70, 100, 12)
    img = over(img, paint(lever.result(), vgrad(size, size, [(0, "#FFFFFF"), (1, "#B7BECC")])))
    jaw = Mask(size, size).rrect(170, 100, 186, 142, 6).result()
    img = over(img, paint(jaw, (110, 118, 135, 255)))
    return _drop_shadow(img)


def nail_file(size=220):
    """A long emery board, tilted."""
    img = blank(size, size)
    m = Mask(size, size)
    m.line([(40, 180), (180, 40)], 36)
    img = over(img, paint(m.result(), vgrad(size, size, [(0, "#FFD6A5"), (1, "#F29E6B")])))
    grit = Mask(size, size)
    for k in range(9):
        t = 0.12 + k * 0.09
        x, y = 40 + 140 * t, 180 - 140 * t
        grit.ellipse(x + 5, y + 5, 3)
        grit.ellipse(x - 6, y - 4, 2.5)
    img = over(img, paint(grit.result(), (190, 110, 70, 200)))
    return _drop_shadow(img)


def dryer(size=220):
    """A hair dryer: a round body, a nozzle to the right and a handle."""
    img = blank(size, size)
    m = Mask(size, size)
    m.ellipse(86, 86, 58)
    m.rrect(110, 64, 200, 108, 14)
    m.line([(78, 130), (58, 200)], 34)
    img = over(img, paint(m.result(), vgrad(size, size, [(0, "#C6A8FF"), (1, "#8C5CF0")])))
    ring = Mask(size, size)
    ring.ellipse(86, 86, 30)
    img = over(img, paint(ring.result(), (255, 255, 255, 160)))
    vents = Mask(size, size)
    for k in range(3):
        vents.rrect(196, 70 + k * 12, 206, 76 + k * 12, 3)
    img = over(img, paint(vents.result(), (255, 255, 255, 220)))
    return _drop_shadow(img)


def on_disc(c, code, size, top, bottom):
    img = disc_button(size, top, bottom)
    g = c.emoji(code, int(size * 0.56))
    return over(img, g, ((size - g.width) // 2, (size - g.height) // 2))


def frame():
    """The album viewer's frame: a rounded gradient border with hearts and stars, a clear hole."""
    w, h = MARCO_W, MARCO_H
    img = blank(w, h)
    outer = Mask(w, h).rrect(6, 6, w - 6, h - 6, 60).result()
    img = over(img, shadow(paint(outer, (0, 0, 0, 255)), 6, (90, 30, 70, 70), (0, 4)))
    img = over(img, paint(outer, vgrad(w, h, [(0, "#FFB3D9"), (0.5, "#D7A8FF"), (1, "#9FD8FF")])))
    rim = Mask(w, h).rrect(20, 20, w - 20, h - 20, 48).result()
    img = over(img, paint(rim, (255, 255, 255, 90)))
    deco = Mask(w, h)
    for k in range(10):
        a = k / 10 * 2 * math.pi
        x = w / 2 + math.cos(a) * (w / 2 - 26)
        y = h / 2 + math.sin(a) * (h / 2 - 26)
        deco.poly(star_points(x, y, 15, 6, n=5))
    img = over(img, paint(deco.result(), (255, 255, 255, 230)))
    # the hole: the photo shows through it (y down in the picture)
    cx = w / 2 + HUECO_POS[0]
    cy = h / 2 - HUECO_POS[1]
    hw, hh = HUECO_TAM[0] / 2, HUECO_TAM[1] / 2
    hole = Mask(w, h).rrect(cx - hw, cy - hh, cx + hw, cy + hh, 34).result()
    alpha = img.getchannel("A")
    img.putalpha(ImageChops.subtract(alpha, hole))
    return img


def build(c, shapes):
    unas.SHAPES.update(shapes)
    items = []

    def add(name, img):
        items.append((f"{ATLAS}/{name}", img, {}))

    add("herramienta-jabon", c.emoji("1f9fc", 200))
    add("herramienta-esponja", c.emoji("1f9fd", 200))
    add("herramienta-toalla", towel())
    add("herramienta-cortaunas", clipper())
    add("herramienta-lima", nail_file())
    add("herramienta-crema", c.emoji("1f9f4", 200))
    add("herramienta-secador", dryer())
    add("boton-album", on_disc(c, "1f4f7", 232, "#B9E6FF", "#5B8CFF"))
    add("boton-otra-vez", disc_button(232, "#FFB1D3", "#FF5FA2", glyph_back))
    c.pack.atlas(ATLAS, items, width=1024)
    c.pack.single("unas/marco", frame())
    c.pack.data("unas/marco", {"ancho": MARCO_W, "alto": MARCO_H, "huecoPos": list(HUECO_POS),
                               "huecoTam": list(HUECO_TAM)})
