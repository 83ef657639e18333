"""The snow-globe squishies' art and sounds, all drawn and synthesised here.

Everything lives in the game's folder "juegos/squishies" (the game frame's loader reads it): the
bodies are faceless soft white shapes with light shading, so the paint (which multiplies the
texture) keeps the shading; the face area stays plain. Three "-fijo" overlays hold what stays
unpainted (beak and belly, antlers and nose, horn). The snowman comes in four parts, the faces at
5:3, and a seamless cloud tile. Sprites are "SQUISHYGAME-...", trimmed when packed.
"""
import math

import numpy as np
from PIL import Image, ImageChops, ImageFilter

import audio
from art import Mask, blank, over, paint, radial, rgba, star_points

CARPETA = "juegos/squishies"
INK = "#3A2E4F"
EDGE = "#CDD0DE"


def soft(mask, w, h, rim=None):
    """A soft white body covering mask: a light rim, a radial shade and a highlight."""
    rim = rim or max(6, int(min(w, h) * 0.018))
    inner = mask.filter(ImageFilter.MinFilter(2 * (rim // 2) + 1)).filter(ImageFilter.GaussianBlur(rim))
    inner = ImageChops.multiply(inner, mask)
    img = paint(mask, rgba(EDGE))
    shade = radial(w, h, w * 0.42, h * 0.36, max(w, h) * 0.7, "#FFFFFF", "#E6E8F0")
    img = over(img, paint(inner, shade))
    hi = Mask(w, h).ellipse(w * 0.32, h * 0.24, w * 0.11, h * 0.06).result().filter(ImageFilter.GaussianBlur(w * 0.03))
    hi = ImageChops.multiply(hi, inner)
    return over(img, paint(hi, (255, 255, 255, 150)))


def fill(draw, w, h):
    m = Mask(w, h)
    draw(m, w, h)
    return m.result()


# -- bodies (each at its size in the 900 x 900 box) ----------------------------------------------

def bola(m, w, h):
    m.ellipse(w / 2, h / 2, w / 2 - 8)


def copo(m, w, h):
    c = (w / 2, h / 2)
    arm = w * 0.2
    r = h * 0.5 - arm / 2 - 6
    for k in range(6):
        a = math.radians(90 + k * 60)
        m.line([c, (c[0] + r * math.cos(a) * w / h, c[1] - r * math.sin(a))], arm)
    m.ellipse(c[0], c[1], w * 0.3)


def osito(m, w, h):
    m.ellipse(w * 0.19, h * 0.2, w * 0.16)
    m.ellipse(w * 0.81, h * 0.2, w * 0.16)
    m.ellipse(w / 2, h * 0.58, w * 0.46, h * 0.41)


def pinguino(m, w, h):
    m.ellipse(w * 0.16, h * 0.62, w * 0.12, h * 0.2)
    m.ellipse(w * 0.84, h * 0.62, w * 0.12, h * 0.2)
    m.ellipse(w / 2, h * 0.52, w * 0.38, h * 0.47)


def pinguino_fijo(m, w, h):
    m.ellipse(w / 2, h * 0.68, w * 0.24, h * 0.28)


def pinguino_pico(m, w, h):
    m.poly([(w * 0.45, h * 0.44), (w * 0.55, h * 0.44), (w * 0.5, h * 0.5)])
    m.ellipse(w * 0.38, h * 0.97, w * 0.1, h * 0.03)
    m.ellipse(w * 0.62, h * 0.97, w * 0.1, h * 0.03)


def zorro(m, w, h):
    m.poly([(w * 0.06, h * 0.02), (w * 0.4, h * 0.3), (w * 0.14, h * 0.5)])
    m.poly([(w * 0.94, h * 0.02), (w * 0.6, h * 0.3), (w * 0.86, h * 0.5)])
    m.ellipse(w / 2, h * 0.6, w * 0.46, h * 0.39)


def foca(m, w, h):
    m.ellipse(w * 0.45, h * 0.55, w * 0.43, h * 0.42)
    m.poly([(w * 0.8, h * 0.6), (w * 0.99, h * 0.3), (w * 0.99, h * 0.9)])
    m.ellipse(w * 0.3, h * 0.93, w * 0.12, h * 0.06)


def reno(m, w, h):
    m.ellipse(w / 2, h * 0.7, w * 0.44, h * 0.29)
    m.ellipse(w * 0.16, h * 0.5, w * 0.1, h * 0.06)
    m.ellipse(w * 0.84, h * 0.5, w * 0.1, h * 0.06)


def reno_fijo(m, w, h):
    s = w * 0.055
    for side in (-1, 1):
        x0 = w / 2 + side * w * 0.2
        m.line([(x0, h * 0.44), (x0 + side * w * 0.1, h * 0.2), (x0 + side * w * 0.06, h * 0.03)], s)
        m.line([(x0 + side * w * 0.08, h * 0.26), (x0 + side * w * 0.24, h * 0.14)], s)
        m.line([(x0 + side * w * 0.2, h * 0.19), (x0 + side * w * 0.26, h * 0.04)], s)


def unicornio(m, w, h):
    m.ellipse(w / 2, h * 0.65, w * 0.47, h * 0.34)
    m.poly([(w * 0.12, h * 0.42), (w * 0.22, h * 0.16), (w * 0.36, h * 0.36)])
    m.poly([(w * 0.88, h * 0.42), (w * 0.78, h * 0.16), (w * 0.64, h * 0.36)])


def unicornio_fijo(m, w, h):
    m.poly([(w * 0.42, h * 0.34), (w * 0.5, h * 0.01), (w * 0.58, h * 0.34)])


def estrella(m, w, h):
    pts = star_points(w / 2, h * 0.53, h * 0.5, h * 0.28)
    m.poly(pts)


def corazon(m, w, h):
    m.ellipse(w * 0.28, h * 0.3, w * 0.26, h * 0.29)
    m.ellipse(w * 0.72, h * 0.3, w * 0.26, h * 0.29)
    m.poly([(w * 0.03, h * 0.38), (w * 0.97, h * 0.38), (w * 0.5, h * 0.98)])


def corona(m, w, h):
    m.rrect(w * 0.04, h * 0.42, w * 0.96, h * 0.98, w * 0.1)
    for x in (0.1, 0.5, 0.9):
        m.poly([(w * (x - 0.16), h * 0.5), (w * x, h * 0.08), (w * (x + 0.16), h * 0.5)])
        m.ellipse(w * x, h * 0.08, w * 0.06)


BODIES = {
    "bola": (900, 900, bola), "copo": (808, 900, copo), "osito": (900, 813, osito),
    "pinguino": (900, 823, pinguino), "zorro": (900, 799, zorro), "foca": (900, 536, foca),
    "reno": (845, 900, reno), "unicornio": (763, 900, unicornio), "estrella": (900, 851, estrella),
    "corazon": (900, 772, corazon), "corona": (900, 765, corona),
}


def body(name):
    w, h, draw = BODIES[name]
    mask = fill(draw, w, h).filter(ImageFilter.GaussianBlur(2))
    if name == "estrella":  # softly rounded tips
        mask = mask.filter(ImageFilter.GaussianBlur(18)).point(lambda v: max(0, min(255, (v - 100) * 255 // 60)))
    return soft(mask, w, h)


def fijos():
    out = {}
    w, h, _ = BODIES["pinguino"]
    belly = soft(fill(pinguino_fijo, w, h), w, h)
    out["pinguino-fijo"] = over(belly, paint(fill(pinguino_pico, w, h), rgba("#FF9F3D")))
    w, h, _ = BODIES["reno"]
    img = paint(fill(reno_fijo, w, h), rgba("#A9744F"))
    out["reno-fijo"] = over(img, paint(Mask(w, h).ellipse(w / 2, h * 0.86, w * 0.07).result(), rgba("#FF4F4F")))
    w, h, _ = BODIES["unicornio"]
    horn = paint(fill(unicornio_fijo, w, h), rgba("#FFD34D"))
    stripes = Mask(w, h)
    for k in range(4):
        y = h * (0.08 + 0.07 * k)
        stripes.line([(w * 0.44, y + h * 0.03), (w * 0.56, y)], w * 0.012)
    out["unicornio-fijo"] = over(horn, paint(ImageChops.multiply(stripes.result(), fill(unicornio_fijo, w, h)),
                                             rgba("#F7B923")))
    return out


def muneco():
    def cuerpo(m, w, h):
        m.ellipse(w / 2, h / 2, w / 2 - 6, h / 2 - 6)

    def bufanda(m, w, h):
        m.rrect(w * 0.02, h * 0.05, w * 0.98, h * 0.42, h * 0.18)
        m.rrect(w * 0.6, h * 0.2, w * 0.86, h * 0.97, w * 0.08)

    def sombrero(m, w, h):
        m.rrect(w * 0.02, h * 0.74, w * 0.98, h * 0.96, h * 0.1)
        m.rrect(w * 0.2, h * 0.04, w * 0.8, h * 0.84, w * 0.08)

    out = {}
    for name, (w, h), draw in (("cuerpo", (424, 420), cuerpo), ("cabeza", (286, 280), cuerpo),
                               ("bufanda", (335, 264), bufanda), ("sombrero", (360, 308), sombrero)):
        out["muneco-" + name] = soft(fill(draw, w, h).filter(ImageFilter.GaussianBlur(1)), w, h, rim=5)
    return out


# -- faces (5:3, drawn in ink, cheeks in pink) ----------------------------------------------------

def faces():
    W, H = 300, 180
    out = {}

    def cheeks(img):
        m = Mask(W, H).ellipse(W * 0.12, H * 0.62, W * 0.08, H * 0.08).ellipse(W * 0.88, H * 0.62, W * 0.08, H * 0.08)
        return over(img, paint(m.result(), rgba("#FF8FB6", 150)))

    def eyes_open(m, r=0.07):
        m.ellipse(W * 0.28, H * 0.36, W * r).ellipse(W * 0.72, H * 0.36, W * r)

    def eyes_closed(m, up=True):
        for cx in (0.28, 0.72):
            m.arc_line(W * cx, H * (0.42 if up else 0.3), W * 0.08, 200 if up else 20, 340 if up else 160, W * 0.03)

    def feliz(m):
        eyes_open(m)
        m.arc_line(W / 2, H * 0.5, W * 0.12, 20, 160, W * 0.035)

    def sorprendido(m):
        eyes_open(m, 0.08)
        m.ellipse(W / 2, H * 0.74, W * 0.07, H * 0.12)

    def dormido(m):
        eyes_closed(m, up=False)
        m.arc_line(W / 2, H * 0.62, W * 0.06, 20, 160, W * 0.03)

    def risa(m):
        eyes_closed(m, up=True)
        m.poly([(W * 0.36, H * 0.58), (W * 0.64, H * 0.58), (W * 0.6, H * 0.78), (W * 0.5, H * 0.86),
                (W * 0.4, H * 0.78)])

    def apretado(m):
        for s in (-1, 1):
            cx = W / 2 + s * W * 0.22
            m.line([(cx - s * W * 0.07, H * 0.26), (cx + s * W * 0.05, H * 0.36), (cx - s * W * 0.07, H * 0.46)],
                   W * 0.03)
        m.line([(W * 0.38, H * 0.72), (W * 0.44, H * 0.66), (W * 0.5, H * 0.72), (W * 0.56, H * 0.66),
                (W * 0.62, H * 0.72)], W * 0.03)

    for name, draw in (("feliz", feliz), ("sorprendido", sorprendido), ("dormido", dormido), ("risa", risa),
                       ("apretado", apretado)):
        m = Mask(W, H)
        draw(m)
        out["cara-" + name] = over(cheeks(blank(W, H)), paint(m.result(), rgba(INK)))
    return out


def nubes(size=256):
    """White puffy clouds on transparency, seamless both ways (each puff drawn at its wrapped copies)."""
    m = Mask(size, size)
    puffs = [(0.2, 0.25, 0.12), (0.3, 0.22, 0.09), (0.12, 0.28, 0.08), (0.7, 0.7, 0.13), (0.82, 0.67, 0.09),
             (0.6, 0.73, 0.08), (0.85, 0.15, 0.06), (0.92, 0.18, 0.05), (0.35, 0.85, 0.06), (0.42, 0.87, 0.05)]
    for x, y, r in puffs:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                m.ellipse((x + dx) * size, (y + dy) * size, r * size, r * size * 0.8)
    return paint(m.result(), (255, 255, 255, 230))


def build_art(c):
    items = [(f"{CARPETA}/SQUISHYGAME-{n}", body(n), {}) for n in BODIES]
    # four bodies an atlas, so no texture goes past 2048 on a side
    for k in range(0, len(items), 4):
        c.pack.atlas(f"{CARPETA}/SQUISHYGAME-cuerpos-{k // 4 + 1}", items[k:k + 4], width=1820, trim=True)
    rest = [(f"{CARPETA}/SQUISHYGAME-{n}", img, {}) for n, img in {**fijos(), **muneco(), **faces()}.items()]
    c.pack.atlas(f"{CARPETA}/SQUISHYGAME", rest, width=2048, trim=True)
    # untrimmed, so the tile keeps its full size and stays seamless
    c.pack.atlas(f"{CARPETA}/SQUISHYGAME-nubes", [(f"{CARPETA}/SQUISHYGAME-fondo-nubes", nubes(), {})], width=300)


# -- sounds ---------------------------------------------------------------------------------------

def sounds():
    r = audio.RATE
    out = {}
    # choosing a toy: a soft rising two-note bell
    out["elegir-squishy"] = audio.mix(0.45, (0, audio.bell(880.0, 0.3, decay=0.1)), (0.07, audio.bell(1318.5, 0.35, decay=0.14)))
    # paint landing: a wet swish down with a plop
    t = audio.t_axis(0.35)
    swish = audio.lowpass(audio.noise(0.35, 31), np.linspace(4000, 900, len(t))) * audio.env_adsr(len(t), 0.02, 0.1, 0.5, 0.15)
    plop = audio.tone(np.linspace(700, 300, int(0.15 * r)), 0.15, decay=0.05)
    out["pintar-squishy"] = audio.mix(0.4, (0, 0.5 * swish), (0.16, plop))
    # choosing a background: an airy chime
    out["elegir-fondo"] = audio.mix(0.6, *[(0.04 * i, audio.bell(f, 0.45, decay=0.15) * 0.6)
                                           for i, f in enumerate((1046.5, 1318.5, 1568.0))])
    # squeeze: a low squishy falling wobble
    t = audio.t_axis(0.3)
    out["apretar"] = audio.tone(260 * 2 ** (-0.7 * t / 0.3) * (1 + 0.04 * np.sin(2 * np.pi * 18 * t)), 0.3,
                                ((1, 1.0), (2, 0.35)), decay=0.12)
    # release: a springy rising boing
    t = audio.t_axis(0.4)
    out["soltar"] = audio.tone(220 * 2 ** (1.2 * t / 0.4) * (1 + 0.06 * np.sin(2 * np.pi * 12 * t)), 0.4,
                               ((1, 1.0), (2, 0.3)), decay=0.16)
    return {k: audio.normalise(v, 0.72) for k, v in out.items()}


def build_sounds(c):
    for name, sig in sounds().items():
        c.sound(f"{CARPETA}/{name}", sig)
