#!/usr/bin/python3
"""Builds the Fenlora runtime asset pack into a folder: textures, sprites, atlases, clips, data.

Usage: build.py OUT [--only group,group] [--no-index]
Groups: ficha carga configuracion toque main fondos miniaturas reproductor canciones borrar
        colorear colorear-sonidos colorear-voces colorear-musica juegos personajes snowboard
        snowboard-sonidos snowboard-musica instrumentos instrumentos-sonidos instrumentos-canciones
        helados helados-sonidos chat chat-sonidos squishies
        squishies-sonidos unas unas-sonidos unas-musica unas-album
        telefono telefono-sonidos telefono-voces vestir vestir-sonidos unicornio unicornio-sonidos
"""
import argparse
import json
import math
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SRC = os.path.join(ROOT, "assets", "src")
sys.path.insert(0, os.path.join(HERE, "lib"))

from PIL import Image, ImageFilter  # noqa: E402

import art  # noqa: E402
import audio  # noqa: E402
import chat  # noqa: E402
import colorear  # noqa: E402
import snowboard  # noqa: E402
import telefono  # noqa: E402
import helados  # noqa: E402
import squishies  # noqa: E402
import unas  # noqa: E402
import unas_album  # noqa: E402
import unicornio  # noqa: E402
import doll  # noqa: E402
import vestir  # noqa: E402
import juegos  # noqa: E402
import personajes  # noqa: E402
import instrumentos  # noqa: E402
import wallpapers  # noqa: E402
from art import Mask, blank, over, paint, rgba, vgrad  # noqa: E402
from pack import Pack  # noqa: E402


def load_src(name):
    with open(os.path.join(SRC, name), encoding="utf-8") as f:
        return json.load(f)


class Ctx:
    def __init__(self, out, work):
        self.pack = Pack(out)
        self.out = out
        self.work = work

    def emoji(self, code, size):
        return art.emoji(code, size, os.path.join(self.work, "emoji"))

    def sound(self, path, signal, stream=False, loop=False):
        """Encodes a mono float signal as the clip `path`; a loop keeps its edges as they are."""
        stem = path.replace("/", ".")
        wav = os.path.join(self.work, stem + ".wav")
        audio.write_wav(wav, signal if loop else audio.fade_edges(signal))
        rel = f"audio/{stem}.ogg"
        audio.encode_ogg(wav, os.path.join(self.out, rel), path)
        self.pack.clip(path, rel, stream)


# ---------------------------------------------------------------------------------------------
# shared shapes

def circle_button(size, top, bottom, rim=8, pressed=False, glyph=None, glyph_colour=(255, 255, 255, 255)):
    """A round, glossy button with a white rim and a soft shadow; glyph(mask, cx, cy, r) draws the icon."""
    img = blank(size, size)
    r = size * 0.5 - 8
    cx, cy = size / 2, size / 2 - 3 + (3 if pressed else 0)
    if pressed:
        top, bottom = _darken(top, 0.86), _darken(bottom, 0.86)
    disc = Mask(size, size).ellipse(cx, cy, r).result()
    img = over(img, art.shadow(paint(disc, (0, 0, 0, 255)), 4, (60, 20, 70, 50 if pressed else 80), (0, 2 if pressed else 5)))
    img = over(img, paint(disc, (255, 255, 255, 255)))
    inner = Mask(size, size).ellipse(cx, cy, r - rim).result()
    img = over(img, paint(inner, vgrad(size, size, [(0, top), (1, bottom)])))
    gloss = Mask(size, size).ellipse(cx, cy - r * 0.42, r * 0.62, r * 0.36).result()
    img = over(img, paint(gloss, (255, 255, 255, 45)))
    if glyph:
        g = Mask(size, size)
        glyph(g, cx, cy, r - rim)
        img = over(img, paint(g.result(), glyph_colour))
    return img


def _darken(c, f):
    c = rgba(c) if isinstance(c, str) else c
    return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])


def glyph_cross(m, cx, cy, r, w=None):
    d = r * 0.38
    w = w or r * 0.22
    m.line([(cx - d, cy - d), (cx + d, cy + d)], w)
    m.line([(cx - d, cy + d), (cx + d, cy - d)], w)


def glyph_check(m, cx, cy, r, w=None):
    w = w or r * 0.24
    m.line([(cx - r * 0.42, cy + r * 0.02), (cx - r * 0.12, cy + r * 0.32), (cx + r * 0.45, cy - r * 0.3)], w)


def glyph_play(m, cx, cy, r):
    pts = [(cx - r * 0.28, cy - r * 0.45), (cx + r * 0.5, cy), (cx - r * 0.28, cy + r * 0.45)]
    m.poly(pts)
    for p in pts:
        m.ellipse(p[0] + (cx - p[0]) * 0.12, p[1] + (cy - p[1]) * 0.12, r * 0.1)
    m.line(pts + [pts[0]], r * 0.16)


def glyph_pause(m, cx, cy, r):
    for dx in (-0.22, 0.22):
        m.rrect(cx + r * dx - r * 0.12, cy - r * 0.42, cx + r * dx + r * 0.12, cy + r * 0.42, r * 0.1)


def glyph_skip(direction):
    def g(m, cx, cy, r):
        s = direction
        for off in (-0.18, 0.22):
            x0 = cx + s * r * (off - 0.26)
            pts = [(x0, cy - r * 0.32), (x0 + s * r * 0.42, cy), (x0, cy + r * 0.32)]
            m.poly(pts)
            m.line(pts + [pts[0]], r * 0.1)
        bx = cx + s * r * 0.5
        m.line([(bx, cy - r * 0.33), (bx, cy + r * 0.33)], r * 0.14)
    return g


def glyph_shuffle(m, cx, cy, r):
    w = r * 0.14
    n = 24

    def curve(y0, y1):
        pts = []
        for i in range(n + 1):
            t = i / n
            e = (1 - math.cos(math.pi * t)) / 2
            pts.append((cx - r * 0.55 + r * 0.95 * t, cy + r * (y0 + (y1 - y0) * e)))
        return pts

    for y0, y1 in ((0.32, -0.32), (-0.32, 0.32)):
        pts = curve(y0, y1)
        m.line(pts, w)
        ex, ey = pts[-1]
        m.poly([(ex + r * 0.2, ey), (ex - r * 0.06, ey - r * 0.2), (ex - r * 0.06, ey + r * 0.2)])


def rounded_panel(w, h, radius, fill_top, fill_bottom, rim=0, rim_colour=None, lip=0, lip_colour=None):
    img = blank(w, h)
    if lip:
        img = over(img, paint(Mask(w, h).rrect(0, 0, w, h, radius).result(), rgba(lip_colour) if isinstance(lip_colour, str) else lip_colour))
    body_h = h - lip
    if rim:
        img = over(img, paint(Mask(w, h).rrect(0, 0, w, body_h, radius).result(), rgba(rim_colour) if isinstance(rim_colour, str) else rim_colour))
    inner = Mask(w, h).rrect(rim, rim, w - rim, body_h - rim, max(1, radius - rim)).result()
    img = over(img, paint(inner, vgrad(w, h, [(0, fill_top), (body_h / h, fill_bottom), (1, fill_bottom)])))
    return img


# ---------------------------------------------------------------------------------------------
# groups

def build_ficha(c):
    rec = load_src("ficha-de-la-app.json")
    c.pack.data("ficha-de-la-app", rec)


def build_toque(c):
    t = audio.t_axis(0.12)
    f = 1400 * (1 - 0.35 * t / 0.12)
    pop = audio.tone(f, 0.12, ((1, 1.0), (2.0, 0.2)), decay=0.028, attack=0.001)
    click = audio.lowpass(audio.noise(0.012, 15), 5000) * audio.env_exp(int(0.012 * audio.RATE), 0.0005, 0.003)
    c.sound("boton-toque", audio.normalise(audio.mix(0.12, (0, pop), (0, click * 0.3)), 0.7))


def build_configuracion(c):
    items = []
    # the shared rounded sprite: a white disc that slices into rounded panels, tracks and knobs
    red = Mask(128, 128).ellipse(64, 64, 64).result()
    items.append(("Configuracion/redondo", paint(red, (255, 255, 255, 255)), {"border": (62, 62, 62, 62)}))
    items.append(("Configuracion/cerrar-circulo",
                  circle_button(160, "#FF7FA4", "#FF4F7F", rim=9, glyph=glyph_cross), {}))
    items.append(("Configuracion/palomita",
                  circle_button(128, "#5EDB86", "#2FB862", rim=8, glyph=glyph_check), {}))
    items.append(("Configuracion/boton-blanco",
                  rounded_panel(200, 170, 72, "#FFFFFF", "#FBF8FF", lip=12, lip_colour="#DCD3EC"),
                  {"border": (80, 80, 80, 80)}))
    for name, code in (("espanol", "1f1ea-1f1f8"), ("ingles", "1f1ec-1f1e7"), ("portugues", "1f1e7-1f1f7")):
        flag = c.emoji(code, 128)
        items.append((f"Configuracion/bandera-{name}", art.with_shadow(flag, 3, (40, 20, 60, 60), (0, 3)), {}))
    c.pack.atlas("Configuracion/atlas-configuracion", items, width=512)


def build_carga(c):
    items = []
    star = Mask(96, 96).poly(art.star_points(48, 51, 44, 21)).result().filter(ImageFilter.GaussianBlur(2.2))
    star = star.point(lambda v: max(0, min(255, (v - 80) * 255 // 100)))
    star_img = paint(star, vgrad(96, 96, [(0, "#FFFFFF"), (1, "#F1EEF4")]))
    items.append(("PantallaCarga/estrellita", star_img, {}))
    bear = c.emoji("1f9f8", 300)
    drawing = blank(320, 320)
    sh = Mask(320, 320).ellipse(160, 306, 100, 12).result()
    drawing = over(drawing, paint(sh, (84, 10, 70, 40)))
    drawing = over(drawing, bear, (10, 4))
    items.append(("PantallaCarga/dibujo", drawing, {"pivot": (0.5, 0.0)}))
    items.append(("PantallaCarga/muneco-cuerpo", doll.body(), {"pivot": (0.0, 1.0)}))
    # the arm turns about its shoulder (141, 167) from its top-left corner
    items.append(("PantallaCarga/muneco-brazo", doll.arm(), {"pivot": (141 / 147, 1 - 167 / 178)}))
    c.pack.atlas("PantallaCarga/atlas-carga", items, width=1024)
    # a soft rising sparkle when the cover is complete
    notes = [523.25, 659.25, 783.99, 1046.5, 1318.5]
    parts = [(i * 0.07, audio.bell(f, 1.2, decay=0.35) * (0.9 - i * 0.08)) for i, f in enumerate(notes)]
    t = audio.t_axis(0.5)
    swish = audio.lowpass(audio.noise(0.5, 3), 1500 + 5000 * t / 0.5) * audio.env_adsr(len(t), 0.2, 0.1, 0.7, 0.2) * 0.25
    c.sound("PantallaCarga/sonido-carga", audio.normalise(audio.mix(1.6, (0, swish), *parts), 0.7))


def build_fondos(c):
    thumbs = []
    for n, (name, draw) in enumerate(wallpapers.ALL, start=1):
        img = draw()
        c.pack.single(f"fondos-pantalla/{name}", img)
        thumbs.append((f"fondos-pantalla/miniaturas/fondos-miniaturas/fondo-miniatura-{n}", wallpapers.thumbnail(img), {}))
    c.pack.atlas("fondos-pantalla/miniaturas/fondos-miniaturas", thumbs, width=800)


# home-screen icons: sprite name, Twemoji code (or a drawing), gradient top and bottom
ICONOS = (
    ("chat", "1f4ac", "#6FE0C8", "#22A9C9"),
    ("unas", "1f485", "#FFA3CF", "#FF5FA2"),
    ("unicornio", "1f984", "#DDBBFF", "#A178FF"),
    ("instrumentos", "1f3b8", "#FFCB73", "#FF8A3D"),
    ("helados", "1f368", "#8FF2D4", "#33C4A0"),
    ("vestir", "1f457", "#FFB8A3", "#FF6E86"),
    ("snowboard", "1f3c2", "#B3EBFF", "#5AAEF0"),
    ("bolas-de-nieve", None, "#C3AEFF", "#7A58E6"),
    ("colorear", "1f3a8", "#FFE886", "#FFB52E"),
    ("telefono", "1f4de", "#86EBA0", "#2FBF66"),
    ("musica", "1f3b5", "#FF9BB0", "#FF4D7A"),
    ("configuracion", "2699", "#B3BEDD", "#6E7DB0"),
)


def snow_globe(c, size):
    img = blank(size, size)
    cx, cy, r = size / 2, size * 0.41, size * 0.39
    glass = Mask(size, size).ellipse(cx, cy, r).result()
    img = over(img, paint(glass, art.radial(size, size, cx - r * 0.3, cy - r * 0.4, r * 1.6, "#F4FBFF", "#A9DDFF")))
    man = c.emoji("26c4", int(r * 1.25))
    img = over(img, man, (int(cx - man.width / 2), int(cy - man.height * 0.42)))
    flakes = Mask(size, size)
    for dx, dy, rr in ((-0.55, -0.35, 0.06), (0.5, -0.5, 0.05), (0.62, 0.05, 0.045), (-0.65, 0.1, 0.05), (0.1, -0.7, 0.04)):
        flakes.ellipse(cx + dx * r, cy + dy * r, rr * r)
    img = over(img, paint(flakes.result(), (255, 255, 255, 255)))
    img = over(img, paint(Mask(size, size).ellipse(cx - r * 0.42, cy - r * 0.45, r * 0.2, r * 0.12).result(), (255, 255, 255, 170)))
    ring = Mask(size, size).arc_line(cx, cy, r - 3, 0, 360, 6).result()
    img = over(img, paint(ring, (255, 255, 255, 200)))
    base = Mask(size, size).poly([(cx - r * 0.78, cy + r * 0.78), (cx + r * 0.78, cy + r * 0.78),
                                   (cx + r * 0.98, size * 0.93), (cx - r * 0.98, size * 0.93)])
    base.rrect(cx - r, size * 0.86, cx + r, size * 0.95, 10)
    img = over(img, paint(base.result(), vgrad(size, size, [(0, "#FF8CC6"), (1, "#E0509A")])))
    img = over(img, paint(Mask(size, size).rrect(cx - r * 0.7, size * 0.85, cx + r * 0.7, size * 0.87, 3).result(),
                          (255, 255, 255, 150)))
    return img


WHITE_GLYPHS = {"1f4de", "1f3b5", "2699", "1f4ac"}


def app_icon(c, code, top, bottom, size=300):
    """A phone-style app icon: rounded square with a gradient, gloss and a picture with a shadow."""
    img = blank(size, size)
    x0, y0, x1, y1 = 10, 6, size - 10, size - 14
    rad = (x1 - x0) * 0.25
    shape = Mask(size, size).rrect(x0, y0, x1, y1, rad).result()
    img = over(img, art.shadow(paint(shape, (0, 0, 0, 255)), 5, (50, 20, 80, 90), (0, 7)))
    img = over(img, paint(shape, vgrad(size, size, [(0, top), (1, bottom)])))
    gloss = Mask(size, size).ellipse(size / 2, y0 + 30, (x1 - x0) * 0.55, 95).result()
    from PIL import ImageChops
    img = over(img, paint(ImageChops.multiply(gloss, shape), (255, 255, 255, 50)))
    rim = Mask(size, size).rrect(x0, y0, x1, y1, rad).result()
    inner = Mask(size, size).rrect(x0 + 4, y0 + 4, x1 - 4, y1 - 4, rad - 4).result()
    img = over(img, paint(ImageChops.subtract(rim, inner), (255, 255, 255, 110)))
    pic_size = 196
    pic = snow_globe(c, pic_size) if code is None else c.emoji(code, pic_size)
    if code in WHITE_GLYPHS:
        pic = art.tinted(pic, (255, 255, 255, 255))
        if code == "1f4ac":
            dots = Mask(pic_size, pic_size)
            for dx in (-44, 0, 44):
                dots.ellipse(pic_size / 2 + dx, pic_size * 0.43, 14)
            pic = over(pic, paint(dots.result(), rgba(bottom)))
    pic = art.with_shadow(pic, 4, (40, 10, 60, 70), (0, 5))
    img = over(img, pic, ((size - pic_size) // 2, (y0 + y1 - pic_size) // 2))
    return img


def build_main(c):
    items = []
    for name, code, top, bottom in ICONOS:
        items.append((f"MAINSCENE-icono-{name}", app_icon(c, code, top, bottom), {}))
    items.append(("MAINSCENE-copo", art.outline(art.snowflake(128), 2, (190, 215, 255, 140)), {}))
    dock = blank(256, 256)
    dshape = Mask(256, 256).rrect(0, 0, 256, 256, 90).result()
    dock = over(dock, paint(dshape, vgrad(256, 256, [(0, (255, 255, 255, 120)), (1, (255, 255, 255, 80))])))
    from PIL import ImageChops
    dinner = Mask(256, 256).rrect(4, 4, 252, 252, 86).result()
    dock = over(dock, paint(ImageChops.subtract(dshape, dinner), (255, 255, 255, 170)))
    items.append(("MAINSCENE-dock", dock, {"border": (100, 100, 100, 100)}))
    items.append(("MAINSCENE-escarcha", frost(), {}))
    c.pack.atlas("MAINSCENE", items, width=1600)
    # each icon's entrance note: a short bright marimba-bell at A5 (the code shifts its pitch)
    note = audio.marimba(880, 0.45, decay=0.16) + 0.35 * audio.bell(1760, 0.45, decay=0.1)
    c.sound("MAINSCENE-nota-icono", audio.normalise(note, 0.75))
    # the final flourish: a sparkling major chord
    chord = [(0.0, audio.bell(f, 1.6, decay=0.55) * g) for f, g in ((1046.5, 1.0), (1318.5, 0.7), (1568.0, 0.7), (2093.0, 0.45))]
    glis = [(0.02 * i, audio.bell(2093.0 * 2 ** (i / 12), 0.3, decay=0.08) * 0.25) for i in range(0, 13, 2)]
    c.sound("MAINSCENE-final", audio.normalise(audio.mix(1.8, *chord, *glis), 0.7))


def frost():
    """A snow cap for the dock's top edge: snow above the middle line, icicles below it."""
    w, h = 320, 140
    m = Mask(w, h)
    mid = 70
    m.rrect(6, mid - 18, w - 6, mid + 16, 16)
    for x, r in ((40, 30), (95, 42), (160, 48), (225, 40), (280, 30)):
        m.ellipse(x, mid - 10, r, r * 0.75)
    for x, l in ((30, 34), (62, 50), (104, 28), (140, 56), (186, 36), (222, 48), (262, 30), (292, 40)):
        m.poly([(x - 11, mid + 8), (x + 11, mid + 8), (x, mid + 8 + l)])
        m.ellipse(x, mid + 8 + l - 3, 3.5)
    img = paint(m.result(), vgrad(w, h, [(0, "#FFFFFF"), (0.6, "#F2F8FF"), (1, "#CFE6FF")]))
    sparkle = Mask(w, h)
    for x, y in ((120, 34), (210, 40)):
        sparkle.ellipse(x, y, 5)
    img = over(img, paint(sparkle.result(), (200, 225, 255, 255)))
    return art.with_shadow(img, 3, (60, 80, 140, 70), (0, 3))


# ---------------------------------------------------------------------------------------------
# music player

CHORDS = {
    "C": ("C", "E", "G"), "F": ("F", "A", "C"), "G": ("G", "B", "D"), "G7": ("G", "B", "D", "F"),
    "C7": ("C", "E", "G", "Bb"), "D7": ("D", "F#", "A", "C"), "Bb": ("Bb", "D", "F"), "Am": ("A", "C", "E"),
    "Dm": ("D", "F", "A"), "Em": ("E", "G", "B"), "Gm": ("G", "Bb", "D"),
}


def chord_notes(sym):
    names = CHORDS[sym]
    root = audio.midi_number(names[0] + "3")
    upper = []
    for n in names:
        m = audio.midi_number(n + "4")
        while m < 60:
            m += 12
        upper.append(m)
    return root, sorted(upper)


def name_of(m):
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    return f"{names[m % 12]}{m // 12 - 1}"


def accompaniment(style, chords):
    """Turns a chord line ('C:4 F:2 ...') into a note line in one of a few simple styles."""
    toks = []
    for tok in " ".join(chords).split():
        sym, _, dur = tok.partition(":")
        beats = float(dur or 1)
        if sym == "R":
            toks.append(f"R:{beats:g}")
            continue
        root, upper = chord_notes(sym)
        triad = "+".join(name_of(m) for m in upper)
        if style == "sostenido":
            toks.append(f"{triad}:{beats:g}")
        elif style == "arpegio":
            seq = [root, root + 7] + upper
            k, left = 0, beats
            while left > 1e-9:
                step = min(0.5, left)
                toks.append(f"{name_of(seq[k % len(seq)])}:{step:g}")
                k, left = k + 1, left - step
        elif style == "vals":
            toks.append(f"{name_of(root)}:1")
            for _ in range(int(beats) - 1):
                toks.append(f"{triad}:1")
        elif style == "bajo-acorde":
            for b in range(int(beats)):
                toks.append(f"{name_of(root if b % 2 == 0 else root + 7)}:1" if b % 2 == 0 else f"{triad}:1")
        else:
            raise ValueError(style)
    return " ".join(toks)


def song_sources():
    folder = os.path.join(SRC, "canciones")
    return [load_src(os.path.join("canciones", f)) for f in sorted(os.listdir(folder)) if f.endswith(".json")]


def compile_song(song):
    tracks = []
    for tr in song["tracks"]:
        t = dict(tr)
        if "chords" in tr:
            t["notes"] = accompaniment(tr["style"], tr["chords"])
        else:
            line = " ".join(tr["notes"]) if isinstance(tr["notes"], list) else tr["notes"]
            t["notes"] = " ".join([line] * tr.get("repeat", 1))
        tracks.append(t)
    return {"tempo": song["tempo"], "tracks": tracks, "tail": 2.0}


def cover(c, spec, size=640):
    img = blank(size, size)
    shape = Mask(size, size).rrect(0, 0, size, size, 80).result()
    img = over(img, paint(shape, vgrad(size, size, [(0, spec["top"]), (1, spec["bottom"])])))
    deco = Mask(size, size)
    kind = spec["decor"]
    if kind == "stars":
        for x, y, r in ((90, 110, 26), (520, 90, 20), (560, 300, 16), (80, 420, 18), (300, 70, 12), (500, 540, 24), (150, 560, 14)):
            deco.poly(art.star_points(x, y, r, r * 0.45))
    elif kind == "dots":
        for x, y, r in ((80, 90, 30), (560, 110, 22), (540, 520, 34), (110, 540, 24), (320, 60, 14), (600, 320, 16)):
            deco.ellipse(x, y, r)
    elif kind == "waves":
        for y in (470, 530, 590):
            pts = [(x, y + 14 * math.sin(x / 40 + y)) for x in range(0, size + 1, 8)]
            deco.line(pts, 14)
    elif kind == "clouds":
        for cx, cy, k in ((130, 120, 1.0), (500, 520, 1.2), (520, 110, 0.7)):
            for dx, dy, r in ((-50, 10, 38), (0, -15, 52), (50, 8, 40)):
                deco.ellipse(cx + dx * k, cy + dy * k, r * k)
    elif kind == "snow":
        for x, y, r in ((90, 100, 10), (560, 80, 12), (600, 300, 8), (60, 380, 9), (310, 50, 7), (520, 560, 11), (140, 580, 8),
                        (420, 160, 6), (200, 230, 7)):
            deco.ellipse(x, y, r)
    from PIL import ImageChops
    img = over(img, paint(ImageChops.multiply(deco.result(), shape), (255, 255, 255, 110)))
    pic = c.emoji(spec["emoji"], 400)
    pic = art.with_shadow(pic, 8, (30, 10, 60, 80), (0, 12))
    img = over(img, pic, ((size - 400) // 2, (size - 400) // 2 - 10))
    rim = Mask(size, size).rrect(0, 0, size, size, 80).result()
    inner = Mask(size, size).rrect(10, 10, size - 10, size - 10, 70).result()
    from PIL import ImageChops
    img = over(img, paint(ImageChops.subtract(rim, inner), (255, 255, 255, 150)))
    return img


def build_canciones(c):
    songs = song_sources()
    record = {"volumen": 0.5, "canciones": []}
    for song in songs:
        sid = song["id"]
        clip = f"reproductor/canciones/{sid}"
        stem = clip.replace("/", ".")
        mid = os.path.join(c.work, stem + ".mid")
        wav = os.path.join(c.work, stem + ".wav")
        audio.write_midi(mid, compile_song(song))
        audio.render_midi(mid, wav)
        audio.finish_song_wav(wav)
        rel = f"audio/{stem}.ogg"
        audio.encode_ogg(wav, os.path.join(c.out, rel), clip)
        c.pack.clip(clip, rel, stream=True)
        record["canciones"].append({
            "clip": clip,
            "nombreEspanol": song["nombreEspanol"],
            "nombreIngles": song["nombreIngles"],
            "nombrePortugues": song["nombrePortugues"],
            "portada": f"reproductor/portada-{sid}",
            "vueltas": song["vueltas"],
        })
    c.pack.data("reproductor/canciones", record)


def build_reproductor(c):
    items = []

    def pair(name, size, top, bottom, glyph, glyph_colour=(255, 255, 255, 255)):
        items.append((f"reproductor/{name}", circle_button(size, top, bottom, rim=max(6, size // 26), glyph=glyph,
                                                           glyph_colour=glyph_colour), {}))
        items.append((f"reproductor/{name}-presionado", circle_button(size, top, bottom, rim=max(6, size // 26), pressed=True,
                                                                      glyph=glyph, glyph_colour=glyph_colour), {}))

    pair("play", 330, "#FF8DC0", "#F0478F", glyph_play)
    pair("pausa", 330, "#FF8DC0", "#F0478F", glyph_pause)
    pair("anterior", 220, "#A98BFF", "#6E56E8", glyph_skip(-1))
    pair("siguiente", 220, "#A98BFF", "#6E56E8", glyph_skip(1))
    pair("aleatorio-prendido", 150, "#6EE6B0", "#26B882", glyph_shuffle)
    pair("aleatorio-apagado", 150, "#ECE8F3", "#CFC8DD", glyph_shuffle, (150, 140, 170, 255))
    pair("cerrar", 167, "#FF8FA3", "#FF4F7B", glyph_cross)
    items.append(("reproductor/fondo", Image.new("RGBA", (8, 8), rgba("#1A1033")), {}))
    items.append(("reproductor/panel", rounded_panel(256, 256, 96, "#FFFFFF", "#F1E9FF", rim=8, rim_colour="#E2D4FF"),
                  {"border": (104, 104, 104, 104)}))
    rail = rounded_panel(96, 46, 23, "#E4DCF2", "#EFEAF7")
    items.append(("reproductor/riel", rail, {"border": (23, 0, 23, 0)}))
    fill = paint(Mask(64, 28).rrect(0, 0, 64, 28, 14).result(), vgrad(64, 28, [(0, "#FF9BC8"), (1, "#F0559A")]))
    items.append(("reproductor/relleno", fill, {"border": (14, 0, 14, 0)}))
    knob = blank(120, 120)
    kd = Mask(120, 120).ellipse(60, 57, 44).result()
    knob = over(knob, art.shadow(paint(kd, (0, 0, 0, 255)), 4, (70, 20, 80, 90), (0, 4)))
    knob = over(knob, paint(kd, (255, 255, 255, 255)))
    knob = over(knob, paint(Mask(120, 120).ellipse(60, 57, 22).result(), rgba("#F0559A")))
    items.append(("reproductor/perilla", knob, {}))
    for song in song_sources():
        items.append((f"reproductor/portada-{song['id']}", cover(c, song["portada"]), {}))
    c.pack.atlas("reproductor/atlas-reproductor", items, width=1320)
    # interface sounds
    t = audio.t_axis(0.28)
    c.sound("reproductor/abrir", audio.normalise(audio.tone(420 * 2 ** (1.2 * t / 0.28), 0.28, ((1, 1), (2, 0.2)), decay=0.12), 0.7))
    t = audio.t_axis(0.24)
    c.sound("reproductor/cerrar", audio.normalise(audio.tone(820 * 2 ** (-1.2 * t / 0.24), 0.24, ((1, 1), (2, 0.2)), decay=0.1), 0.7))
    c.sound("reproductor/play", audio.normalise(audio.mix(0.6, (0, audio.marimba(783.99, 0.5)), (0.09, audio.marimba(1046.5, 0.5))), 0.75))
    t = audio.t_axis(0.26)
    swish = audio.lowpass(audio.noise(0.26, 7), 800 + 6000 * t / 0.26) * audio.env_adsr(len(t), 0.08, 0.05, 0.6, 0.12) * 0.5
    c.sound("reproductor/cambiar", audio.normalise(audio.mix(0.3, (0, swish), (0.12, audio.marimba(1318.5, 0.18, 0.06) * 0.5)), 0.7))
    blips = [(0.07 * i, audio.marimba(f, 0.2, 0.05)) for i, f in enumerate((1318.5, 1046.5, 1568.0))]
    c.sound("reproductor/aleatorio", audio.normalise(audio.mix(0.4, *blips), 0.75))


# ---------------------------------------------------------------------------------------------
# delete-confirmation dialog

def bin_body(w=300, h=299, face=True):
    img = blank(w, h)
    body = Mask(w, h)
    body.poly([(34, 40), (w - 34, 40), (w - 58, h - 10), (58, h - 10)])
    body.rrect(52, h - 60, w - 52, h - 4, 26)
    img = over(img, paint(body.result(), vgrad(w, h, [(0, "#8FDBFF"), (1, "#4B9FF0")])))
    ribs = Mask(w, h)
    for x0, x1 in ((100, 108), (146, 154), (192, 200)):
        ribs.poly([(x0, 70), (x1, 70), (x1 - (x1 - 150) * 0.2, h - 40), (x0 - (x0 - 150) * 0.2, h - 40)])
    img = over(img, paint(ribs.result(), (255, 255, 255, 60)))
    rim = Mask(w, h).rrect(16, 18, w - 16, 58, 20).result()
    img = over(img, paint(rim, vgrad(w, h, [(0, "#4C8FE6"), (0.2, "#3A78D4")])))
    if face:
        f = Mask(w, h)
        f.ellipse(112, 150, 12, 15).ellipse(188, 150, 12, 15)
        f.arc_line(150, 170, 34, 20, 160, 8)
        img = over(img, paint(f.result(), rgba("#26457A")))
        img = over(img, paint(Mask(w, h).ellipse(96, 184, 16, 10).ellipse(204, 184, 16, 10).result(), (255, 140, 170, 140)))
    return art.outline(img, 3, (38, 70, 130, 255))


def bin_lid(w=260, h=148):
    img = blank(w, h)
    m = Mask(w, h)
    m.rrect(6, 70, w - 6, 120, 22)
    m.rrect(100, 40, 160, 82, 18)
    img = over(img, paint(m.result(), vgrad(w, h, [(0, "#6FB8FF"), (1, "#3A78D4")])))
    hole = Mask(w, h).rrect(116, 52, 144, 70, 9).result()
    img = over(img, paint(hole, rgba("#2F63B5")))
    img = over(img, paint(Mask(w, h).rrect(20, 78, w - 20, 88, 5).result(), (255, 255, 255, 90)))
    return art.outline(img, 3, (38, 70, 130, 255))


def paper_ball(tint, seed, w=104, h=107):
    import numpy as np
    rng = np.random.default_rng(seed)
    m = Mask(w, h)
    pts = []
    for i in range(18):
        a = 2 * math.pi * i / 18
        r = 44 + rng.uniform(-5, 4)
        pts.append((w / 2 + r * math.cos(a), h / 2 + r * math.sin(a)))
    m.poly(pts)
    img = paint(m.result(), art.radial(w, h, w * 0.38, h * 0.35, 60, "#FFFFFF", tint))
    creases = Mask(w, h)
    for k in range(5):
        x0, y0 = rng.uniform(22, 82), rng.uniform(22, 84)
        x1, y1 = x0 + rng.uniform(-26, 26), y0 + rng.uniform(-26, 26)
        x2, y2 = x1 + rng.uniform(-16, 16), y1 + rng.uniform(-16, 16)
        creases.line([(x0, y0), (x1, y1), (x2, y2)], 2.5)
    from PIL import ImageChops
    img = over(img, paint(ImageChops.multiply(creases.result(), m.result()), (150, 140, 170, 150)))
    return art.outline(img, 3, (120, 110, 150, 255))


def glyph_bin(m, cx, cy, r):
    m.rrect(cx - r * 0.36, cy - r * 0.22, cx + r * 0.36, cy + r * 0.52, r * 0.1)
    m.rrect(cx - r * 0.48, cy - r * 0.42, cx + r * 0.48, cy - r * 0.28, r * 0.07)
    m.rrect(cx - r * 0.14, cy - r * 0.54, cx + r * 0.14, cy - r * 0.38, r * 0.06)


def build_borrar(c):
    items = []
    win = rounded_panel(300, 300, 64, "#FFFFFF", "#FFF4FA", rim=12, rim_colour="#FF9CC6", lip=14, lip_colour="#E574A8")
    stripe = Mask(300, 300).rrect(40, 34, 260, 46, 6).result()
    win = over(win, paint(stripe, (255, 156, 198, 90)))
    items.append(("ventana-borrar/ventana", win, {"border": (70, 60, 70, 100)}))
    items.append(("ventana-borrar/bote", bin_body(), {}))
    items.append(("ventana-borrar/tapa", bin_lid(), {"pivot": (0.92, 0.2)}))
    for i, (tint, seed) in enumerate((("#E9E4F2", 5), ("#FFF1B8", 6), ("#FFD3E6", 7)), start=1):
        items.append((f"ventana-borrar/bolita-{i}", paper_ball(tint, seed), {}))
    items.append(("ventana-borrar/cancelar", circle_button(230, "#FF8FA3", "#FF4F7B", rim=10, glyph=glyph_cross), {}))
    items.append(("ventana-borrar/aceptar", circle_button(230, "#6FE39A", "#27B866", rim=10, glyph=glyph_check), {}))
    items.append(("ventana-borrar/icono-borrar", circle_button(160, "#FF8FA3", "#FF4F7B", rim=8, glyph=glyph_bin), {}))
    c.pack.atlas("ventana-borrar/atlas-ventana-borrar", items, width=1024)
    t = audio.t_axis(0.3)
    c.sound("ventana-borrar/abrir", audio.normalise(audio.tone(330 * 2 ** (1.5 * t / 0.3), 0.3, ((1, 1), (2, 0.3)), decay=0.1), 0.7))
    t = audio.t_axis(0.35)
    lid = audio.tone(260 * (1 + 0.25 * audio.np.exp(-t / 0.05)), 0.35, ((1, 1), (2.3, 0.3)), decay=0.09)
    c.sound("ventana-borrar/tapa", audio.normalise(audio.mix(0.4, (0, lid), (0.06, audio.marimba(784, 0.2, 0.05) * 0.4)), 0.7))
    c.sound("ventana-borrar/cancelar", audio.normalise(audio.mix(0.5, (0, audio.marimba(784, 0.3, 0.1)), (0.1, audio.marimba(523.25, 0.35, 0.12))), 0.7))
    # paper: bursts of bright noise with a rough envelope
    n = audio.noise(0.55, 9)
    rng = audio.np.random.default_rng(10)
    env = audio.np.zeros_like(n)
    for k in range(14):
        at = int(rng.uniform(0, 0.48) * audio.RATE)
        ln = int(rng.uniform(0.01, 0.05) * audio.RATE)
        env[at:at + ln] += audio.np.linspace(1, 0, ln)[: len(env) - at] * rng.uniform(0.4, 1)
    paper = audio.lowpass(n, 6000) - audio.lowpass(n, 900)
    c.sound("ventana-borrar/papel", audio.normalise(paper * env, 0.7))
    t = audio.t_axis(0.6)
    sweep = audio.lowpass(audio.noise(0.6, 11), 400 + 4000 * audio.np.sin(audio.np.pi * t / 0.6))
    c.sound("ventana-borrar/barrido", audio.normalise(sweep * audio.env_adsr(len(t), 0.2, 0.1, 0.8, 0.3), 0.7))


# ---------------------------------------------------------------------------------------------
# colouring game

def shared_shapes():
    return {"circle_button": circle_button, "rounded_panel": rounded_panel, "bin_body": bin_body, "bin_lid": bin_lid,
            "paper_ball": paper_ball, "glyph_cross": glyph_cross, "glyph_check": glyph_check}


def build_song(c, source, clip):
    """Renders a song record of assets/src through FluidR3_GM into the streamed clip `clip`."""
    song = load_src(source)
    stem = clip.replace("/", ".")
    mid = os.path.join(c.work, stem + ".mid")
    wav = os.path.join(c.work, stem + ".wav")
    audio.write_midi(mid, compile_song(song))
    audio.render_midi(mid, wav)
    audio.finish_song_wav(wav)
    rel = f"audio/{stem}.ogg"
    audio.encode_ogg(wav, os.path.join(c.out, rel), clip)
    c.pack.clip(clip, rel, stream=True)


def build_colorear_musica(c):
    build_song(c, os.path.join("colorear", "musica.json"), "colorear/sonidos/musica")


def build_colorear(c):
    colorear.build_dibujos(c)
    colorear.build_patrones(c)
    colorear.build_puntas(c)
    colorear.build_piezas(c, shared_shapes())
    colorear.build_fondo(c)
    colorear.build_botones(c, shared_shapes())


def build_snowboard_musica(c):
    song = load_src(os.path.join("snowboard", "musica.json"))
    snowboard.build_music(c, compile_song(song), song["beats"])


BUILDERS = {
    "ficha": build_ficha,
    "toque": build_toque,
    "configuracion": build_configuracion,
    "carga": build_carga,
    "main": build_main,
    "fondos": build_fondos,
    "reproductor": build_reproductor,
    "canciones": build_canciones,
    "borrar": build_borrar,
    "colorear": build_colorear,
    "colorear-sonidos": colorear.build_sonidos,
    "colorear-voces": colorear.build_voces,
    "colorear-musica": build_colorear_musica,
    "juegos": lambda c: (juegos.build_arte(c, shared_shapes()), juegos.build_sonidos(c)),
    "personajes": personajes.build,
    "snowboard": snowboard.build_art,
    "snowboard-sonidos": snowboard.build_sounds,
    "snowboard-musica": build_snowboard_musica,
    "instrumentos": lambda c: instrumentos.build_piezas(c, shared_shapes()),
    "instrumentos-sonidos": instrumentos.build_sonidos,
    "instrumentos-canciones": lambda c: instrumentos.build_canciones(c, SRC),
    "helados": helados.build_art,
    "helados-sonidos": helados.build_sounds,
    "chat": chat.build_art,
    "chat-sonidos": chat.build_sounds,
    "squishies": squishies.build_art,
    "squishies-sonidos": squishies.build_sounds,
    "unas": lambda c: unas.build_art(c, shared_shapes()),
    "unas-sonidos": unas.build_sounds,
    "unas-musica": lambda c: build_song(c, os.path.join("unas", "musica.json"), "unas/sonidos/musica"),
    "unas-album": lambda c: unas_album.build(c, shared_shapes()),
    "telefono": telefono.build_art,
    "telefono-sonidos": telefono.build_sounds,
    "telefono-voces": telefono.build_voices,
    "vestir": vestir.build_art,
    "vestir-sonidos": vestir.build_sounds,
    "unicornio": unicornio.build_art,
    "unicornio-sonidos": unicornio.build_sounds,
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--only", default="")
    ap.add_argument("--no-index", action="store_true")
    args = ap.parse_args()
    groups = [g for g in args.only.split(",") if g] or list(BUILDERS)
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="fenlora-assets-")
    try:
        c = Ctx(args.out, work)
        for g in groups:
            print(f"[assets] {g}", flush=True)
            BUILDERS[g](c)
        if not args.no_index:
            c.pack.write_index()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
