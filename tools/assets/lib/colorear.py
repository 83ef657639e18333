"""The colouring game's art and sounds: line-art pages, patterns, brush tips, the game atlas
(cards, bottom bar, tools, swatches, panel, trash window), the background atlas, the home and
back buttons, and every clip of the game.

The builders take the pack context and a few shared drawing helpers of build.py (buttons,
panels, the waste bin) so the colouring art matches the rest of the app.
"""
import math

import numpy as np
from PIL import Image, ImageChops, ImageFilter

import art
import audio
import dibujos
from art import Mask, blank, over, paint, rgba, vgrad

OUTLINE = (30, 24, 44, 255)  # the outline colour of the game's drawn art
TOOLS = ("plumon", "brillantina", "rodillo", "pincel", "cubeta", "crayon", "borrador")


# ---------------------------------------------------------------------------------------------
# line art

def build_dibujos(c):
    keys = []
    for page in dibujos.PAGES:
        img = dibujos.render_page(page, c.work)
        sizes = dibujos.zones(img.getchannel("A"))
        # a page must split into real regions (margin, sky, ground, the drawing's parts); a gap in a
        # line lets the drawing run into the sky, and then one region takes most of the page
        big = sum(1 for s in sizes if s >= 2000)
        if big < 5 or sizes[0] > 0.65 * dibujos.W * dibujos.H:
            raise SystemExit(f"[assets] line art {page['key']}: regions do not close ({big} large, biggest {sizes[0]})")
        c.pack.texture(f"colorear/dibujos/{page['key']}", img)
        keys.append(page["key"])
    c.pack.data("colorear/dibujos", {"dibujos": keys})


# ---------------------------------------------------------------------------------------------
# patterns: seamless tiles, opaque, one tile pixel per canvas pixel at the reference width

P = 96


class Tile:
    """A supersampled mask on a torus: every shape is also drawn shifted by the tile's size."""

    def __init__(self):
        self.m = Mask(P, P)

    def _each(self, fn, x, y):
        for dx in (-P, 0, P):
            for dy in (-P, 0, P):
                fn(x + dx, y + dy)

    def ellipse(self, x, y, rx, ry=None):
        self._each(lambda a, b: self.m.ellipse(a, b, rx, ry), x, y)
        return self

    def poly(self, pts):
        for dx in (-P, 0, P):
            for dy in (-P, 0, P):
                self.m.poly([(px + dx, py + dy) for px, py in pts])
        return self

    def line(self, pts, w):
        for dx in (-P, 0, P):
            for dy in (-P, 0, P):
                self.m.line([(px + dx, py + dy) for px, py in pts], w)
        return self

    def result(self):
        return self.m.result()


def _flat(colour):
    return Image.new("RGBA", (P, P), rgba(colour))


def _heart_pts(cx, cy, s, n=40):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s / 16, cy - y * s / 16))
    return pts


def patterns():
    out = []
    # 1 diagonal candy stripes
    img = _flat("#FFFFFF")
    t = Tile()
    for k in range(-2, 3):
        o = k * 48
        t.poly([(o, 0), (o + 24, 0), (o + 24 + P, P), (o + P, P)])
    out.append(over(img, paint(t.result(), rgba("#FF6FA8"))))
    # 2 polka dots
    img = _flat("#7CC8FF")
    t = Tile()
    for x, y in ((24, 24), (72, 72)):
        t.ellipse(x, y, 13)
    out.append(over(img, paint(t.result(), rgba("#FFFFFF"))))
    # 3 hearts
    img = _flat("#FFD1E6")
    t = Tile()
    for x, y in ((24, 26), (72, 74)):
        t.poly(_heart_pts(x, y, 15))
    out.append(over(img, paint(t.result(), rgba("#F0478F"))))
    # 4 stars on the night
    img = _flat("#4B3BB8")
    t = Tile()
    for x, y, r in ((26, 28, 16), (74, 74, 16), (70, 20, 6), (20, 76, 6)):
        t.poly(art.star_points(x, y, r, r * 0.45))
    out.append(over(img, paint(t.result(), rgba("#FFD84A"))))
    # 5 gingham
    a = np.zeros((P, P, 4), dtype=np.uint8)
    a[..., 3] = 255
    band = (np.arange(P) // 16) % 2 == 0
    col = {0: (255, 255, 255), 1: (255, 170, 170), 2: (238, 80, 90)}
    idx = band[:, None].astype(int) + band[None, :].astype(int)
    for k, cval in col.items():
        a[idx == k, :3] = cval
    out.append(Image.fromarray(a, "RGBA"))
    # 6 zigzag
    img = _flat("#C8F5E4")
    t = Tile()
    for y in (16, 64):
        pts = [(x, y + (-12 if (x // 24) % 2 == 0 else 12)) for x in range(-24, P + 25, 24)]
        t.line(pts, 10)
    out.append(over(img, paint(t.result(), rgba("#1FAE8A"))))
    # 7 little flowers
    img = _flat("#A8E6A1")
    petals, centres = Tile(), Tile()
    for x, y in ((24, 24), (72, 72)):
        for k in range(5):
            ang = math.radians(-90 + 72 * k)
            petals.ellipse(x + 9 * math.cos(ang), y + 9 * math.sin(ang), 7.5)
        centres.ellipse(x, y, 5.5)
    img = over(img, paint(petals.result(), rgba("#FFFFFF")))
    out.append(over(img, paint(centres.result(), rgba("#FFC83A"))))
    # 8 rainbow bands (tiles vertically: 6 bands of 16 rows)
    a = np.zeros((P, P, 4), dtype=np.uint8)
    a[..., 3] = 255
    for k, hexc in enumerate(("#FF4D4D", "#FF9A3D", "#FFE14D", "#5FD35F", "#4DA6FF", "#A070FF")):
        a[k * 16:(k + 1) * 16, :, :3] = rgba(hexc)[:3]
    out.append(Image.fromarray(a, "RGBA"))
    # 9 snowflakes
    img = _flat("#9BDCFF")
    for x, y, s in ((24, 24, 40), (72, 72, 40)):
        flake = art.snowflake(s, (255, 255, 255, 255), arm=0.09)
        for dx in (-P, 0, P):
            for dy in (-P, 0, P):
                img = over(img, flake, (int(x - s / 2 + dx), int(y - s / 2 + dy)))
    out.append(img)
    # 10 confetti
    img = _flat("#FFFFFF")
    rng = np.random.default_rng(1610)
    for hexc in ("#FF4FA0", "#FFD800", "#22B14C", "#1E6FE0", "#FF7F27", "#7B2FBE"):
        t = Tile()
        for _ in range(3):
            x, y = rng.uniform(0, P), rng.uniform(0, P)
            if rng.random() < 0.5:
                t.ellipse(x, y, rng.uniform(4, 6))
            else:
                ang = rng.uniform(0, math.pi)
                dx, dy = 7 * math.cos(ang), 7 * math.sin(ang)
                t.line([(x - dx, y - dy), (x + dx, y + dy)], 5)
        img = over(img, paint(t.result(), rgba(hexc)))
    out.append(img)
    return [i.convert("RGB") for i in out]


def build_patrones(c):
    for i, img in enumerate(patterns(), start=1):
        c.pack.texture(f"colorear/patrones/patron-{i}", img, wrap="repeat")


# ---------------------------------------------------------------------------------------------
# brush tips (only alpha matters) and the burst particle

def _alpha_image(a):
    out = np.zeros(a.shape + (4,), dtype=np.uint8)
    out[..., :3] = 255
    out[..., 3] = np.clip(np.round(a * 255), 0, 255).astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def tips(n=64):
    yy, xx = np.mgrid[0:n, 0:n].astype(np.float64)
    d = np.hypot(xx + 0.5 - n / 2, yy + 0.5 - n / 2) / (n / 2)
    soft = np.clip(1 - d, 0, 1) ** 1.6
    rng = np.random.default_rng(64)
    grain = rng.random((n, n))
    # streaks along one direction, as a crayon drags on paper
    streak = np.repeat(rng.random((n, 1)), n, axis=1)
    rim = np.clip((n / 2 - d * n / 2) / 3.0, 0, 1)
    crayon = rim * np.clip(0.2 + 0.55 * grain + 0.45 * streak, 0, 1)
    crayon = np.where(grain > 0.82, crayon * 0.25, crayon)
    hard = np.clip((n / 2 - d * n / 2) / 1.5, 0, 1)
    return _alpha_image(soft), _alpha_image(crayon), _alpha_image(hard)


def build_puntas(c):
    soft, crayon, hard = tips()
    c.pack.texture("colorear/puntas/suave", soft)
    c.pack.texture("colorear/puntas/crayon", crayon)
    c.pack.texture("colorear/puntas/dura", hard)


# ---------------------------------------------------------------------------------------------
# tool pictures: parts back to front, each with its outline; the colour layer is the white
# inside of the parts that show the current colour, cut where a part in front covers it

def _grow(mask, px):
    return mask.filter(ImageFilter.MaxFilter(px * 2 + 1))


class ToolArt:
    def __init__(self, w, h, line=6):
        self.w, self.h, self.line = w, h, line
        self.parts = []  # (mask, fill, colour part)

    def mask(self):
        return Mask(self.w, self.h)

    def add(self, m, fill, colour=False):
        self.parts.append((m.result() if isinstance(m, Mask) else m, fill, colour))

    def render(self):
        base = blank(self.w, self.h)
        layer = Image.new("L", (self.w, self.h), 0)
        for m, fill, colour in self.parts:
            base = over(base, paint(_grow(m, self.line), OUTLINE))
            base = over(base, paint(m, rgba(fill)))
            # a part in front, with its outline, hides the colour below it
            layer = ImageChops.subtract(layer, _grow(m, self.line))
            if colour:
                layer = ImageChops.lighter(layer, m)
        return art.with_shadow(base, 3, (40, 20, 60, 60), (0, 4)), paint(layer, (255, 255, 255, 255))


def _gloss(t, x0, y0, x1, y1, r):
    g = Mask(t.w, t.h).rrect(x0, y0, x1, y1, r).result()
    return paint(g, (255, 255, 255, 120))


def tool_plumon():
    t = ToolArt(130, 290)
    body = t.mask().rrect(30, 92, 100, 262, 18)
    t.add(body, "#F4F1FA")
    band = t.mask().rrect(30, 200, 100, 222, 4)
    t.add(band, "#FFFFFF", colour=True)
    tipm = t.mask().poly([(44, 92), (86, 92), (74, 44), (56, 44)])
    tipm.rrect(56, 26, 74, 52, 9)
    t.add(tipm, "#FFFFFF", colour=True)
    cap = t.mask().rrect(26, 82, 104, 106, 8)
    t.add(cap, "#D9D3E6")
    return t.render()


def tool_brillantina():
    t = ToolArt(150, 290)
    bottle = t.mask().rrect(24, 96, 126, 266, 34)
    t.add(bottle, "#FFFFFF", colour=True)
    neck = t.mask().rrect(52, 64, 98, 100, 10)
    t.add(neck, "#E6E0F0")
    cap = t.mask().rrect(60, 24, 90, 68, 12)
    t.add(cap, "#FF9CC6")
    base, layer = t.render()
    # sparkles on the contents: white stars that stay white over any colour
    sp = Mask(150, 290)
    for x, y, r in ((56, 150, 14), (98, 196, 11), (62, 232, 9), (100, 130, 7)):
        sp.poly(art.star_points(x, y, r, r * 0.4, n=4, rot=-90))
    sparkle = paint(sp.result(), (255, 255, 255, 255))
    cut = ImageChops.subtract(layer.getchannel("A"), _grow(sp.result(), 1))
    layer = paint(cut, (255, 255, 255, 255))
    return over(base, sparkle), layer


def tool_rodillo():
    t = ToolArt(170, 290)
    handle = t.mask().rrect(70, 160, 100, 270, 14)
    t.add(handle, "#FFB347")
    rod = t.mask()
    rod.line([(85, 164), (85, 130), (150, 130), (150, 96)], 9, round_caps=True)
    t.add(rod, "#B9B4C6")
    roller = t.mask().rrect(16, 30, 156, 100, 22)
    t.add(roller, "#FFFFFF", colour=True)
    return t.render()


def tool_pincel():
    t = ToolArt(120, 290)
    handle = t.mask().poly([(48, 130), (72, 130), (68, 262), (52, 262)])
    handle.ellipse(60, 262, 9)
    t.add(handle, "#C98A4B")
    ferrule = t.mask().rrect(40, 104, 80, 140, 6)
    t.add(ferrule, "#CFCBD9")
    tipm = t.mask()
    tipm.poly([(40, 108), (80, 108), (74, 64), (60, 24), (46, 64)])
    t.add(tipm, "#FFFFFF", colour=True)
    return t.render()


def tool_cubeta():
    t = ToolArt(200, 290)
    handle = t.mask().arc_line(100, 132, 74, 180, 360, 9)
    t.add(handle, "#B9B4C6")
    pail = t.mask().poly([(28, 128), (172, 128), (156, 262), (44, 262)])
    t.add(pail, "#EDE9F5")
    paint_m = t.mask()
    paint_m.ellipse(100, 128, 72, 18)
    paint_m.rrect(134, 124, 152, 196, 9)
    paint_m.ellipse(143, 196, 9)
    paint_m.rrect(60, 124, 74, 170, 7)
    paint_m.ellipse(67, 170, 7)
    t.add(paint_m, "#FFFFFF", colour=True)
    return t.render()


def tool_crayon():
    t = ToolArt(110, 290)
    body = t.mask()
    body.rrect(28, 84, 82, 266, 10)
    body.poly([(30, 92), (80, 92), (55, 30)])
    t.add(body, "#FFFFFF", colour=True)
    wrap = t.mask().rrect(28, 130, 82, 236, 4)
    t.add(wrap, "#F4F1FA")
    stripes = t.mask()
    for y in (150, 214):
        stripes.rrect(28, y, 82, y + 8, 2)
    base, layer = t.render()
    base = over(base, paint(stripes.result(), (170, 160, 190, 255)))
    return base, layer


def tool_borrador():
    t = ToolArt(150, 290)
    block = t.mask()
    block.rrect(26, 60, 124, 262, 22)
    t.add(block, "#FFA3C4")
    sleeve = t.mask().rrect(26, 150, 124, 262, 10)
    t.add(sleeve, "#7CC8FF")
    base, layer = t.render()
    base = over(base, _gloss(t, 40, 74, 56, 140, 8))
    return base, None


TOOL_ART = {"plumon": tool_plumon, "brillantina": tool_brillantina, "rodillo": tool_rodillo,
            "pincel": tool_pincel, "cubeta": tool_cubeta, "crayon": tool_crayon, "borrador": tool_borrador}


# ---------------------------------------------------------------------------------------------
# bar buttons, swatches, panel, card

def square_button(size=256, fill_top="#FFFFFF", fill_bottom="#F1EEF6", lip="#CFC8DD", glyph=None,
                  glyph_colour=OUTLINE):
    """A rounded square button with a lip and a soft shadow; glyph(mask, cx, cy, r) draws the icon."""
    img = blank(size, size)
    x0, y0, x1, y1 = 10, 8, size - 10, size - 14
    rad = 58
    shape = Mask(size, size).rrect(x0, y0, x1, y1, rad).result()
    img = over(img, art.shadow(paint(shape, (0, 0, 0, 255)), 4, (60, 30, 80, 70), (0, 5)))
    img = over(img, paint(shape, rgba(lip)))
    face = Mask(size, size).rrect(x0, y0, x1, y1 - 12, rad).result()
    img = over(img, paint(face, vgrad(size, size, [(0, fill_top), (1, fill_bottom)])))
    rim = ImageChops.subtract(face, Mask(size, size).rrect(x0 + 5, y0 + 5, x1 - 5, y1 - 17, rad - 5).result())
    img = over(img, paint(rim, (255, 255, 255, 160)))
    if glyph:
        g = Mask(size, size)
        glyph(g, size / 2, (y0 + y1 - 12) / 2, (x1 - x0) / 2)
        img = over(img, paint(g.result(), glyph_colour if isinstance(glyph_colour, tuple) else rgba(glyph_colour)))
    return img


def glyph_undo(m, cx, cy, r):
    w = r * 0.16
    pts = [(cx + r * 0.5 * math.cos(math.radians(a)), cy + r * 0.06 + r * 0.42 * math.sin(math.radians(a)))
           for a in range(-200, 81, 8)]
    m.line(pts, w)
    ex, ey = pts[0]
    m.poly([(ex - r * 0.3, ey - r * 0.02), (ex + r * 0.14, ey - r * 0.26), (ex + r * 0.12, ey + r * 0.2)])


def glyph_bin(m, cx, cy, r):
    m.rrect(cx - r * 0.36, cy - r * 0.2, cx + r * 0.36, cy + r * 0.56, r * 0.1)
    m.rrect(cx - r * 0.5, cy - r * 0.4, cx + r * 0.5, cy - r * 0.26, r * 0.07)
    m.rrect(cx - r * 0.15, cy - r * 0.54, cx + r * 0.15, cy - r * 0.36, r * 0.06)


def swatch(size=128, rainbow=False):
    img = blank(size, size)
    shape = Mask(size, size).rrect(4, 4, size - 4, size - 4, 30).result()
    img = over(img, paint(shape, (205, 200, 215, 255)))
    inner = Mask(size, size).rrect(11, 11, size - 11, size - 11, 24).result()
    if rainbow:
        yy, xx = np.mgrid[0:size, 0:size].astype(np.float64)
        hue = ((xx + yy) / (2 * size)) % 1.0
        rgb = _hsv(hue, 0.75, 1.0)
        fill = Image.fromarray(np.dstack([rgb, np.full((size, size), 255, np.uint8)]), "RGBA")
    else:
        fill = (255, 255, 255, 255)
    img = over(img, paint(inner, fill))
    gloss = Mask(size, size).rrect(20, 18, size - 20, 40, 10).result()
    return over(img, paint(gloss, (255, 255, 255, 90)))


def _hsv(h, s, v):
    i = np.floor(h * 6).astype(int) % 6
    f = h * 6 - np.floor(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    r = np.choose(i, [v, q, p, p, t, v])
    g = np.choose(i, [t, v, v, q, p, p])
    b = np.choose(i, [p, p, t, v, v, q])
    return (np.dstack([r, g, b]) * 255).round().astype(np.uint8)


def card(w=200, h=200):
    """The picture card: white, rounded, a pastel rim and a soft lip; sliced with borders of 50."""
    img = blank(w, h)
    shape = Mask(w, h).rrect(4, 4, w - 4, h - 4, 40).result()
    img = over(img, paint(shape, rgba("#F2B8D4")))
    inner = Mask(w, h).rrect(10, 10, w - 10, h - 16, 34).result()
    img = over(img, paint(inner, rgba("#FFFFFF")))
    return img


def panel(w=240, h=240):
    """The tool and colour panels: white, rounded, a grey rim and lip (tinted cream in code)."""
    img = blank(w, h)
    shape = Mask(w, h).rrect(6, 6, w - 6, h - 6, 64).result()
    img = over(img, art.shadow(paint(shape, (0, 0, 0, 255)), 5, (60, 30, 80, 60), (0, 4)))
    img = over(img, paint(shape, rgba("#D8D2E4")))
    inner = Mask(w, h).rrect(14, 14, w - 14, h - 24, 56).result()
    return over(img, paint(inner, vgrad(w, h, [(0, "#FFFFFF"), (1, "#F6F3FA")])))


# ---------------------------------------------------------------------------------------------
# the game atlas

def build_piezas(c, shared):
    items = []
    items.append(("colorear/piezas/tarjeta-dibujo", card(), {"border": (50, 50, 50, 50)}))
    items.append(("colorear/piezas/boton-deshacer", square_button(glyph=glyph_undo), {}))
    items.append(("colorear/piezas/boton-deshacer-apagado",
                  square_button(fill_bottom="#F4F2F7", glyph=glyph_undo, glyph_colour=(190, 184, 204, 255)), {}))
    items.append(("colorear/piezas/boton-basura",
                  square_button(fill_top="#FF9CB4", fill_bottom="#FF5F86", lip="#D9406A", glyph=glyph_bin,
                                glyph_colour=(255, 255, 255, 255)), {}))
    items.append(("colorear/piezas/boton-herramienta", square_button(), {}))
    items.append(("colorear/piezas/boton-color", square_button(), {}))
    items.append(("colorear/piezas/muestra-color", swatch(), {}))
    items.append(("colorear/piezas/muestra-arcoiris", swatch(rainbow=True), {}))
    items.append(("colorear/piezas/panel-herramientas", panel(), {"border": (75, 70, 75, 70)}))
    for name in TOOLS:
        base, layer = TOOL_ART[name]()
        items.append((f"colorear/piezas/herramienta-{name}", base, {}))
        if layer is not None:
            items.append((f"colorear/piezas/herramienta-{name}-color", layer, {}))
    win = shared["rounded_panel"](300, 300, 64, "#FFFFFF", "#FFF4FA", rim=12, rim_colour="#FF9CC6", lip=14,
                                  lip_colour="#E574A8")
    items.append(("colorear/piezas/ventana-basura", win, {"border": (70, 60, 70, 100)}))
    items.append(("colorear/piezas/bote-basura", shared["bin_body"](), {}))
    items.append(("colorear/piezas/bote-basura-tapa", shared["bin_lid"](), {"pivot": (0.92, 0.2)}))
    for i, (tint, seed) in enumerate((("#E9E4F2", 5), ("#FFF1B8", 6), ("#FFD3E6", 7)), start=1):
        items.append((f"colorear/piezas/bolita-papel-{i}", shared["paper_ball"](tint, seed), {}))
    cross, check = shared["glyph_cross"], shared["glyph_check"]
    items.append(("colorear/piezas/boton-cancelar", shared["circle_button"](230, "#FF8FA3", "#FF4F7B", rim=10, glyph=cross), {}))
    items.append(("colorear/piezas/boton-aceptar", shared["circle_button"](230, "#6FE39A", "#27B866", rim=10, glyph=check), {}))
    c.pack.atlas("colorear/piezas", items, width=1400)


def glyph_house(m, cx, cy, r):
    m.poly([(cx - r * 0.56, cy - r * 0.02), (cx, cy - r * 0.56), (cx + r * 0.56, cy - r * 0.02)])
    m.line([(cx - r * 0.56, cy - r * 0.02), (cx, cy - r * 0.56), (cx + r * 0.56, cy - r * 0.02)], r * 0.12)
    m.rrect(cx - r * 0.38, cy - r * 0.1, cx + r * 0.38, cy + r * 0.5, r * 0.08)


def glyph_back(m, cx, cy, r):
    w = r * 0.2
    m.line([(cx + r * 0.42, cy), (cx - r * 0.3, cy)], w)
    m.line([(cx - r * 0.02, cy - r * 0.36), (cx - r * 0.4, cy), (cx - r * 0.02, cy + r * 0.36)], w)


def build_botones(c, shared):
    home = shared["circle_button"](232, "#FFC46B", "#FF8F3D", rim=10, glyph=glyph_house, glyph_colour=(255, 255, 255, 255))
    c.pack.single("colorear/boton-casa", home)
    back = shared["circle_button"](290, "#9FD3FF", "#4C9BF0", rim=12, glyph=glyph_back, glyph_colour=(255, 255, 255, 255))
    c.pack.single("colorear/boton-regresar", back)


# ---------------------------------------------------------------------------------------------
# background atlas: castle, hills, frost corners, snowflakes

FW = 1242


def castle():
    w, h = 760, 760
    base = h - 10
    cx = w / 2
    towers = [(-290, 120, 400), (290, 120, 400), (-125, 110, 500), (125, 110, 500), (0, 150, 560)]
    walls, roofs, windows = Mask(w, h), Mask(w, h), Mask(w, h)
    walls.rrect(cx - 250, base - 280, cx + 250, base, 10)
    for j in range(-4, 5):
        walls.rrect(cx + j * 56 - 16, base - 318, cx + j * 56 + 16, base - 270, 5)
    for dx, tw, th in towers:
        x0 = cx + dx - tw / 2
        walls.rrect(x0, base - th, x0 + tw, base, 8)
        roofs.poly([(x0 - 16, base - th + 4), (x0 + tw + 16, base - th + 4), (cx + dx, base - th - tw * 1.1)])
        windows.rrect(cx + dx - 15, base - th + 50, cx + dx + 15, base - th + 104, 15)
    door = Mask(w, h).rrect(cx - 56, base - 150, cx + 56, base, 56)
    img = blank(w, h)
    img = over(img, paint(walls.result(), vgrad(w, h, [(0, "#FFFFFF"), (1, "#EADCFF")])))
    img = over(img, paint(roofs.result(), vgrad(w, h, [(0, "#FF9CCE"), (0.6, "#F26BAE"), (1, "#F26BAE")])))
    img = over(img, paint(windows.result(), rgba("#FFD45C")))
    img = over(img, paint(door.result(), rgba("#C9A7FF")))
    flags = Mask(w, h)
    for dx, tw, th in towers:
        tip = base - th - tw * 1.1
        flags.line([(cx + dx, tip + 4), (cx + dx, tip - 50)], 5)
        flags.poly([(cx + dx, tip - 50), (cx + dx + 40, tip - 38), (cx + dx, tip - 26)])
    img = over(img, paint(flags.result(), rgba("#FF6FA8")))
    return art.multiply_alpha(img, 0.92)


def hill(h, amp, phase, waves, top, bottom):
    m = Mask(FW, h, ss=2)
    pts = [(x, amp + 6 - amp * math.sin(math.pi * waves * x / FW + phase)) for x in range(0, FW + 1, 6)]
    m.poly(pts + [(FW, h), (0, h)])
    return paint(m.result(), vgrad(FW, h, [(0, top), (1, bottom)]))


def frost_corner(w=440, h=300):
    """Snow lying in the top-left corner: a scalloped cap along the top that runs down the side,
    with icicles under the cap."""
    m = Mask(w, h)
    m.rrect(0, 0, w, 22, 0)
    m.rrect(0, 0, 30, h * 0.8, 0)
    for x, r in ((40, 78), (130, 62), (215, 50), (290, 40), (355, 30), (410, 22)):
        m.ellipse(x, 8, r, r * 0.62)
    for y, r in ((120, 50), (190, 40), (245, 30)):
        m.ellipse(6, y, r * 0.7, r)
    for x, l in ((112, 54), (176, 40), (246, 46), (318, 30), (382, 22)):
        y0 = 8 + 0.62 * (70 - x * 0.13)
        m.poly([(x - 9, y0), (x + 9, y0), (x, y0 + l)])
        m.ellipse(x, y0 + l - 3, 3)
    img = paint(m.result(), vgrad(w, h, [(0, (255, 255, 255, 240)), (1, (225, 240, 255, 215))]))
    sp = Mask(w, h)
    for x, y, r in ((64, 30, 12), (26, 120, 9), (170, 18, 8)):
        sp.poly(art.star_points(x, y, r, r * 0.35, n=4, rot=-90))
    img = over(img, paint(sp.result(), (190, 220, 255, 255)))
    return art.with_shadow(img, 3, (80, 120, 190, 60), (0, 3))


def build_fondo(c):
    items = [("colorear/fondo/castillo", castle(), {"pivot": (0.5, 0.0)}),
             ("colorear/fondo/colina-2", hill(330, 60, 0.9, 1.4, "#E4F1FF", "#C9E2FF"), {}),
             ("colorear/fondo/colina-1", hill(300, 52, 2.6, 1.2, "#FFFFFF", "#EAF3FF"), {})]
    left = frost_corner()
    items.append(("colorear/fondo/escarcha-izq", left, {}))
    items.append(("colorear/fondo/escarcha-der", left.transpose(Image.FLIP_LEFT_RIGHT), {}))
    items.append(("colorear/fondo/copo-1", art.snowflake(160), {}))
    items.append(("colorear/fondo/copo-2", art.snowflake(128, arm=0.11, branch=False), {}))
    round_flake = art.snowflake(144, arm=0.07)
    dot = paint(Mask(144, 144).ellipse(72, 72, 22).result(), (255, 255, 255, 255))
    items.append(("colorear/fondo/copo-3", over(round_flake, dot), {}))
    c.pack.atlas("colorear/fondo", items, width=1260)


# ---------------------------------------------------------------------------------------------
# sounds

def _loop(x, fade=0.05):
    """Makes a signal loop without a click: its last `fade` seconds cross-fade into its start."""
    n = int(fade * audio.RATE)
    head, body, tail = x[:n], x[n:len(x) - n], x[len(x) - n:]
    k = np.linspace(0, 1, n)
    return np.concatenate([tail * (1 - k) + head * k, body])


def _band(x, lo, hi):
    return audio.lowpass(x, hi) - audio.lowpass(x, lo)


def stroke_loops():
    """Seamless stroke sounds, about 1.6 s each."""
    out = {}
    sec = 1.6
    t = audio.t_axis(sec)
    n = len(t)

    def wobble(f, d):
        # f is a whole number of cycles per loop, so the loop stays seamless
        return 1 + d * np.sin(2 * np.pi * f * t)

    # marker: a felt tip's soft squeak-hiss
    x = _band(audio.noise(sec, 101), 1800, 7000) * wobble(2.5, 0.35)
    out["plumon"] = x
    # glitter: hiss plus little random bell sparkles
    x = _band(audio.noise(sec, 102), 3000, 9000) * 0.4
    rng = np.random.default_rng(103)
    for _ in range(16):
        at = rng.uniform(0, sec - 0.2)
        f = rng.uniform(2600, 4800)
        x = x + audio.mix(sec, (at, audio.bell(f, 0.2, decay=0.05) * rng.uniform(0.3, 0.6)))
    out["brillantina"] = x
    # roller: a low rolling rumble with a sticky ripple
    x = _band(audio.noise(sec, 104), 80, 900) * wobble(5.0, 0.4)
    out["rodillo"] = x
    # brush: soft swishes, two per loop
    x = _band(audio.noise(sec, 105), 500, 4000) * (0.45 + 0.55 * np.sin(np.pi * t / (sec / 2)) ** 2)
    out["pincel"] = x
    # crayon: scratchy grains
    grains = audio.noise(sec, 106)
    rng = np.random.default_rng(107)
    env = np.zeros(n)
    for _ in range(90):
        at = int(rng.uniform(0, n - 800))
        ln = int(rng.uniform(200, 800))
        env[at:at + ln] += np.linspace(1, 0, ln) * rng.uniform(0.4, 1)
    out["crayon"] = _band(grains, 900, 6000) * (0.3 + env)
    # eraser: a rubbing, squeaky back and forth
    x = _band(audio.noise(sec, 108), 300, 2500) * (0.4 + 0.6 * np.abs(np.sin(2 * np.pi * 2.5 * t)))
    out["borrador"] = x
    # rainbow: a twinkling shimmer of rising chimes over a soft hiss
    x = _band(audio.noise(sec, 109), 2500, 8000) * 0.25
    notes = (1046.5, 1174.7, 1318.5, 1568.0, 1760.0, 2093.0, 2349.3, 2637.0)
    for i, f in enumerate(notes):
        x = x + audio.mix(sec, (i * sec / len(notes), audio.bell(f, 0.4, decay=0.12) * 0.5))
    out["arcoiris"] = x
    return {k: audio.normalise(_loop(v), 0.5) for k, v in out.items()}


def build_sonidos(c):
    for name, sig in stroke_loops().items():
        c.sound(f"colorear/sonidos/{name}", sig, loop=True)
    chord = [(0.0, audio.bell(f, 1.4, decay=0.45) * g) for f, g in ((1046.5, 1.0), (1318.5, 0.7), (1568.0, 0.7))]
    glis = [(0.04 * i, audio.bell(1568.0 * 2 ** (i / 12), 0.3, decay=0.08) * 0.3) for i in range(0, 16, 2)]
    c.sound("colorear/sonidos/magia", audio.normalise(audio.mix(1.6, *glis, *[(0.3 + o, s) for o, s in chord]), 0.7))
    t = audio.t_axis(0.25)
    c.sound("colorear/sonidos/panel-abrir", audio.normalise(
        audio.lowpass(audio.noise(0.25, 110), 600 + 5000 * t / 0.25) * audio.env_adsr(len(t), 0.05, 0.05, 0.7, 0.12)
        + 0.5 * audio.tone(500 * 2 ** (t / 0.25), 0.25, ((1, 1), (2, 0.2)), decay=0.1), 0.65))
    c.sound("colorear/sonidos/panel-cerrar", audio.normalise(
        audio.lowpass(audio.noise(0.22, 111), 5600 - 5000 * audio.t_axis(0.22) / 0.22)
        * audio.env_adsr(len(audio.t_axis(0.22)), 0.04, 0.05, 0.7, 0.1)
        + 0.5 * audio.tone(900 * 2 ** (-audio.t_axis(0.22) / 0.22), 0.22, ((1, 1), (2, 0.2)), decay=0.08), 0.65))
    c.sound("colorear/sonidos/elegir-herramienta", audio.normalise(
        audio.mix(0.4, (0, audio.marimba(659.25, 0.3, 0.08)), (0.07, audio.marimba(987.77, 0.33, 0.1))), 0.75))
    c.sound("colorear/sonidos/elegir-color", audio.normalise(
        audio.mix(0.35, (0, audio.tone(1200 * (1 + 0.4 * audio.t_axis(0.2) / 0.2), 0.2, ((1, 1), (2, 0.15)),
                                       decay=0.05))), 0.7))
    sparkle = [(0.05 * i, audio.bell(f, 0.5, decay=0.12) * (1 - i * 0.1))
               for i, f in enumerate((2093.0, 2637.0, 3136.0, 2349.3, 2793.8, 3520.0))]
    c.sound("colorear/sonidos/destellos", audio.normalise(audio.mix(0.8, *sparkle), 0.6))
    t = audio.t_axis(0.5)
    splash = _band(audio.noise(0.5, 112), 200, 3000) * audio.env_exp(len(t), 0.005, 0.12)
    bloop = audio.tone(300 * 2 ** (1.5 * t / 0.5), 0.5, ((1, 1), (2, 0.3)), decay=0.15)
    c.sound("colorear/sonidos/cubeta", audio.normalise(splash * 0.7 + bloop, 0.75))
    t = audio.t_axis(0.35)
    c.sound("colorear/sonidos/deshacer", audio.normalise(
        audio.tone(900 * 2 ** (-1.2 * t / 0.35), 0.35, ((1, 1), (2, 0.25)), decay=0.12)
        + 0.3 * audio.lowpass(audio.noise(0.35, 113), 3000) * audio.env_exp(len(t), 0.005, 0.08), 0.7))
    # the trash window: the same family of sounds as the delete dialog
    t = audio.t_axis(0.3)
    c.sound("colorear/sonidos/basura-abrir", audio.normalise(
        audio.tone(330 * 2 ** (1.5 * t / 0.3), 0.3, ((1, 1), (2, 0.3)), decay=0.1), 0.7))
    t = audio.t_axis(0.35)
    lid = audio.tone(260 * (1 + 0.25 * np.exp(-t / 0.05)), 0.35, ((1, 1), (2.3, 0.3)), decay=0.09)
    c.sound("colorear/sonidos/basura-tapa", audio.normalise(
        audio.mix(0.4, (0, lid), (0.06, audio.marimba(784, 0.2, 0.05) * 0.4)), 0.7))
    c.sound("colorear/sonidos/cancelar", audio.normalise(
        audio.mix(0.5, (0, audio.marimba(784, 0.3, 0.1)), (0.1, audio.marimba(523.25, 0.35, 0.12))), 0.7))
    n = audio.noise(0.6, 114)
    rng = np.random.default_rng(115)
    env = np.zeros_like(n)
    for _ in range(16):
        at = int(rng.uniform(0, 0.52) * audio.RATE)
        ln = int(rng.uniform(0.01, 0.05) * audio.RATE)
        env[at:at + ln] += np.linspace(1, 0, ln)[: len(env) - at] * rng.uniform(0.4, 1)
    c.sound("colorear/sonidos/papel", audio.normalise(_band(n, 900, 6000) * env, 0.7))
    t = audio.t_axis(0.6)
    sweep = audio.lowpass(audio.noise(0.6, 116), 400 + 4000 * np.sin(np.pi * t / 0.6))
    c.sound("colorear/sonidos/barrido", audio.normalise(sweep * audio.env_adsr(len(t), 0.2, 0.1, 0.8, 0.3), 0.7))


# ---------------------------------------------------------------------------------------------
# voice prompts: espeak-ng's formant voices, raised a little, with a soft room

VOICES = {"es": "es-419+f3", "en": "en-us+f3", "pt": "pt-br+f3"}
PROMPTS = {
    "elegir": {"es": "¡Elige un dibujo!", "en": "Choose a picture!", "pt": "Escolha um desenho!"},
    "pintar": {"es": "¡Vamos a pintar!", "en": "Let's paint!", "pt": "Vamos pintar!"},
}


def speak(text, voice, wav):
    import subprocess
    import wave
    subprocess.run(["espeak-ng", "-v", voice, "-p", "70", "-s", "135", "-a", "150", "-w", wav, text], check=True)
    with wave.open(wav, "rb") as w:
        rate = w.getframerate()
        x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
    # to the pack's rate, then a short, soft echo so the voice sits in a room
    n = int(round(len(x) * audio.RATE / rate))
    y = np.interp(np.arange(n) * rate / audio.RATE, np.arange(len(x)), x)
    y = audio.lowpass(y, 7000)
    out = np.zeros(n + int(0.2 * audio.RATE))
    out[:n] += y
    for delay, gain in ((0.045, 0.18), (0.09, 0.1), (0.15, 0.05)):
        d = int(delay * audio.RATE)
        out[d:d + n] += y * gain
    return audio.normalise(out, 0.8)


def build_voces(c):
    import os
    for prompt, texts in PROMPTS.items():
        for lang, text in texts.items():
            sig = speak(text, VOICES[lang], os.path.join(c.work, f"voz-{prompt}-{lang}.raw.wav"))
            c.sound(f"colorear/sonidos/voz-{prompt}-{lang}", sig)
