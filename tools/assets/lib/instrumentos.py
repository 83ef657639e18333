"""The toy instruments: the scene's atlas drawn in code (with Twemoji where it fits), every note
rendered by FluidSynth from the General MIDI sound font, the percussion loops cut to whole beats,
the pop, and the song books."""
import json
import math
import os
import wave

import numpy as np
from PIL import Image, ImageChops

import art
import audio
from art import Mask, blank, over, paint, rgba, vgrad
from colorear import glyph_back, glyph_house

RATE = audio.RATE
BEAT = 0.6            # seconds per beat of the guitar's loops (100 beats per minute)
LOOP_BEATS = 4
NOTES_C = [0, 2, 4, 5, 7, 9, 11, 12]   # the eight white keys from C
ATLAS = "instrumentos/piezas"
SOUNDS = "instrumentos/sonidos/"

# General MIDI programs, 0-based (GM 1 piano, 14 xylophone, 25 nylon guitar, 75 recorder).
PIANO, XYLOPHONE, NYLON, RECORDER = 0, 13, 24, 74
STRINGS = [40, 45, 50, 55, 59, 64]     # E2 A2 D3 G3 B3 E4, left to right
CHORDS = [[48, 52, 55, 60, 64], [43, 47, 50, 55, 59, 67], [45, 52, 57, 60, 64], [41, 48, 53, 57, 60, 65]]  # C G Am F
# GM kit: (single hit notes, loop pattern [(beat, note, velocity)]) for drum, maracas, tambourine.
KIT = [
    ([36, 38], [(0, 36, 110), (1, 38, 95), (2, 36, 110), (2.5, 36, 90), (3, 38, 95)] +
     [(b / 2, 42, 60) for b in range(8)]),
    ([70], [(b / 2, 70, 100 if b % 2 == 0 else 70) for b in range(8)]),
    ([54], [(0.5, 54, 90), (1.5, 54, 90), (2.5, 54, 90), (3, 54, 70), (3.5, 54, 90)]),
]


# ---------------------------------------------------------------------------------------------
# sounds

def _midi(path, channel, program, events, end_beats, tempo=100):
    """A one-track MIDI file: events [(beat, note, velocity, length in beats)] at tempo."""
    tpq = 480
    msgs = [(0, -2, bytes([0xB0 | channel, 7, 110])), (0, -1, bytes([0xC0 | channel, program]))]
    for beat, note, vel, length in events:
        t = int(round(beat * tpq))
        msgs.append((t, 1, bytes([0x90 | channel, note, vel])))
        msgs.append((t + max(1, int(round(length * tpq))), 0, bytes([0x80 | channel, note, 0])))
    msgs.sort()
    end = int(round(end_beats * tpq))
    data = audio._vlq(0) + b"\xff\x51\x03" + int(round(60_000_000 / tempo)).to_bytes(3, "big")
    last = 0
    for t, _, m in msgs:
        data += audio._vlq(t - last) + m
        last = t
    data += audio._vlq(max(0, end - last)) + b"\xff\x2f\x00"
    import struct
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, tpq))
        f.write(b"MTrk" + struct.pack(">I", len(data)) + data)


def _render(c, stem, channel, program, events, end_beats):
    """Renders events with FluidSynth at 48 kHz and returns the mono signal."""
    mid = os.path.join(c.work, stem + ".mid")
    wav = os.path.join(c.work, stem + ".raw.wav")
    _midi(mid, channel, program, events, end_beats)
    audio.render_midi(mid, wav, gain=0.6)
    with wave.open(wav, "rb") as w:
        ch = w.getnchannels()
        assert w.getframerate() == RATE
        x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
    return x.reshape(-1, ch).mean(axis=1)


def _note(c, stem, program, notes, seconds, held, stagger=0.0, peak=0.8, channel=0):
    """A note (or a strummed chord, notes staggered by `stagger` s) cut to `seconds` from its onset."""
    beats = held / 0.6
    events = [(i * stagger / 0.6, n, 100, beats) for i, n in enumerate(notes)]
    x = _render(c, stem, channel, program, events, beats + 4)
    loud = np.nonzero(np.abs(x) > 0.003)[0]
    start = max(0, loud[0] - int(0.002 * RATE)) if len(loud) else 0
    x = x[start:start + int(seconds * RATE)].copy()
    n = min(len(x), int(0.25 * RATE))
    x[-n:] *= np.linspace(1, 0, n) ** 2
    return audio.normalise(x, peak)


def _loop(c, stem, pattern):
    """A loop of whole beats: exactly LOOP_BEATS x BEAT seconds of samples, its ringing tail
    added back onto its head, so it repeats without a gap or drift."""
    n = int(round(LOOP_BEATS * BEAT * RATE))
    events = [(b, note, v, 0.25) for b, note, v in pattern]
    x = _render(c, stem, 9, 0, events, LOOP_BEATS + 3)
    body = np.zeros(n)
    body[:min(n, len(x))] = x[:n]
    tail = x[n:]
    k = min(len(tail), n)
    body[:k] += tail[:k]
    return audio.normalise(body, 0.75)


def _pop():
    """A short bubbly pop: a sine gliding down with a soft click."""
    t = audio.t_axis(0.12)
    f = 900 * np.exp(-t * 18) + 380
    phase = 2 * np.pi * np.cumsum(f) / RATE
    x = np.sin(phase) * audio.env_exp(len(t), 0.002, 0.035)
    return audio.normalise(x, 0.7)


def build_sonidos(c):
    for i, k in enumerate(NOTES_C):
        c.sound(f"{SOUNDS}piano-{i + 1}", _note(c, f"piano-{i}", PIANO, [60 + k], 2.0, 1.2))
        c.sound(f"{SOUNDS}xilofono-{i + 1}", _note(c, f"xilo-{i}", XYLOPHONE, [72 + k], 1.1, 0.5))
        c.sound(f"{SOUNDS}soplo-{i + 1}", _note(c, f"soplo-{i}", RECORDER, [72 + k], 1.0, 0.75, peak=0.7))
    for i, n in enumerate(STRINGS):
        c.sound(f"{SOUNDS}guitarra-cuerda-{i + 1}", _note(c, f"cuerda-{i}", NYLON, [n], 2.2, 1.8))
    for i, notes in enumerate(CHORDS):
        c.sound(f"{SOUNDS}guitarra-acorde-{i + 1}", _note(c, f"acorde-{i}", NYLON, notes, 2.4, 2.0, stagger=0.022))
    for i, (hit, pattern) in enumerate(KIT):
        c.sound(f"{SOUNDS}percusion-golpe-{i + 1}", _note(c, f"golpe-{i}", 0, hit, 0.6, 0.2, channel=9))
        c.sound(f"{SOUNDS}percusion-pista-{i + 1}", _loop(c, f"pista-{i}", pattern), loop=True)
    c.sound(f"{SOUNDS}pop", _pop())


def build_canciones(c, src):
    with open(os.path.join(src, "instrumentos", "canciones.json"), encoding="utf-8") as f:
        record = json.load(f)
    record.pop("about", None)
    c.pack.data("instrumentos/canciones", record)


# ---------------------------------------------------------------------------------------------
# art

def _card(c, top, bottom, pic, size=300):
    """A rounded picker card with a gradient, gloss and a picture with a shadow."""
    img = blank(size, size)
    x0, y0, x1, y1 = 12, 8, size - 12, size - 16
    rad = (x1 - x0) * 0.24
    shape = Mask(size, size).rrect(x0, y0, x1, y1, rad).result()
    img = over(img, art.shadow(paint(shape, (0, 0, 0, 255)), 6, (80, 30, 90, 90), (0, 8)))
    img = over(img, paint(shape, (255, 255, 255, 255)))
    inner = Mask(size, size).rrect(x0 + 9, y0 + 9, x1 - 9, y1 - 9, rad - 8).result()
    img = over(img, paint(inner, vgrad(size, size, [(0, top), (1, bottom)])))
    gloss = Mask(size, size).ellipse(size / 2, y0 + 40, (x1 - x0) * 0.5, 70).result()
    img = over(img, paint(ImageChops.multiply(gloss, inner), (255, 255, 255, 55)))
    pic = art.with_shadow(pic, 4, (40, 10, 60, 70), (0, 5))
    img = over(img, pic, ((size - pic.width) // 2, (y0 + y1 - pic.height) // 2))
    return img


def _mini_xilofono(size):
    img = blank(size, size)
    m = Mask(size, size)
    m.line([(size * 0.12, size * 0.3), (size * 0.88, size * 0.42)], size * 0.05)
    m.line([(size * 0.12, size * 0.72), (size * 0.88, size * 0.6)], size * 0.05)
    img = over(img, paint(m.result(), rgba("#8A5A3C")))
    for i in range(6):
        x = size * (0.2 + i * 0.12)
        h = size * (0.5 - i * 0.04)
        col = art_hsv(i / 6)
        bar = Mask(size, size).rrect(x - size * 0.045, size / 2 - h / 2, x + size * 0.045, size / 2 + h / 2, size * 0.03)
        img = over(img, paint(bar.result(), col))
    sticks = Mask(size, size)
    sticks.line([(size * 0.55, size * 0.92), (size * 0.8, size * 0.7)], size * 0.03)
    sticks.ellipse(size * 0.8, size * 0.7, size * 0.05)
    return over(img, paint(sticks.result(), rgba("#FFFFFF")))


def _mini_soplo(size):
    img = blank(size, size)
    m = Mask(size, size)
    m.line([(size * 0.25, size * 0.85), (size * 0.75, size * 0.15)], size * 0.14)
    img = over(img, paint(m.result(), rgba("#6EC6FF")))
    tip = Mask(size, size).line([(size * 0.7, size * 0.22), (size * 0.8, size * 0.08)], size * 0.17)
    img = over(img, paint(tip.result(), rgba("#FFFFFF")))
    holes = Mask(size, size)
    for i in range(5):
        t = 0.3 + i * 0.09
        holes.ellipse(size * (0.25 + 0.5 * t), size * (0.85 - 0.7 * t), size * 0.028)
    return over(img, paint(holes.result(), rgba("#234A7A")))


def art_hsv(h, s=0.62, v=1.0):
    import colorsys
    r, g, b = colorsys.hsv_to_rgb(h, s, v)
    return (int(r * 255), int(g * 255), int(b * 255), 255)


def _halo(size):
    """A soft glow with twelve rays: its turn shows."""
    img = blank(size, size)
    c = size / 2
    rays = Mask(size, size)
    for k in range(12):
        a = math.radians(k * 30)
        a0, a1 = a - math.radians(6), a + math.radians(6)
        rays.poly([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)), (c + c * math.cos(a1), c + c * math.sin(a1))])
    glow = art.radial(size, size, c, c, c, (255, 250, 200, 255), (255, 210, 90, 0))
    img = over(img, paint(rays.result(), art.radial(size, size, c, c, c, (255, 245, 170, 200), (255, 200, 80, 0))))
    disc = Mask(size, size).ellipse(c, c, c * 0.78).result()
    return over(img, paint(disc, glow))


def _piano(w=500, h=360):
    img = blank(w, h)
    body = Mask(w, h).rrect(4, 4, w - 4, h - 4, 36).result()
    img = over(img, art.shadow(paint(body, (0, 0, 0, 255)), 5, (90, 20, 60, 90), (0, 6)))
    img = over(img, paint(body, vgrad(w, h, [(0, "#FF8FC0"), (1, "#E5487F")])))
    well = Mask(w, h).rrect(14, 88, w - 14, h - 12, 16).result()
    img = over(img, paint(well, rgba("#7A1F47")))
    dots = Mask(w, h)
    for i in range(9):
        dots.ellipse(w * 0.5 + (i - 4) * 22, 44, 6)
    img = over(img, paint(dots.result(), rgba("#FFD6E8")))
    gloss = Mask(w, h).rrect(20, 10, w - 20, 30, 10).result()
    return over(img, paint(gloss, (255, 255, 255, 60)))


def _tecla(w=56, h=260):
    img = blank(w, h)
    key = Mask(w, h).rrect(2, -12, w - 2, h - 2, 10).result()
    img = over(img, paint(key, vgrad(w, h, [(0, "#E8E4EC"), (0.12, "#FFFFFF"), (0.9, "#FFFFFF"), (1, "#EDE7F2")])))
    return img


def _xilofono(w=550, h=520):
    img = blank(w, h)
    rails = Mask(w, h)
    rails.line([(24, 40), (w - 24, 112)], 26)
    rails.line([(24, h - 40), (w - 24, h - 112)], 26)
    img = over(img, art.shadow(paint(rails.result(), (0, 0, 0, 255)), 4, (60, 30, 20, 90), (0, 5)))
    img = over(img, paint(rails.result(), vgrad(w, h, [(0, "#B77A4E"), (1, "#8A5432")])))
    return img


def _barra(i, w=56, h=470):
    img = blank(w, h)
    col = art_hsv(i / 8)
    dark = tuple(int(v * 0.78) for v in col[:3]) + (255,)
    bar = Mask(w, h).rrect(2, 2, w - 2, h - 2, 14).result()
    img = over(img, paint(bar, vgrad(w, h, [(0, col), (1, dark)])))
    shine = Mask(w, h).rrect(10, 10, 20, h - 10, 5).result()
    img = over(img, paint(shine, (255, 255, 255, 80)))
    pegs = Mask(w, h).ellipse(w / 2, h * 0.16, 7).ellipse(w / 2, h * 0.84, 7).result()
    return over(img, paint(pegs, rgba("#F5F0E6")))


def _soplo(w=168, h=760):
    img = blank(w, h)
    cx = w / 2
    body = Mask(w, h)
    body.rrect(cx - 46, 70, cx + 46, h - 60, 30)
    body.poly([(cx - 46, h - 90), (cx + 46, h - 90), (cx + 70, h - 6), (cx - 70, h - 6)])
    img = over(img, art.shadow(paint(body.result(), (0, 0, 0, 255)), 4, (30, 40, 80, 90), (0, 5)))
    img = over(img, paint(body.result(), vgrad(w, h, [(0, "#9BD8FF"), (1, "#4FA8EC")])))
    head = Mask(w, h).rrect(cx - 54, 4, cx + 54, 120, 40).result()
    img = over(img, paint(head, rgba("#FFFFFF")))
    lip = Mask(w, h).rrect(cx - 22, 60, cx + 22, 84, 8).result()
    img = over(img, paint(lip, rgba("#234A7A")))
    rings = Mask(w, h).rrect(cx - 50, 300, cx + 50, 316, 6).rrect(cx - 58, h - 96, cx + 58, h - 82, 6).result()
    return over(img, paint(rings, rgba("#FFFFFF", 200)))


def _llave(size=90):
    img = blank(size, size)
    c = size / 2
    ring = Mask(size, size).ellipse(c, c, c - 3).result()
    img = over(img, paint(ring, rgba("#FFFFFF")))
    hole = Mask(size, size).ellipse(c, c, c - 14).result()
    return over(img, paint(hole, vgrad(size, size, [(0, "#1C2F5A"), (1, "#3F5F9A")])))


def _guitarra(w=320, h=880):
    img = blank(w, h)
    cx = w / 2
    body = Mask(w, h)
    body.ellipse(cx, h - 200, 150, 190)
    body.ellipse(cx, h - 420, 118, 130)
    shape = body.result()
    img = over(img, art.shadow(paint(shape, (0, 0, 0, 255)), 5, (70, 30, 10, 100), (0, 6)))
    img = over(img, paint(shape, vgrad(w, h, [(0, "#FFB765"), (1, "#E07A2E")])))
    rim = ImageChops.subtract(shape, Mask(w, h).ellipse(cx, h - 200, 140, 180).ellipse(cx, h - 420, 108, 120).result())
    img = over(img, paint(rim, rgba("#8A3F12")))
    neck = Mask(w, h).rrect(cx - 33, 70, cx + 33, h - 480, 8).result()
    img = over(img, paint(neck, rgba("#7A4624")))
    frets = Mask(w, h)
    for k in range(9):
        y = 130 + k * 36
        frets.rrect(cx - 33, y, cx + 33, y + 3, 1)
    img = over(img, paint(frets.result(), rgba("#E8D6B0")))
    head = Mask(w, h).rrect(cx - 46, 6, cx + 46, 96, 18).result()
    img = over(img, paint(head, rgba("#5E3318")))
    pegs = Mask(w, h)
    for k in range(3):
        pegs.ellipse(cx - 58, 26 + k * 26, 9).ellipse(cx + 58, 26 + k * 26, 9)
    img = over(img, paint(pegs.result(), rgba("#F2E2C0")))
    hole = Mask(w, h).ellipse(cx, h - 370, 52).result()
    img = over(img, paint(hole, rgba("#3A1C08")))
    bridge = Mask(w, h).rrect(cx - 60, h - 170, cx + 60, h - 150, 8).result()
    return over(img, paint(bridge, rgba("#5E3318")))


def _cuerda(w=8, h=64):
    return paint(Mask(w, h).rrect(0, 0, w, h, 2).result(), rgba("#F7EAC4"))


def glyph_nota(m, cx, cy, r):
    m.ellipse(cx - r * 0.18, cy + r * 0.28, r * 0.22, r * 0.17)
    m.line([(cx + r * 0.02, cy + r * 0.28), (cx + r * 0.02, cy - r * 0.42)], r * 0.1, round_caps=False)
    m.line([(cx + r * 0.02, cy - r * 0.42), (cx + r * 0.34, cy - r * 0.22)], r * 0.12)


def glyph_grave(m, cx, cy, r):
    glyph_nota(m, cx - r * 0.12, cy - r * 0.06, r * 0.9)
    m.line([(cx + r * 0.28, cy + r * 0.06), (cx + r * 0.42, cy + r * 0.2), (cx + r * 0.56, cy + r * 0.06)], r * 0.09)


def build_piezas(c, shared):
    btn = shared["circle_button"]
    items = []

    def add(name, img):
        items.append((f"{ATLAS}/{name}", img, {}))

    add("fondo", vgrad(104, 224, [(0, "#FFE3F1"), (0.55, "#F6E3FF"), (1, "#DDEBFF")]))
    add("boton-casa", btn(232, "#FFC46B", "#FF8F3D", rim=10, glyph=glyph_house))
    add("boton-regresar", btn(232, "#9FD3FF", "#4C9BF0", rim=10, glyph=glyph_back))
    add("boton-piano", _card(c, "#FFB3D1", "#FF6FA8", c.emoji("1f3b9", 190)))
    add("boton-xilofono", _card(c, "#FFE08A", "#FFB13D", _mini_xilofono(190)))
    add("boton-soplo", _card(c, "#A8E6FF", "#5BB8F5", _mini_soplo(190)))
    add("boton-guitarra", _card(c, "#C9F2A8", "#7FD15B", c.emoji("1f3b8", 190)))
    add("estela", _halo(200))
    add("piano", _piano())
    add("tecla", _tecla())
    add("boton-grave", btn(200, "#B9C2FF", "#6272E8", rim=9, glyph=glyph_grave))
    add("xilofono", _xilofono())
    for i in range(8):
        add(f"barra-{i + 1}", _barra(i, h=470 - 24 * i))
    add("soplo", _soplo())
    add("llave", _llave())
    add("guitarra", _guitarra())
    add("cuerda", _cuerda())
    add("acorde", btn(200, "#A8F0B0", "#3FBF6A", rim=9))
    add("acorde-presionado", btn(200, "#A8F0B0", "#3FBF6A", rim=9, pressed=True))
    for name, code, top, bottom in (("tambor", "1f941", "#FFB3B3", "#F25C5C"), ("maracas", "1fa87", "#FFD59E", "#FF9A3D"),
                                    ("pandero", None, "#E2C4FF", "#A873F0")):
        img = btn(200, top, bottom, rim=9)
        pic = c.emoji(code, 120) if code else _pandero(120)
        img = over(img, art.with_shadow(pic, 3, (40, 10, 60, 70), (0, 4)), (40, 37))
        add(f"percusion-{name}", img)
    for i, (code, top, bottom) in enumerate((("2b50", "#FFF1A8", "#FFC93D"), ("1f411", "#D9F7FF", "#7CC9F0"),
                                             ("1f3b5", "#FFD6F0", "#F27CC4"), ("1f309", "#E0D9FF", "#8C7CF0"))):
        img = btn(180, top, bottom, rim=8)
        img = over(img, art.with_shadow(c.emoji(code, 100), 3, (40, 10, 60, 70), (0, 4)), (40, 37))
        add(f"cancion-{i + 1}", img)
    c.pack.atlas(ATLAS, items, width=1024)


def _pandero(size):
    img = blank(size, size)
    cx = size / 2
    ring = Mask(size, size).ellipse(cx, cx, cx - 4).result()
    img = over(img, paint(ring, rgba("#C98A4B")))
    skin = Mask(size, size).ellipse(cx, cx, cx - 16).result()
    img = over(img, paint(skin, rgba("#FFF4DC")))
    jingles = Mask(size, size)
    for k in range(6):
        a = math.radians(k * 60 + 30)
        jingles.ellipse(cx + (cx - 10) * math.cos(a), cx + (cx - 10) * math.sin(a), 8)
    return over(img, paint(jingles.result(), rgba("#F2D16B")))
