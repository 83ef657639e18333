"""The art and sounds every framed game shares ("juegos/comun"): the home, back and next buttons,
the check mark, the tray, the full heart (Twemoji) of the hearts effects, the navigation taps and the step, celebration and appearing sounds.

The buttons are the same round glossy buttons as the rest of the app (the home button is the
colouring game's); the atlas is trimmed, so its sprites carry their cut margins.
"""
import numpy as np

import audio
from art import Mask, blank, over, paint, rgba, vgrad
from colorear import glyph_back, glyph_house

CARPETA = "juegos/comun"


def glyph_next(m, cx, cy, r):
    w = r * 0.2
    m.line([(cx - r * 0.42, cy), (cx + r * 0.3, cy)], w)
    m.line([(cx + r * 0.02, cy - r * 0.36), (cx + r * 0.4, cy), (cx + r * 0.02, cy + r * 0.36)], w)


def glyph_check_big(m, cx, cy, r):
    w = r * 0.26
    m.line([(cx - r * 0.44, cy + r * 0.02), (cx - r * 0.12, cy + r * 0.34), (cx + r * 0.46, cy - r * 0.32)], w)


def tray(shared, w=1162, h=320):
    """The bottom tray: a soft white shelf with a lilac rim and lip and a light stripe along its top."""
    img = shared["rounded_panel"](w, h, 90, "#FFFFFF", "#F3ECFF", rim=10, rim_colour="#E2D4FF", lip=18,
                                  lip_colour="#C9B5F2")
    stripe = Mask(w, h).rrect(60, 26, w - 60, 40, 7).result()
    return over(img, paint(stripe, (255, 255, 255, 200)))


def build_arte(c, shared):
    button = shared["circle_button"]
    white = (255, 255, 255, 255)
    items = [
        (f"{CARPETA}/casita", button(232, "#FFC46B", "#FF8F3D", rim=10, glyph=glyph_house, glyph_colour=white), {}),
        (f"{CARPETA}/regresar", button(290, "#9FD3FF", "#4C9BF0", rim=12, glyph=glyph_back, glyph_colour=white), {}),
        (f"{CARPETA}/siguiente", button(290, "#FF9BC8", "#F0559A", rim=12, glyph=glyph_next, glyph_colour=white), {}),
        (f"{CARPETA}/palomita", button(256, "#7BE59A", "#2FB862", rim=11, glyph=glyph_check_big, glyph_colour=white), {}),
        (f"{CARPETA}/JUEGOS-bandeja", tray(shared), {}),
        # the hearts of the unicorn's and the dress-up game's effects, drawn up to 130 wide
        (f"{CARPETA}/UNICORNGAME-corazon-lleno", c.emoji("2764", 160), {}),
    ]
    c.pack.atlas(CARPETA, items, width=1600, trim=True)


def build_sonidos(c):
    # home: two warm notes going down, like settling back
    c.sound(f"{CARPETA}/casita", audio.normalise(audio.mix(
        0.5, (0, audio.marimba(783.99, 0.3, 0.09)), (0.09, audio.marimba(523.25, 0.4, 0.12))), 0.72))
    # back: a short falling swish with a low note
    t = audio.t_axis(0.22)
    swish = audio.lowpass(audio.noise(0.22, 21), 5000 - 4200 * t / 0.22) * audio.env_adsr(len(t), 0.03, 0.05, 0.6, 0.1)
    low = audio.tone(620 * 2 ** (-0.8 * t / 0.22), 0.22, ((1, 1), (2, 0.25)), decay=0.08)
    c.sound(f"{CARPETA}/regresar", audio.normalise(audio.mix(0.3, (0, swish * 0.35), (0.02, low)), 0.7))
    # next: two bright notes going up
    c.sound(f"{CARPETA}/siguiente", audio.normalise(audio.mix(
        0.5, (0, audio.marimba(659.25, 0.3, 0.08)), (0.08, audio.marimba(987.77, 0.4, 0.12))), 0.72))
    # a step done: a quick rising major arpeggio of bells
    notes = (1046.5, 1318.5, 1568.0, 2093.0)
    c.sound(f"{CARPETA}/paso", audio.normalise(audio.mix(
        0.9, *[(0.06 * i, audio.bell(f, 0.7, decay=0.22) * (1 - 0.12 * i)) for i, f in enumerate(notes)]), 0.72))
    # celebration: a little fanfare, then a shimmer of high bells over a soft chord
    fan = [(0.0, 783.99), (0.12, 1046.5), (0.24, 1318.5), (0.36, 1568.0)]
    parts = [(at, audio.marimba(f, 0.4, 0.12) * 0.9) for at, f in fan]
    parts += [(0.48, audio.bell(f, 1.3, decay=0.5) * g) for f, g in ((1046.5, 0.8), (1318.5, 0.6), (1568.0, 0.6),
                                                                     (2093.0, 0.4))]
    rng = np.random.default_rng(23)
    parts += [(0.5 + 0.07 * k, audio.bell(float(rng.choice([2637.0, 3136.0, 3520.0, 4186.0])), 0.35, 0.08) * 0.22)
              for k in range(12)]
    c.sound(f"{CARPETA}/festejo", audio.normalise(audio.mix(2.0, *parts), 0.75))
    # something appears: a soft rising bubble pop
    t = audio.t_axis(0.28)
    pop = audio.tone(420 * 2 ** (1.6 * t / 0.28), 0.28, ((1, 1), (2, 0.18)), decay=0.07, attack=0.002)
    c.sound(f"{CARPETA}/aparece", audio.normalise(audio.mix(0.35, (0, pop), (0.05, audio.marimba(1318.5, 0.2, 0.05) * 0.3)), 0.7))
