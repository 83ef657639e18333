"""The dessert maker's art and sounds: Twemoji pieces and shapes drawn in code, synthesised sounds.

Everything lives in the game's folder "juegos/helados" (the game frame's loader reads it): the atlas
"HELADOGAME" (sprites "HELADOGAME-...") and the clips by their names. No music of its own: the
home screen's song carries on. Sprite sizes are the game's natural sizes (it draws them x 1.35).
"""
import numpy as np
from PIL import Image, ImageDraw

import audio
from art import blank, rgba, vgrad

CARPETA = "juegos/helados"

SABORES = {"vainilla": "#F6E7B8", "fresa": "#F25C78", "chocolate": "#6B3F26", "platano": "#F6DD7A",
           "menta": "#B9EBC4", "chicle": "#9FD8F5", "uva": "#A65BD6"}
INK = rgba("#5A3A2E")


def darker(hexc, k=0.75):
    r, g, b, a = rgba(hexc)
    return (int(r * k), int(g * k), int(b * k), a)


def lighter(hexc, k=0.45):
    r, g, b, a = rgba(hexc)
    return (int(r + (255 - r) * k), int(g + (255 - g) * k), int(b + (255 - b) * k), a)


def trim(img):
    """img cut to its visible pixels."""
    box = img.getchannel("A").point(lambda v: 255 if v > 8 else 0).getbbox()
    return img.crop(box) if box else img


def canvas(w, h):
    img = blank(w, h)
    return img, ImageDraw.Draw(img)


def scoop(colour):
    """A round scoop with a wavy drip edge, 300 x 238."""
    img, d = canvas(300, 238)
    d.ellipse((20, 8, 280, 200), fill=rgba(colour), outline=darker(colour), width=5)
    for i in range(6):
        x = 30 + i * 45
        d.ellipse((x - 26, 170, x + 26, 226), fill=rgba(colour), outline=darker(colour), width=5)
    d.rectangle((22, 150, 278, 196), fill=rgba(colour))
    d.ellipse((70, 40, 130, 80), fill=lighter(colour, 0.6))
    return img


def tub(colour):
    """A tub of a flavour, 464 x 344: a paper tub with the ice cream heaped on top."""
    img, d = canvas(464, 344)
    d.polygon([(40, 150), (424, 150), (380, 336), (84, 336)], fill=rgba("#FFFFFF"), outline=rgba("#C9B8E8"))
    d.rectangle((60, 230, 404, 262), fill=rgba("#FF9EC4"))
    d.ellipse((30, 40, 434, 200), fill=rgba(colour), outline=darker(colour), width=6)
    d.ellipse((120, 70, 220, 110), fill=lighter(colour, 0.6))
    return img


def bowl(content):
    """A bowl with something in it, 260 x 180."""
    img, d = canvas(260, 180)
    d.ellipse((20, 20, 240, 80), fill=rgba(content), outline=darker(content), width=4)
    d.chord((10, -40, 250, 170), 0, 180, fill=rgba("#8FD3FF"), outline=rgba("#4E9BD6"), width=5)
    d.ellipse((90, 165, 170, 180), fill=rgba("#4E9BD6"))
    return img


def cone(kind):
    if kind == "cono":
        img, d = canvas(258, 398)
        d.polygon([(10, 20), (248, 20), (129, 392)], fill=rgba("#E8A85C"), outline=rgba("#B9773A"))
        for i in range(1, 6):
            d.line([(10 + i * 40, 20), (129 + (i - 3) * 8, 392)], fill=rgba("#C98A48"), width=5)
        for y in (90, 170, 250):
            d.line([(30, y), (228, y)], fill=rgba("#C98A48"), width=5)
        d.rectangle((0, 0, 258, 34), fill=rgba("#F2C27E"), outline=rgba("#B9773A"), width=4)
        return img
    if kind == "barquillo":
        img, d = canvas(280, 300)
        d.polygon([(0, 10), (280, 10), (180, 296), (100, 296)], fill=rgba("#D9934A"), outline=rgba("#A86A30"))
        for i in range(1, 7):
            d.line([(i * 40, 10), (100 + i * 11, 296)], fill=rgba("#B8763A"), width=5)
        d.rectangle((0, 0, 280, 30), fill=rgba("#F0B870"), outline=rgba("#A86A30"), width=4)
        return img
    img, d = canvas(300, 240)
    d.polygon([(10, 10), (290, 10), (250, 236), (50, 236)], fill=rgba("#FF9EC4"), outline=rgba("#D9668F"))
    for x in range(40, 280, 50):
        d.ellipse((x - 12, 100, x + 12, 124), fill=rgba("#FFFFFF"))
    d.rectangle((4, 0, 296, 28), fill=rgba("#FFC2DA"), outline=rgba("#D9668F"), width=4)
    return img


def machine():
    img, d = canvas(420, 560)
    d.rounded_rectangle((10, 40, 410, 540), 50, fill=rgba("#FFFFFF"), outline=rgba("#9A8BC9"), width=8)
    d.rounded_rectangle((40, 60, 380, 240), 30, fill=rgba("#DDEBFF"), outline=rgba("#9A8BC9"), width=6)
    d.rectangle((160, 300, 260, 420), fill=rgba("#C9B8E8"))
    d.polygon([(170, 420), (250, 420), (210, 470)], fill=rgba("#9A8BC9"))
    d.rounded_rectangle((60, 480, 360, 530), 20, fill=rgba("#FF9EC4"))
    for x in (100, 320):
        d.ellipse((x - 22, 340, x + 22, 384), fill=rgba("#FFD34D"), outline=rgba("#C9A030"), width=4)
    return img


def crank():
    img, d = canvas(266, 282)
    d.ellipse((8, 14, 60, 66), fill=rgba("#9A8BC9"))
    d.line([(34, 40), (200, 200)], fill=rgba("#7E6FB0"), width=26)
    d.ellipse((170, 170, 260, 276), fill=rgba("#FF6B9D"), outline=rgba("#C94A78"), width=6)
    return img


def mould():
    img, d = canvas(425, 300)
    d.polygon([(0, 20), (425, 20), (385, 296), (40, 296)], fill=rgba("#C8D3E0"), outline=rgba("#8291A8"))
    d.polygon([(30, 44), (395, 44), (362, 272), (63, 272)], fill=rgba("#E9EEF5"))
    d.rectangle((0, 0, 425, 30), fill=rgba("#AEBBCC"), outline=rgba("#8291A8"), width=4)
    return img


def freezer(open_):
    if open_:
        img, d = canvas(700, 600)
        d.rounded_rectangle((120, 20, 690, 590), 30, fill=rgba("#E8F4FF"), outline=rgba("#7FA8D6"), width=10)
        d.rectangle((150, 60, 670, 560), fill=rgba("#CFE6FA"))
        for f in (0.37, 0.56, 0.76):
            y = int(600 * f)
            d.rectangle((150, y, 670, y + 10), fill=rgba("#9CC2E8"))
        d.polygon([(0, 40), (120, 20), (120, 590), (0, 560)], fill=rgba("#FFFFFF"), outline=rgba("#7FA8D6"))
        d.rectangle((30, 250, 50, 360), fill=rgba("#9CC2E8"))
        return img
    img, d = canvas(567, 439)
    d.rounded_rectangle((6, 6, 561, 433), 30, fill=rgba("#FFFFFF"), outline=rgba("#7FA8D6"), width=10)
    d.rounded_rectangle((470, 150, 500, 300), 12, fill=rgba("#9CC2E8"))
    for x in (120, 260, 380):
        d.line([(x, 60), (x - 30, 110)], fill=rgba("#CFE6FA"), width=10)
    return img


def arrow():
    img, d = canvas(60, 50)
    d.polygon([(0, 0), (60, 25), (0, 50)], fill=rgba("#FF5A5A"), outline=rgba("#B83232"))
    return img


def stand():
    img, d = canvas(300, 120)
    d.rectangle((120, 10, 180, 80), fill=rgba("#B6A6E0"))
    d.ellipse((20, 70, 280, 118), fill=rgba("#9A8BC9"))
    d.ellipse((90, 0, 210, 30), fill=rgba("#C9B8E8"))
    return img


def board():
    img, d = canvas(500, 320)
    d.rounded_rectangle((0, 20, 500, 320), 40, fill=rgba("#C98A48"), outline=rgba("#8F5A2A"), width=8)
    d.rounded_rectangle((20, 40, 480, 300), 30, fill=rgba("#E2A868"))
    d.ellipse((430, 60, 466, 96), fill=rgba("#8F5A2A"))
    return img


def mixer():
    img, d = canvas(180, 420)
    d.rounded_rectangle((30, 0, 150, 150), 30, fill=rgba("#FF9EC4"), outline=rgba("#C94A78"), width=6)
    d.rectangle((80, 150, 100, 300), fill=rgba("#B0B8C4"))
    for dx in (-40, 0, 40):
        d.arc((50 + dx // 2, 290, 130 + dx // 2, 418), 0, 360, fill=rgba("#8C96A6"), width=8)
    return img


def slice_(kind):
    img, d = canvas(120, 120)
    if kind == "fresa":
        d.polygon([(10, 30), (110, 30), (60, 115)], fill=rgba("#F25C78"), outline=rgba("#B8324E"))
        d.polygon([(30, 40), (90, 40), (60, 95)], fill=rgba("#FFB3C2"))
    elif kind == "platano":
        d.ellipse((8, 8, 112, 112), fill=rgba("#FFF3B0"), outline=rgba("#D9B84A"), width=6)
        for a in range(3):
            x, y = 60 + 18 * np.cos(a * 2.1), 60 + 18 * np.sin(a * 2.1)
            d.ellipse((x - 6, y - 6, x + 6, y + 6), fill=rgba("#C9A030"))
    else:
        d.rounded_rectangle((15, 15, 105, 105), 12, fill=rgba("#6B3F26"), outline=rgba("#472918"), width=6)
        d.line([(60, 15), (60, 105)], fill=rgba("#472918"), width=5)
    return img


def sprinkles(size=150, seed=1):
    rng = np.random.default_rng(seed)
    img, d = canvas(size, size)
    cols = ["#FF6B9D", "#7ED957", "#FFD34D", "#8FD0FF", "#B6A2FF", "#FFFFFF"]
    for i in range(22):
        x, y = rng.uniform(15, size - 15, 2)
        a = rng.uniform(0, np.pi)
        dx, dy = 12 * np.cos(a), 12 * np.sin(a)
        d.line([(x - dx, y - dy), (x + dx, y + dy)], fill=rgba(cols[i % len(cols)]), width=8)
    return img


def oreo(size=150):
    img, d = canvas(size, size)
    d.ellipse((8, 8, size - 8, size - 8), fill=rgba("#2E2320"), outline=rgba("#16100E"), width=4)
    d.ellipse((34, 34, size - 34, size - 34), outline=rgba("#4A3A34"), width=6)
    d.rectangle((8, size // 2 - 6, size - 8, size // 2 + 6), fill=rgba("#F5F0E8"))
    return img


def tray(piece):
    img, d = canvas(300, 200)
    d.rounded_rectangle((0, 60, 300, 200), 40, fill=rgba("#FFFFFF"), outline=rgba("#C9B8E8"), width=6)
    p = piece.resize((110, 110), Image.LANCZOS)
    for x, y in ((30, 30), (150, 20), (90, 70)):
        img.alpha_composite(p, (x, y))
    return img


def background(top, bottom, floor):
    w, h = 360, 648
    img = vgrad(w, h, [(0, top), (0.7, bottom), (0.7, floor), (1, floor)])
    d = ImageDraw.Draw(img)
    for i in range(0, w, 60):
        d.rectangle((i, 0, i + 30, 60), fill=rgba("#FFFFFF", 120))
    return img


def build_art(c):
    e = c.emoji
    pieces = {"galleta": e("1f36a", 150), "mora": e("1fad0", 150), "chocolate": e("1f36b", 150),
              "chispas": sprinkles(), "oreo": oreo(), "pretzel": e("1f968", 150), "nuez": e("1f330", 150)}
    trays = {"galletas": "galleta", "moras": "mora", "chocolate": "chocolate", "chispas": "chispas",
             "oreo": "oreo", "pretzels": "pretzel", "nueces": "nuez"}
    items = [
        ("fondo-heladeria", background("#FFD9E8", "#FFC2D6", "#E8A0B8")),
        ("fondo-mesa", background("#FFF0D9", "#FFE2B8", "#D9A068")),
        ("tazon", bowl("#FFFFFF").resize((400, 277), Image.LANCZOS)),
        ("azucar", e("1f9c2", 220)), ("leche", e("1f95b", 220)), ("crema", e("1fad9", 220)),
        ("batidora", mixer()), ("tabla", board()), ("cortador", trim(e("1f52a", 240))),
        ("fresa", e("1f353", 220)), ("platano", e("1f34c", 220)), ("chocolate", e("1f36b", 220)),
        ("rebanada-fresa", slice_("fresa")), ("rebanada-platano", slice_("platano")),
        ("trozo-chocolate", slice_("chocolate")),
        ("tazon-fresa", bowl(SABORES["fresa"])), ("tazon-platano", bowl(SABORES["platano"])),
        ("tazon-chocolate", bowl(SABORES["chocolate"])), ("tazon-vainilla", bowl(SABORES["vainilla"])),
        ("maquina", machine()), ("manivela", crank()), ("molde", mould()),
        ("congelador-abierto", freezer(True)), ("congelador", freezer(False)),
        ("termometro", trim(e("1f321", 420))), ("termometro-flecha", arrow()),
        ("soporte", stand()), ("cono", cone("cono")), ("barquillo", cone("barquillo")), ("vasito", cone("vasito")),
        ("cuchara", e("1f944", 120)),
    ]
    items += [(f"sabor-{s}", tub(col)) for s, col in SABORES.items()]
    items += [(f"bola-{s}", scoop(col)) for s, col in SABORES.items()]
    items += [(f"topping-{t}", tray(pieces[p])) for t, p in trays.items()]
    items += [(f"pieza-{p}", img) for p, img in pieces.items()]
    c.pack.atlas(f"{CARPETA}/HELADOGAME", [(f"{CARPETA}/HELADOGAME-{n}", img, {}) for n, img in items],
                 width=2048, trim=True)


# -- sounds ---------------------------------------------------------------------------------------

def pour(seconds, seed, lo=800, hi=3000):
    n = int(seconds * audio.RATE)
    w = audio.lowpass(audio.noise(seconds, seed), np.linspace(hi, lo, n))
    gurgle = 0.3 * np.sin(2 * np.pi * np.cumsum(300 + 120 * np.sin(np.arange(n) / audio.RATE * 2 * np.pi * 7)) / audio.RATE)
    return (w + gurgle * 0.4) * audio.env_adsr(n, 0.03, 0.1, 0.8, 0.2)


def one_shots():
    r = audio.RATE
    out = {}
    out["azucar"] = audio.lowpass(audio.noise(1.2, 11), 7000) * 0.6 * audio.env_adsr(int(1.2 * r), 0.05, 0.1, 0.7, 0.3)
    out["leche"] = pour(1.2, 12)
    out["crema"] = pour(1.2, 13, 500, 1800)
    out["echar-sabor"] = pour(1.1, 14, 600, 2200)
    out["vaciar-molde"] = pour(1.6, 15, 400, 1600)
    out["elegir-cono"] = audio.tone(np.linspace(500, 900, int(0.18 * r)), 0.18, ((1, 1.0), (2, 0.3)), decay=0.07)
    chop = audio.lowpass(audio.noise(0.12, 16), 5000) * audio.env_exp(int(0.12 * r), 0.001, 0.03)
    out["cortar-fruta"] = audio.mix(0.2, (0, chop), (0, 0.6 * audio.tone(180, 0.12, decay=0.04)))
    out["manivela"] = audio.mix(0.2, (0, audio.tone(320, 0.08, ((1, 1), (3, 0.4)), decay=0.02)),
                                (0.08, audio.tone(260, 0.08, ((1, 1), (3, 0.4)), decay=0.02)))
    thud = audio.tone(np.linspace(140, 60, int(0.3 * r)), 0.3, decay=0.08)
    out["congelador"] = audio.mix(0.4, (0, thud), (0, 0.3 * audio.lowpass(audio.noise(0.1, 17), 2000)))
    out["frio"] = audio.mix(1.4, *[(0.12 * i, audio.bell(f, 0.8, decay=0.3) * 0.5)
                                   for i, f in enumerate((2093.0, 2637.0, 3136.0, 2637.0, 3520.0))])
    out["servir-bola"] = audio.mix(0.35, (0, audio.tone(np.linspace(300, 160, int(0.2 * r)), 0.2, decay=0.06)),
                                   (0.05, audio.bell(1046.5, 0.25, decay=0.08) * 0.4))
    out["topping"] = audio.mix(0.25, (0, audio.bell(1568.0, 0.2, decay=0.05)), (0.04, audio.bell(2093.0, 0.2, decay=0.06)))
    crunch = audio.lowpass(audio.noise(0.25, 18), 3500) * audio.env_exp(int(0.25 * r), 0.002, 0.06)
    out["mordida"] = audio.mix(0.3, (0, crunch), (0.02, 0.5 * audio.tone(220, 0.1, decay=0.03)))
    return {k: audio.normalise(v, 0.75) for k, v in out.items()}


def loops():
    sec = 1.0
    n = int(sec * audio.RATE)
    t = np.arange(n) / audio.RATE
    whirr = np.sin(2 * np.pi * 110 * t) * 0.5 + np.sin(2 * np.pi * 220 * t) * 0.25
    buzz = np.sign(np.sin(2 * np.pi * 55 * t)) * 0.15
    return {"batidora": audio.normalise((whirr + buzz) * (0.8 + 0.2 * np.sin(2 * np.pi * 4 * t)), 0.6)}


def build_sounds(c):
    for name, sig in loops().items():
        c.sound(f"{CARPETA}/{name}", sig, loop=True)
    for name, sig in one_shots().items():
        c.sound(f"{CARPETA}/{name}", sig)
