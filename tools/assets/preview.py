#!/usr/bin/python3
"""Mock-ups of the shell's screens drawn straight from a pack, to judge the art without the app:
the home screen in each wallpaper, the settings window, the music player, the loading screen,
the delete dialog and the colouring game's picker, painting screen (a page painted zone by zone,
the tool panel open) and trash window, at 1242 x 2688, using the layout numbers the code uses;
and the unicorn-care figure composed from its parts by the game's tables (bare and dressed).

Usage: preview.py OUTDIR [PACK]
"""
import glob
import json
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
W, H = 1242, 2688


def font(size):
    for pat in ("/usr/share/fonts/truetype/andika/*Bold*.ttf", "/usr/share/fonts/truetype/andika/*.ttf",
                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"):
        found = sorted(glob.glob(pat))
        if found:
            return ImageFont.truetype(found[0], size)
    return ImageFont.load_default()


class Pack:
    def __init__(self, folder):
        self.folder = folder
        with open(os.path.join(folder, "index.json"), encoding="utf-8") as f:
            self.index = json.load(f)
        self.tex = {}

    def sprite(self, name):
        sp = self.index["sprites"][name]
        t = sp["texture"]
        if t not in self.tex:
            self.tex[t] = Image.open(os.path.join(self.folder, self.index["textures"][t]["file"])).convert("RGBA")
        x, y, w, h = sp["rect"]
        return self.tex[t].crop((x, y, x + w, y + h)), sp

    def data(self, name):
        with open(os.path.join(self.folder, self.index["data"][name]["file"]), encoding="utf-8") as f:
            return json.load(f)


def tint(img, colour):
    r, g, b, a = img.split()
    cr, cg, cb, ca = colour
    r = r.point(lambda v: v * cr // 255)
    g = g.point(lambda v: v * cg // 255)
    b = b.point(lambda v: v * cb // 255)
    a = a.point(lambda v: v * ca // 255)
    return Image.merge("RGBA", (r, g, b, a))


def sliced(img, border, w, h, scale=1.0):
    """9-slice img to w x h; border = left, bottom, right, top in pixels, drawn scaled by scale."""
    l, b, r, t = border
    sl, sb, sr, st = (int(round(v * scale)) for v in border)
    iw, ih = img.size
    out = Image.new("RGBA", (int(w), int(h)))
    xs_src = [0, l, iw - r, iw]
    ys_src = [0, t, ih - b, ih]
    xs_dst = [0, sl, int(w) - sr, int(w)]
    ys_dst = [0, st, int(h) - sb, int(h)]
    for i in range(3):
        for j in range(3):
            box = (xs_src[i], ys_src[j], xs_src[i + 1], ys_src[j + 1])
            dw, dh = xs_dst[i + 1] - xs_dst[i], ys_dst[j + 1] - ys_dst[j]
            if box[2] <= box[0] or box[3] <= box[1] or dw <= 0 or dh <= 0:
                continue
            out.paste(img.crop(box).resize((dw, dh), Image.BILINEAR), (xs_dst[i], ys_dst[j]))
    return out


def put(canvas, img, cx, cy, w=None, h=None, rot=0):
    if w is not None:
        img = img.resize((int(w), int(h if h is not None else w * img.height / img.width)), Image.LANCZOS)
    if rot:
        img = img.rotate(rot, Image.BICUBIC, expand=True)
    canvas.alpha_composite(img, (int(cx - img.width / 2), int(cy - img.height / 2)))


def text(canvas, s, cx, cy, size, colour, anchor="mm"):
    d = ImageDraw.Draw(canvas)
    d.text((cx, cy), s, font=font(size), fill=colour, anchor=anchor)


def gradient_tint(img, top, bottom):
    """Multiplies img by a vertical gradient (the settings panel's vertex gradient)."""
    w, h = img.size
    grad = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(grad)
    for y in range(h):
        t = y / max(1, h - 1)
        d.line([(0, y), (w, y)], fill=tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)) + (255,))
    from PIL import ImageChops
    return ImageChops.multiply(img, grad)


def home(p, n):
    names = ["MAINSCENE-fondo-1-rosa", "MAINSCENE-fondo-2-colinas", "MAINSCENE-fondo-3-copos-morados",
             "MAINSCENE-fondo-4-copos-lila", "MAINSCENE-fondo-5-aurora", "MAINSCENE-fondo-6-castillo"]
    wall, _ = p.sprite("fondos-pantalla/" + names[n - 1])
    canvas = wall.copy()
    flake, _ = p.sprite("MAINSCENE-copo")
    rng = random.Random(4)
    for i in range(18):
        for k in range(8):
            s = rng.uniform(44, 72)
            x = (115 if i % 2 else 0) + 230 * (k - 1) + 60 + rng.uniform(-20, 20)
            y = H - 230 * (i - 1) + rng.uniform(-20, 20) - 400
            put(canvas, tint(flake, (255, 255, 255, 150)), x, y, s)
    grid = ["chat", "unas", "unicornio", "instrumentos", "helados", "vestir", "snowboard", "bolas-de-nieve", "colorear"]
    top = 200
    for i, name in enumerate(grid):
        icon, _ = p.sprite(f"MAINSCENE-icono-{name}")
        put(canvas, icon, W / 2 + (i % 3 - 1) * 334, top + 390 + 380 * (i // 3), 290)
    dock, sp = p.sprite("MAINSCENE-dock")
    d = sliced(dock, sp["border"], 966, 355)
    canvas.alpha_composite(d, (int(W / 2 - 483), H - 94 - 355))
    frost, _ = p.sprite("MAINSCENE-escarcha")
    put(canvas, frost, 158.5 + 180, H - 464.5)
    for i, name in enumerate(["telefono", "musica", "configuracion"]):
        icon, _ = p.sprite(f"MAINSCENE-icono-{name}")
        put(canvas, icon, W / 2 + (i - 1) * 320, H - 94 - 355 / 2, 250)
    # banner space
    ImageDraw.Draw(canvas).rectangle([0, 0, W, 150], fill=(255, 255, 255, 255))
    text(canvas, "(banner)", W / 2, 75, 40, (170, 170, 170, 255))
    return canvas


def settings(p):
    canvas = home(p, 6)
    canvas.alpha_composite(Image.new("RGBA", (W, H), (0, 0, 0, 140)))
    red, sp = p.sprite("Configuracion/redondo")
    pw, ph = 1060, 2280
    panel = gradient_tint(sliced(red, sp["border"], pw, ph), (0x8E, 0x9C, 0xEC), (0x9C, 0x84, 0xDE))
    px, py = (W - pw) // 2, (H - ph) // 2
    canvas.alpha_composite(panel, (px, py))
    cx = W / 2
    close, _ = p.sprite("Configuracion/cerrar-circulo")
    put(canvas, close, px + pw - 85, py + 85, 120)
    white = (255, 255, 255, 255)
    text(canvas, "Configuración", cx, py + 130, 84, white)
    text(canvas, "Idioma", cx, py + 290, 56, white)
    btn, bsp = p.sprite("Configuracion/boton-blanco")
    tick, _ = p.sprite("Configuracion/palomita")
    for i, (lang, flag) in enumerate((("Español", "espanol"), ("English", "ingles"), ("Português", "portugues"))):
        y = py + 460 + 200 * i
        face = sliced(btn, bsp["border"], 820, 170)
        if i == 0:
            face = tint(face, (0xC9, 0xF0, 0xD3, 255))
        canvas.alpha_composite(face, (int(cx - 410), int(y - 85)))
        fl, _ = p.sprite(f"Configuracion/bandera-{flag}")
        put(canvas, fl, cx - 410 + 95, y, 110)
        text(canvas, lang, cx + 60, y, 64, (0x54, 0x0A, 0x46, 255))
        if i == 0:
            put(canvas, tick, cx + 410 - 65, y, 64)
    my = py + 460 + 200 * 2 + 260
    text(canvas, "Música", cx - 170 + 230, my, 64, white, "rm")
    track = sliced(red, sp["border"], 260, 120, 1 / 1.3)
    canvas.alpha_composite(tint(track, (0x6F, 0xCB, 0x86, 255)), (int(cx + 230 - 130), int(my - 60)))
    put(canvas, red, cx + 230 + 65, my, 96)
    text(canvas, "Sí", cx + 230 - 40, my, 44, white)
    text(canvas, "Fondo de pantalla", cx, my + 200, 56, white)
    for k in range(6):
        fx = cx + (k % 3 - 1) * 300
        fy = my + 200 + 255 + 420 * (k // 3)
        frame = sliced(red, sp["border"], 270, 390)
        if k == 5:
            frame = tint(frame, (0x6F, 0xCB, 0x86, 255))
        canvas.alpha_composite(frame, (int(fx - 135), int(fy - 195)))
        th, _ = p.sprite(f"fondos-pantalla/miniaturas/fondos-miniaturas/fondo-miniatura-{k + 1}")
        put(canvas, th, fx, fy, 240, 360)
        if k == 5:
            put(canvas, tick, fx + 135 - 30, fy + 195 - 30, 96)
    return canvas


def player(p):
    canvas = home(p, 3)
    bd, _ = p.sprite("reproductor/fondo")
    canvas.alpha_composite(tint(bd.resize((W, H)), (255, 255, 255, 153)))
    panel, sp = p.sprite("reproductor/panel")
    pw, ph = W - 40, 1700
    px, py = 20, (H - ph) // 2
    canvas.alpha_composite(sliced(panel, sp["border"], pw, ph), (px, py))
    cx = W / 2
    close, _ = p.sprite("reproductor/cerrar")
    put(canvas, close, px + pw - 24 - 83, py + 24 + 83)
    songs = p.data("reproductor/canciones")["canciones"]
    cov, _ = p.sprite(songs[0]["portada"])
    y = py + 201 + 20
    put(canvas, cov, cx, y + 430, 860, 860)
    y += 860 + 30
    text(canvas, songs[0]["nombreEspanol"], cx - 400, y + 75, 56, (0x54, 0x0A, 0x46, 255), "lm")
    sh, _ = p.sprite("reproductor/aleatorio-apagado")
    put(canvas, sh, cx + 400 - 75, y + 75)
    y += 150 + 30
    rail, rs = p.sprite("reproductor/riel")
    canvas.alpha_composite(sliced(rail, rs["border"], 800, 46), (int(cx - 400), int(y + 60 - 23)))
    fill, fs = p.sprite("reproductor/relleno")
    canvas.alpha_composite(sliced(fill, fs["border"], 300, 28), (int(cx - 391), int(y + 60 - 14)))
    knob, _ = p.sprite("reproductor/perilla")
    put(canvas, knob, cx - 400 + 310, y + 60)
    y += 120 + 15
    text(canvas, "0:23", cx - 250, y + 35, 48, (120, 100, 140, 255))
    text(canvas, "1:14", cx + 250, y + 35, 48, (120, 100, 140, 255))
    y += 70 + 45
    for dx, name in ((-300, "anterior"), (0, "pausa"), (300, "siguiente")):
        b, _ = p.sprite(f"reproductor/{name}")
        put(canvas, b, cx + dx, y + 165)
    return canvas


def loading(p):
    canvas = Image.new("RGBA", (W, H), (255, 255, 255, 255))
    body, _ = p.sprite("PantallaCarga/muneco-cuerpo")
    arm, _ = p.sprite("PantallaCarga/muneco-brazo")
    s = 1.15
    frame = Image.new("RGBA", (575, 789))
    armr = Image.new("RGBA", (575, 789))
    armr.alpha_composite(arm, (0, 322))
    armr = armr.rotate(10, Image.BICUBIC, center=(141, 489))
    frame.alpha_composite(armr)
    frame.alpha_composite(body, (64, 0))
    frame = frame.resize((int(575 * s), int(789 * s)), Image.LANCZOS)
    canvas.alpha_composite(frame, (int(W / 2 - frame.width / 2), int(H * 0.45 - frame.height / 2)))
    text(canvas, "Cargando...", W / 2, H * 0.87 - 75, 112, (0x54, 0x0A, 0x46, 255))
    star, _ = p.sprite("PantallaCarga/estrellita")
    for x, y, sz in ((-420, -560, 70), (430, -420, 54), (-380, 300, 70), (410, 260, 54)):
        put(canvas, tint(star, (255, 200, 69, 255)), W / 2 + x, H * 0.45 + y, sz)
    dr, _ = p.sprite("PantallaCarga/dibujo")
    small = Image.new("RGBA", (W, 700), (255, 255, 255, 255))
    put(small, dr, W / 2, 300)
    text(small, "Loading", W / 2, 560, 72, (0x54, 0x0A, 0x46, 255))
    return canvas, small


def delete_dialog(p):
    canvas = Image.new("RGBA", (1400, 1100), (120, 90, 160, 255))
    win, sp = p.sprite("ventana-borrar/ventana")
    cw, ch = 1066, 832
    ox, oy = (1400 - cw) // 2, (1100 - ch) // 2
    canvas.alpha_composite(sliced(win, (70, 60, 70, 100), cw, ch), (ox, oy))
    cx, cy = ox + cw / 2, oy + ch / 2
    b, _ = p.sprite("ventana-borrar/bote")
    put(canvas, b, cx, cy - 78)
    for i, x in enumerate((-78, 0, 78), start=1):
        ball, _ = p.sprite(f"ventana-borrar/bolita-{i}")
        put(canvas, ball, cx + x, cy - 247 - (30 if i == 2 else 0))
    lid, _ = p.sprite("ventana-borrar/tapa")
    put(canvas, lid, cx + 109.2 - 260 * 0.42, cy - 250.9 - 148 * 0.3, rot=-20)
    for x, name in ((-200, "cancelar"), (200, "aceptar")):
        bt, _ = p.sprite(f"ventana-borrar/{name}")
        put(canvas, bt, cx + x, oy + ch - 50 - 115)
    return canvas


def colouring_background(p):
    canvas = Image.new("RGBA", (W, H))
    d = ImageDraw.Draw(canvas)
    for y in range(H):
        a = y / (H - 1)  # 0 at the top, 1 at the bottom, as the sky texture's rows give it
        c = (159 + 48 * a / 0.6, 212 + 23 * a / 0.6, 255) if a < 0.6 else \
            (207 + 37 * (a - 0.6) / 0.4, 235 + 16 * (a - 0.6) / 0.4, 255)
        d.line([(0, y), (W, y)], fill=tuple(int(v) for v in c) + (255,))
    castle, _ = p.sprite("colorear/fondo/castillo")
    canvas.alpha_composite(castle, ((W - castle.width) // 2, H - 150 - castle.height))
    for name, up in (("colorear/fondo/colina-2", 175), ("colorear/fondo/colina-1", 0)):
        hill, _ = p.sprite(name)
        hill = hill.resize((W, int(hill.height * W / hill.width)), Image.LANCZOS)
        canvas.alpha_composite(hill, (0, H - up - hill.height))
    left, _ = p.sprite("colorear/fondo/escarcha-izq")
    right, _ = p.sprite("colorear/fondo/escarcha-der")
    canvas.alpha_composite(left, (0, 0))
    canvas.alpha_composite(right, (W - right.width, 0))
    rng = random.Random(3)
    for i in range(14):
        flake, _ = p.sprite(f"colorear/fondo/copo-{i % 3 + 1}")
        r = rng.uniform(0.28, 0.6)
        put(canvas, tint(flake, (255, 255, 255, 230)), rng.uniform(0, W), rng.uniform(0, H), w=flake.width * r)
    return canvas


def line_art(p, key):
    tex = p.index["textures"][f"colorear/dibujos/{key}"]
    return Image.open(os.path.join(p.folder, tex["file"])).convert("RGBA")


def painted(p, key, seed):
    """The page with each zone filled: plain colours, the rainbow and patterns, as a child might."""
    sys.path.insert(0, os.path.join(HERE, "lib"))
    import numpy as np
    import dibujos
    art_img = line_art(p, key)
    a = np.asarray(art_img.getchannel("A"))
    labels, runs = dibujos.zones(a, labels=True)
    colours = [(237, 28, 36), (255, 127, 39), (255, 216, 0), (34, 177, 76), (30, 111, 224), (255, 79, 160),
               (255, 179, 209), (155, 220, 255), (217, 184, 255), (168, 230, 161), (255, 243, 160), (139, 90, 43)]
    pats = []
    for i in range(1, 11):
        t = p.index["textures"][f"colorear/patrones/patron-{i}"]
        pats.append(np.asarray(Image.open(os.path.join(p.folder, t["file"])).convert("RGB")))
    rng = random.Random(seed)
    out = np.full(a.shape + (3,), 255, np.uint8)
    choice = {}
    sizes = {}
    for lab, (y, s0, e) in zip(labels, runs):
        sizes[lab] = sizes.get(lab, 0) + e - s0
    order = sorted(sizes, key=lambda k: -sizes[k])
    margin = labels[0]  # the first run starts at the page's corner
    for lab in order:
        if lab == margin:
            choice[lab] = None  # the margin stays white
        elif rng.random() < 0.25:
            choice[lab] = pats[rng.randrange(10)]
        else:
            choice[lab] = colours[rng.randrange(len(colours))]
    for lab, (y, s0, e) in zip(labels, runs):
        c = choice[lab]
        if c is None:
            continue
        if isinstance(c, tuple):
            out[y, s0:e] = c
        else:
            xs = np.arange(s0, e)
            out[y, s0:e] = c[y % c.shape[0], xs % c.shape[1]]
    img = Image.fromarray(out, "RGB").convert("RGBA")
    img.alpha_composite(art_img)
    return img


def colouring_picker(p):
    canvas = colouring_background(p)
    card, sp = p.sprite("colorear/piezas/tarjeta-dibujo")
    keys = p.data("colorear/dibujos")["dibujos"]
    for i, key in enumerate(keys[:6]):
        x = 44 + (i % 2) * (555 + 44)
        y = 595 + (i // 2) * (693 + 44)
        canvas.alpha_composite(sliced(card, sp["border"], 555, 693), (x, y))
        pic = painted(p, key, i) if i == 1 else line_art(p, key)
        if i != 1:
            white = Image.new("RGBA", pic.size, (255, 255, 255, 0))
            white.alpha_composite(pic)
            pic = white
        pw, ph = int(555 * 0.728), int(693 * 0.9)
        canvas.alpha_composite(pic.resize((pw, ph), Image.LANCZOS), (x + int(555 * 0.136), y + int(693 * 0.05)))
    home, _ = p.sprite("colorear/boton-casa")
    canvas.alpha_composite(home.resize((232, 232), Image.LANCZOS), (94, 304))
    return canvas


def colouring_paint(p, key="castillo"):
    canvas = colouring_background(p)
    card, sp = p.sprite("colorear/piezas/tarjeta-dibujo")
    ax, ay, aw, ah = 46, 595, 1150, 2093
    canvas.alpha_composite(sliced(card, sp["border"], aw + 52, ah + 52), (ax - 26, ay - 26))
    paper = Image.new("RGBA", (aw, ah), (255, 255, 255, 255))
    canvas.alpha_composite(paper, (ax, ay))
    pic = painted(p, key, 7).resize((1140, 1780), Image.LANCZOS)
    canvas.alpha_composite(pic, (ax + 5, ay))
    back, _ = p.sprite("colorear/boton-regresar")
    canvas.alpha_composite(back.resize((290, 290), Image.LANCZOS), (65, 275))
    cream = (255, 246, 230, 255)
    for name, x, tinted in (("boton-deshacer", 40, True), ("boton-basura", 320, False),
                            ("boton-herramienta", W - 320 - 252, True), ("boton-color", W - 40 - 252, True)):
        b, _ = p.sprite(f"colorear/piezas/{name}")
        b = b.resize((252, 252), Image.LANCZOS)
        canvas.alpha_composite(tint(b, cream) if tinted else b, (x, H - 40 - 252))
    red = (237, 28, 36, 255)
    sw, _ = p.sprite("colorear/piezas/muestra-color")
    put(canvas, tint(sw, red), W - 40 - 126, H - 40 - 126 - 5, w=120)
    icon, _ = p.sprite("colorear/piezas/herramienta-plumon")
    layer, _ = p.sprite("colorear/piezas/herramienta-plumon-color")
    iw = int(icon.width * 192 / icon.height)
    put(canvas, icon, W - 320 - 126, H - 40 - 126, w=iw, h=192)
    put(canvas, tint(layer, red), W - 320 - 126, H - 40 - 126, w=iw, h=192)
    # the tool panel, open
    pan, psp = p.sprite("colorear/piezas/panel-herramientas")
    px, py = (W - 1160) // 2, H - 322 - 380
    canvas.alpha_composite(tint(sliced(pan, psp["border"], 1160, 380), cream), (px, py))
    tools = ("plumon", "brillantina", "rodillo", "pincel", "cubeta", "crayon", "borrador")
    widths = []
    for t in tools:
        im, _ = p.sprite(f"colorear/piezas/herramienta-{t}")
        widths.append(im.width * 270 / im.height)
    gap = (1080 - sum(widths)) / 6
    x = -540
    for t, wdt in zip(tools, widths):
        im, _ = p.sprite(f"colorear/piezas/herramienta-{t}")
        scale, up = (1.08, 70) if t == "plumon" else (1.0, 40)
        cx = W / 2 + x + wdt / 2
        cy = py + 380 - up - 135 * scale
        put(canvas, im, cx, cy, w=wdt * scale, h=270 * scale)
        if f"colorear/piezas/herramienta-{t}-color" in p.index["sprites"]:
            lay, _ = p.sprite(f"colorear/piezas/herramienta-{t}-color")
            put(canvas, tint(lay, red), cx, cy, w=wdt * scale, h=270 * scale)
        x += wdt + gap
    return canvas


def colouring_trash(p):
    canvas = colouring_paint(p)
    canvas.alpha_composite(Image.new("RGBA", (W, H), (0, 0, 0, 140)))
    win, sp = p.sprite("colorear/piezas/ventana-basura")
    cw, ch = 1066, 832
    ox, oy = (W - cw) // 2, (H - ch) // 2
    canvas.alpha_composite(sliced(win, sp["border"], cw, ch), (ox, oy))
    cx, cy = ox + cw / 2, oy + ch / 2
    put(canvas, p.sprite("colorear/piezas/bote-basura")[0], cx, cy - 78)
    for i, x in enumerate((-78, 0, 78), start=1):
        put(canvas, p.sprite(f"colorear/piezas/bolita-papel-{i}")[0], cx + x, cy - 247)
    put(canvas, p.sprite("colorear/piezas/bote-basura-tapa")[0], cx + 109.2 - 260 * 0.42, cy - 250.9 - 148 * 0.3)
    for x, name in ((-200, "cancelar"), (200, "aceptar")):
        put(canvas, p.sprite(f"colorear/piezas/boton-{name}")[0], cx + x, oy + ch - 50 - 115)
    return canvas


UNICORN_PARTS = [  # (group, part, x, y, scale, mirrored, degrees) in drawing order, as the game builds it
    ("cuerpo", "cola", 666, 855, 0.83, False, 0), ("cuerpo", "pata-trasera", 108, 960, 1, False, 0),
    ("cuerpo", "pata-trasera", 612, 960, 1, True, 0), ("cuerpo", "cuerpo", 350, 890, 1, False, 0),
    ("cuerpo", "pata-delantera", 272, 915, 0.93, True, 0), ("cuerpo", "pata-delantera", 440, 915, 0.93, False, 0),
    ("cabeza", "collar", 355, 790, None, False, 0),
    ("cabeza", "oreja", 627, 262, 0.9, False, -12), ("cabeza", "oreja", 82, 262, 0.9, True, 12),
    ("cabeza", "cabeza", 382, 460, 1.07, False, 0), ("cabeza", "cuerno", 366, 139, 0.93, False, 0),
    ("cabeza", "ojos", 0, 0, 0, False, 0), ("cabeza", "boca-sonrisa", 360, 690, 1, False, 0),
    ("cabeza", "lentes", 370, 545, None, False, 0), ("cabeza", "mono", 545, 300, None, False, 0),
    ("cabeza", "corona", 372, 250, None, False, 0),
]
UNICORN_WIDTHS = {"collar": 290, "lentes": 520, "mono": 170, "corona": 250}


def untrimmed(p, name):
    img, sp = p.sprite(name)
    left, bottom, right, top = sp.get("trim", (0, 0, 0, 0))
    full = Image.new("RGBA", (img.width + left + right, img.height + top + bottom))
    full.paste(img, (left, top))
    return full


def unicorn(p, ropa=None, eyes="abiertos", mouth="sonrisa"):
    """The figure at k = 1 (823 x 1072) on a light backdrop, optionally dressed {category: item}."""
    pre = "juegos/unicornio/UNICORNGAME-"
    canvas = Image.new("RGBA", (823, 1072), (233, 220, 255, 255))
    for _, part, x, y, s, flip, rot in UNICORN_PARTS:
        if part == "ojos":
            pair = untrimmed(p, pre + "ojos-" + eyes)
            w, h = pair.width * 2.05, pair.height * 2.05
            half = pair.width // 2
            for (ax, ay), box in (((198, 528), (0, 0, half, pair.height)), ((499, 528), (half, 0, pair.width, pair.height))):
                put(canvas, pair.crop(box), ax, ay, w / 2, h)
            continue
        if s is None:
            if not ropa or part not in ropa:
                continue
            img = untrimmed(p, f"{pre}{part}-{ropa[part]}")
            put(canvas, img, x, y, UNICORN_WIDTHS[part], UNICORN_WIDTHS[part] * img.height / img.width)
            continue
        img = untrimmed(p, pre + (("boca-" + mouth) if part == "boca-sonrisa" else part))
        if flip:
            img = img.transpose(Image.FLIP_LEFT_RIGHT)
        put(canvas, img, x, y, img.width * s, img.height * s, rot)
    return canvas


def main():
    out = sys.argv[1]
    pack = Pack(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "assets", "pack"))
    os.makedirs(out, exist_ok=True)
    for n in range(1, 7):
        home(pack, n).convert("RGB").save(os.path.join(out, f"home-{n}.png"))
    settings(pack).convert("RGB").save(os.path.join(out, "settings.png"))
    player(pack).convert("RGB").save(os.path.join(out, "player.png"))
    a, b = loading(pack)
    a.convert("RGB").save(os.path.join(out, "loading-doll.png"))
    b.convert("RGB").save(os.path.join(out, "loading-drawing.png"))
    delete_dialog(pack).convert("RGB").save(os.path.join(out, "delete.png"))
    if "colorear/dibujos" in pack.index["data"]:
        colouring_picker(pack).convert("RGB").save(os.path.join(out, "colorear-elegir.png"))
        colouring_paint(pack).convert("RGB").save(os.path.join(out, "colorear-pintar.png"))
        colouring_trash(pack).convert("RGB").save(os.path.join(out, "colorear-basura.png"))
    if "juegos/unicornio/UNICORNGAME-cuerpo" in pack.index["sprites"]:
        unicorn(pack).convert("RGB").save(os.path.join(out, "unicornio.png"))
        for n in range(1, 5):
            dressed = unicorn(pack, {"corona": n, "mono": n, "lentes": n, "collar": n}, "felices", "abierta")
            dressed.convert("RGB").save(os.path.join(out, f"unicornio-vestido-{n}.png"))


if __name__ == "__main__":
    main()
