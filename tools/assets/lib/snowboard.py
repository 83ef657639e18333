"""The snowboard runner's art, sounds and music: Twemoji pieces, shapes drawn in code, synthesised
sounds and an original tune rendered with FluidR3_GM.

Everything lives in the game's folder "juegos/snowboard" (the game frame's loader reads it): the
atlas "SNOWGAME" (sprites "SNOWGAME-..."), the atlas "bandas" with the three tileable bands
"PATINGAME-banda-...", the clips by their names and the music "musica".
"""
import math
import os

import numpy as np
from PIL import Image, ImageChops, ImageFilter

import art
import audio
from art import Mask, blank, over, paint, rgba, vgrad

# the loading screen doll's colours and layer helper
from doll import BOOT, COAT_BOTTOM, COAT_TOP, HAIR, HAT, HAT_DARK, INK, LINE, SCARF, SKIN, TIGHTS, WHITE, _layer  # noqa: E402

BOARD_TOP, BOARD_BOTTOM = "#6FC3FF", "#2F7FE0"


def trimmed(img, pad=2):
    """img cut to its visible pixels plus pad."""
    box = img.getchannel("A").point(lambda v: 255 if v > 8 else 0).getbbox()
    if not box:
        return img
    x0, y0, x1, y1 = box
    return img.crop((max(0, x0 - pad), max(0, y0 - pad), min(img.width, x1 + pad), min(img.height, y1 + pad)))


# -- the rider ----------------------------------------------------------------------------------
# Both sprites are 330 wide: one pixel is one world unit. The jumping rider raises her back hand to
# (77, 165): the umbrella (300 x 284, its handle at the bottom centre) is placed by the game at
# x 292.24 and its bottom at 0.392 of her height + 54 below her top, which is that hand's grip.
HAND = (77, 165)


def rider(jumping):
    W, H = 330, 380
    img = blank(W, H)
    coat = vgrad(W, H, [(0, COAT_TOP), (1, COAT_BOTTOM)])
    board_y = 352
    crouch = 14 if jumping else 0
    # snowboard, tilted a little when airborne
    tilt = -0.06 if jumping else 0.0

    def board(m):
        pts = []
        for i in range(33):
            x = 20 + (W - 40) * i / 32
            pts.append((x, board_y + tilt * (x - W / 2)))
        m.line(pts, 22)

    img = over(img, art.shadow(_layer(W, H, board, (0, 0, 0, 255)), 3, (30, 40, 90, 70), (0, 4)))
    bmask = Mask(W, H)
    board(bmask)
    img = over(img, paint(bmask.result(), vgrad(W, H, [(0.85, BOARD_TOP), (1, BOARD_BOTTOM)])))
    img = over(img, _layer(W, H, lambda m: m.line([(60, board_y - 3 + tilt * (60 - W / 2)),
                                                   (270, board_y - 3 + tilt * (270 - W / 2))], 4), (255, 255, 255, 150)))
    # legs and boots, knees bent when jumping
    kx = 18 if jumping else 8
    legs = lambda m: (m.line([(140, 262 + crouch), (140 - kx, 300), (132, board_y - 14)], 30),
                      m.line([(196, 262 + crouch), (196 + kx, 300), (204, board_y - 14)], 30))
    img = over(img, _layer(W, H, legs, TIGHTS))
    img = over(img, _layer(W, H, lambda m: (m.rrect(110, board_y - 34, 156, board_y - 8, 10),
                                             m.rrect(182, board_y - 34, 228, board_y - 8, 10)), BOOT))
    # hair behind
    img = over(img, _layer(W, H, lambda m: (m.ellipse(172, 98 + crouch, 72, 70), m.ellipse(120, 150 + crouch, 34, 56)), HAIR))
    # coat: a rounded bell
    cy = crouch

    def coat_shape(m):
        m.poly([(128, 150 + cy), (214, 150 + cy), (242, 276 + cy), (98, 276 + cy)])
        m.ellipse(170, 276 + cy, 74, 18)
        m.ellipse(171, 156 + cy, 44, 20)

    cm = Mask(W, H)
    coat_shape(cm)
    cmask = cm.result()
    img = over(img, paint(art.outline(paint(cmask, (0, 0, 0, 255)), 3, LINE).getchannel("A"), LINE))
    img = over(img, paint(cmask, coat))
    img = over(img, _layer(W, H, lambda m: m.rrect(96, 262 + cy, 246, 282 + cy, 9), WHITE))
    for by in (190, 222):
        img = over(img, _layer(W, H, lambda m, by=by: m.ellipse(171, by + cy, 6), WHITE))
    # arms: the front one reaches forward; the back one holds the umbrella up when jumping
    if jumping:
        back = [(140, 172 + cy), (104, 168), HAND]
    else:
        back = [(136, 172 + cy), (104, 206), (86, 232)]
    front = [(204, 172 + cy), (240, 196 + cy), (268, 206 + cy)]
    for arm in (back, front):
        img = over(img, _layer(W, H, lambda m, a=arm: m.line(a, 30), LINE))
        img = over(img, _layer(W, H, lambda m, a=arm: m.line(a, 24), rgba(COAT_BOTTOM)))
        hx, hy = arm[-1]
        img = over(img, _layer(W, H, lambda m, hx=hx, hy=hy: m.ellipse(hx, hy, 14), SKIN))
    # scarf
    img = over(img, _layer(W, H, lambda m: (m.rrect(132, 138 + cy, 212, 160 + cy, 11),
                                             m.line([(196, 150 + cy), (222, 186 + cy)], 18)), SCARF))
    # head, looking ahead (right)
    img = over(img, _layer(W, H, lambda m: m.ellipse(176, 96 + cy, 54, 52), LINE))
    img = over(img, _layer(W, H, lambda m: m.ellipse(176, 96 + cy, 51, 49), SKIN))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(150, 70 + cy, 40, 24), m.ellipse(132, 96 + cy, 16, 36)), HAIR))
    # hat with a pompom
    img = over(img, _layer(W, H, lambda m: (m.ellipse(170, 56 + cy, 56, 34),), HAT))
    img = over(img, _layer(W, H, lambda m: m.rrect(118, 58 + cy, 226, 76 + cy, 9), HAT_DARK))
    img = over(img, _layer(W, H, lambda m: m.ellipse(146, 22 + cy, 17), WHITE))
    # face
    img = over(img, _layer(W, H, lambda m: (m.ellipse(186, 98 + cy, 6, 8), m.ellipse(212, 98 + cy, 6, 8)), INK))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(184, 95 + cy, 2), m.ellipse(210, 95 + cy, 2)), WHITE))
    img = over(img, _layer(W, H, lambda m: (m.ellipse(176, 116 + cy, 9, 6), m.ellipse(222, 116 + cy, 9, 6)),
                           (255, 140, 170, 120)))
    smile = (lambda m: m.ellipse(201, 122 + cy, 10, 9)) if jumping else \
        (lambda m: m.arc_line(200, 112 + cy, 11, 30, 150, 4))
    img = over(img, _layer(W, H, smile, INK))
    return img


def umbrella(c):
    """The Twemoji umbrella on a 300 x 284 canvas with its handle at the bottom centre."""
    em = trimmed(c.emoji("2602", 280))
    out = blank(300, 284)
    # the shaft of the Twemoji umbrella is at about 0.55 of its width
    x = int(round(150 - 0.55 * em.width))
    out.alpha_composite(em, (max(0, x), 284 - em.height))
    return out


# -- world pieces -------------------------------------------------------------------------------

def coin(size=128):
    img = blank(size, size)
    c = size / 2
    img = over(img, _layer(size, size, lambda m: m.ellipse(c, c + 2, c - 4), (170, 110, 10, 120)))
    img = over(img, _layer(size, size, lambda m: m.ellipse(c, c, c - 5), rgba("#F2A417")))
    inner = Mask(size, size).ellipse(c, c, c - 14).result()
    img = over(img, paint(inner, vgrad(size, size, [(0, "#FFE680"), (1, "#FFC21A")])))
    flake = art.snowflake(int(size * 0.62), (255, 255, 255, 255), arm=0.1)
    img.alpha_composite(flake, (int(c - flake.width / 2), int(c - flake.height / 2)))
    img = over(img, _layer(size, size, lambda m: m.ellipse(c - size * 0.2, c - size * 0.24, size * 0.12, size * 0.07),
                           (255, 255, 255, 110)))
    return img


def ice_rock():
    W, H = 220, 150
    img = blank(W, H)
    pts = [(6, H - 4), (24, 58), (70, 18), (128, 8), (176, 34), (212, 86), (W - 4, H - 4)]
    m = Mask(W, H).poly(pts).result()
    img = over(img, paint(m, vgrad(W, H, [(0, "#E8F6FF"), (0.5, "#A9D8F5"), (1, "#6FAFE0")])))
    img = over(img, _layer(W, H, lambda k: k.poly([(70, 18), (128, 8), (110, 70), (60, 84)]), (255, 255, 255, 150)))
    img = over(img, _layer(W, H, lambda k: k.poly([(176, 34), (212, 86), (150, 96)]), (80, 140, 210, 90)))
    img = over(img, _layer(W, H, lambda k: k.line(pts, 5, round_caps=True), (60, 110, 180, 200)))
    # a snow cap
    img = over(img, _layer(W, H, lambda k: (k.ellipse(104, 16, 40, 12), k.ellipse(80, 24, 22, 10)), WHITE))
    return img


def ice_hole():
    W, H = 320, 80
    img = blank(W, H)
    img = over(img, _layer(W, H, lambda m: m.ellipse(W / 2, H / 2, W / 2 - 4, H / 2 - 4), rgba("#DDF1FF")))
    img = over(img, _layer(W, H, lambda m: m.ellipse(W / 2, H / 2 + 4, W / 2 - 22, H / 2 - 16), rgba("#2D5E9E")))
    img = over(img, _layer(W, H, lambda m: m.ellipse(W / 2, H / 2 + 8, W / 2 - 44, H / 2 - 26), rgba("#173A6E")))
    img = over(img, _layer(W, H, lambda m: m.arc_line(W / 2, H / 2 + 2, W / 2 - 26, 200, 340, 4), (255, 255, 255, 170)))
    return img


def avalanche():
    """The snow wall: its right edge is the front, with snow balls tumbling ahead of it."""
    W, H = 420, 640
    img = blank(W, H)
    m = Mask(W, H)
    pts = [(0, H), (0, 40)]
    for i in range(0, 41):
        y = 40 + (H - 40) * i / 40
        x = W - 90 - 60 * math.sin(i * 0.7) * (1 - i / 60) - 40 * (1 - i / 40) ** 2
        pts.append((x, y))
    pts.append((W - 60, H))
    m.poly(pts)
    for k in range(12):
        y = 60 + k * 48
        m.ellipse(W - 100 - 30 * math.sin(k * 1.3), y, 44 + 10 * math.cos(k))
    body = m.result()
    img = over(img, art.shadow(paint(body, (0, 0, 0, 255)), 8, (60, 90, 150, 90), (6, 0)))
    img = over(img, paint(body, vgrad(W, H, [(0, "#FFFFFF"), (0.6, "#EAF4FF"), (1, "#C9E0FA")])))
    shade = Mask(W, H)
    for k in range(9):
        shade.ellipse(W - 170 - 50 * math.sin(k * 2.1), 90 + k * 62, 36, 16)
    img = over(img, paint(shade.result(), (150, 185, 230, 120)))
    balls = Mask(W, H)
    for x, y, r in ((W - 40, H - 36, 30), (W - 28, H - 120, 18), (W - 60, H - 200, 22), (W - 24, H - 300, 14)):
        balls.ellipse(x, y, r)
    img = over(img, paint(balls.result(), rgba("#F4FAFF")))
    img = over(img, _layer(W, H, lambda k: [k.ellipse(x - r * 0.3, y - r * 0.3, r * 0.35)
                                             for x, y, r in ((W - 40, H - 36, 30), (W - 60, H - 200, 22))],
                           (255, 255, 255, 200)))
    return img


def platform():
    """An icy ledge 130 high: sliced, only its middle stretches sideways."""
    W, H = 240, 130
    img = blank(W, H)
    body = Mask(W, H).rrect(4, 30, W - 4, 104, 34).result()
    img = over(img, art.shadow(paint(body, (0, 0, 0, 255)), 5, (40, 70, 130, 80), (0, 6)))
    img = over(img, paint(body, vgrad(W, H, [(0.2, "#BFE3FF"), (1, "#6FA9E6")])))
    snow = Mask(W, H)
    snow.rrect(2, 14, W - 2, 50, 18)
    for x in range(24, W - 10, 48):
        snow.ellipse(x, 20, 24, 14)
    img = over(img, paint(snow.result(), rgba("#FFFFFF")))
    ice = Mask(W, H)
    for x in range(36, W - 20, 56):
        ice.poly([(x - 10, 100), (x + 10, 100), (x, 126)])
    img = over(img, paint(ice.result(), (200, 235, 255, 230)))
    return img


# -- the tileable bands ---------------------------------------------------------------------------

def _periodic(w, terms):
    """A seamless curve over w columns: terms of (cycles, amplitude, phase)."""
    x = np.arange(w) / w
    return sum(a * np.sin(2 * np.pi * k * x + p) for k, a, p in terms)


def band_mountains():
    W, H = 1024, 512
    ys = 230 + _periodic(W, [(2, 70, 0.3), (3, 45, 1.7), (7, 18, 0.4)])
    yy = np.arange(H)[:, None]
    mask = (yy >= ys[None, :]).astype(np.uint8) * 255
    m = Image.fromarray(mask, "L").filter(ImageFilter.GaussianBlur(1))
    img = paint(m, vgrad(W, H, [(0.2, "#B9D3F2"), (1, "#93B6E6")]))
    # snow caps above a wavy line under each crest
    cap = (yy >= ys[None, :]) & (yy < ys[None, :] + 40 + 14 * np.sin(np.arange(W)[None, :] / W * 2 * np.pi * 9))
    capm = Image.fromarray((cap * 255).astype(np.uint8), "L").filter(ImageFilter.GaussianBlur(1))
    img = over(img, paint(capm, (250, 252, 255, 230)))
    # a far ridge behind, lighter
    ys2 = 150 + _periodic(W, [(1, 40, 2.0), (4, 30, 0.9), (9, 10, 2.5)])
    far = Image.fromarray(((yy >= ys2[None, :]) * 255).astype(np.uint8), "L").filter(ImageFilter.GaussianBlur(1))
    back = paint(far, (214, 230, 248, 255))
    return Image.alpha_composite(back, img)


def band_pines(c):
    W, H = 1024, 420
    img = blank(W, H)
    tree = trimmed(c.emoji("1f332", 200))
    rng = np.random.default_rng(11)
    xs = np.arange(0, W, 90) + rng.integers(-20, 20, size=len(range(0, W, 90)))
    # a soft snow bank along the bottom, then the trees; copies at +-W keep the edges seamless
    for x in xs:
        k = 0.8 + 0.5 * rng.random()
        t = tree.resize((int(tree.width * k), int(tree.height * k)), Image.LANCZOS)
        t = art.multiply_alpha(t, 1.0)
        tint = Image.new("RGBA", t.size, (160, 200, 225, 255))
        t = Image.composite(Image.blend(t, tint, 0.35), Image.new("RGBA", t.size, (0, 0, 0, 0)), t.getchannel("A"))
        for dx in (-W, 0, W):
            px, py = int(x - t.width / 2 + dx), H - 60 - t.height
            if px + t.width > 0 and px < W:
                tmp = blank(W, H)
                tmp.paste(t, (px, py))
                img = Image.alpha_composite(img, tmp)
    ys = H - 70 + _periodic(W, [(3, 10, 0.5), (8, 5, 1.2)])
    yy = np.arange(H)[:, None]
    bank = Image.fromarray(((yy >= ys[None, :]) * 255).astype(np.uint8), "L").filter(ImageFilter.GaussianBlur(1))
    img = over(img, paint(bank, (236, 245, 255, 255)))
    return img


def band_ground():
    W, H = 512, 256
    ys = 24 + _periodic(W, [(2, 6, 0.2), (5, 4, 1.1)])
    yy = np.arange(H)[:, None]
    m = Image.fromarray(((yy >= ys[None, :]) * 255).astype(np.uint8), "L").filter(ImageFilter.GaussianBlur(1))
    img = paint(m, vgrad(W, H, [(0, "#FFFFFF"), (0.45, "#F1F7FF"), (1, "#D6E7FA")]))
    # soft blue ripples across the snow, periodic in x
    rip = np.zeros((H, W))
    for k, (y0, amp) in enumerate(((90, 6), (150, 8), (210, 7))):
        yline = y0 + _periodic(W, [(2 + k, amp, k * 1.3)])
        rip += np.exp(-((yy - yline[None, :]) / 3.0) ** 2)
    ripm = Image.fromarray(np.clip(rip * 120, 0, 255).astype(np.uint8), "L")
    img = over(img, paint(ImageChops.multiply(ripm, m), (170, 200, 240, 255)))
    return img


CARPETA = "juegos/snowboard"


def build_art(c):
    items = [
        ("SNOWGAME-muneco", trimmed(c.emoji("26c4", 256)), {"pivot": (0.5, 0)}),
        ("SNOWGAME-pino", trimmed(c.emoji("1f332", 256)), {"pivot": (0.5, 0)}),
        ("SNOWGAME-roca-hielo", ice_rock(), {"pivot": (0.5, 0)}),
        ("SNOWGAME-hoyo-hielo", ice_hole(), {"pivot": (0.5, 0)}),
        ("SNOWGAME-avalancha", avalanche(), {"pivot": (1, 0)}),
        ("SNOWGAME-paraguas", umbrella(c), {"pivot": (0.5, 0)}),
        ("SNOWGAME-princesa", rider(False), {"pivot": (0.5, 0)}),
        ("SNOWGAME-princesa-saltando", rider(True), {"pivot": (0.5, 0)}),
        ("SNOWGAME-moneda", coin(), {}),
        ("SNOWGAME-copo", c.emoji("2744", 128), {}),
        ("SNOWGAME-estrella", trimmed(c.emoji("2b50", 170)), {}),
        ("SNOWGAME-plataforma", platform(), {"border": (70, 0, 70, 0)}),
    ]
    c.pack.atlas(f"{CARPETA}/SNOWGAME", [(f"{CARPETA}/{n}", img, o) for n, img, o in items], width=1400)
    bands = [
        (f"{CARPETA}/PATINGAME-banda-montanas", band_mountains(), {}),
        (f"{CARPETA}/PATINGAME-banda-pinos", band_pines(c), {}),
        (f"{CARPETA}/PATINGAME-banda-suelo", band_ground(), {}),
    ]
    c.pack.atlas(f"{CARPETA}/bandas", bands, width=1100)


# -- sounds ---------------------------------------------------------------------------------------

def periodic_noise(seconds, lo, hi, seed, tilt=0.0):
    """Band-limited noise that repeats exactly every `seconds` (built in the frequency domain)."""
    n = int(round(seconds * audio.RATE))
    rng = np.random.default_rng(seed)
    f = np.fft.rfftfreq(n, 1 / audio.RATE)
    mag = ((f >= lo) & (f <= hi)).astype(np.float64)
    if tilt:
        mag *= np.where(f > 0, (np.maximum(f, 1) / max(lo, 1)) ** -tilt, 0)
    spec = mag * np.exp(1j * rng.uniform(0, 2 * np.pi, len(f)))
    x = np.fft.irfft(spec, n)
    return x / (np.max(np.abs(x)) or 1)


def loops():
    out = {}
    sec = 2.0
    t = np.arange(int(sec * audio.RATE)) / audio.RATE
    # board on snow: a hiss with a slow swell, two swells per loop
    hiss = periodic_noise(sec, 1800, 7000, 1, tilt=0.6)
    out["deslizar"] = hiss * (0.65 + 0.35 * np.sin(2 * np.pi * t / sec * 2) ** 2)
    # wind under the umbrella: a soft, low whoosh
    wind = periodic_noise(sec, 200, 1400, 2, tilt=1.0)
    out["planear"] = wind * (0.7 + 0.3 * np.sin(2 * np.pi * t / sec))
    # the avalanche: a deep rumble
    sec3 = 3.0
    t3 = np.arange(int(sec3 * audio.RATE)) / audio.RATE
    rumble = periodic_noise(sec3, 30, 260, 3, tilt=0.8)
    out["avalancha"] = rumble * (0.75 + 0.25 * np.sin(2 * np.pi * t3 / sec3 * 3))
    # power: a bright arpeggio that wraps around the loop point
    sec4 = 1.6
    notes = [1046.5, 1318.5, 1568.0, 2093.0, 1568.0, 1318.5, 1046.5, 1568.0]
    n = int(sec4 * audio.RATE)
    x = np.zeros(n)
    for i, fr in enumerate(notes):
        s = audio.bell(fr, 0.6, decay=0.14) * 0.5
        start = int(i * n / len(notes))
        idx = (start + np.arange(len(s))) % n
        np.add.at(x, idx, s)
    x += 0.15 * periodic_noise(sec4, 6000, 12000, 4) * (0.5 + 0.5 * np.sin(2 * np.pi * np.arange(n) / n * 8) ** 2)
    out["estrella-poder"] = x
    return {k: audio.normalise(v, 0.6) for k, v in out.items()}


def one_shots():
    out = {}
    r = audio.RATE
    # jump: a quick rising blip
    t = audio.t_axis(0.22)
    out["saltar"] = audio.tone(np.linspace(380, 900, len(t)), 0.22, ((1, 1.0), (2, 0.3)), decay=0.09)
    # swipe down: a falling whoosh
    t = audio.t_axis(0.35)
    w = audio.noise(0.35, 5)
    out["bajar"] = 0.5 * audio.lowpass(w, np.linspace(5000, 500, len(t))) * audio.env_exp(len(t), 0.01, 0.15) + \
        0.5 * audio.tone(np.linspace(700, 250, len(t)), 0.35, decay=0.12)
    # umbrella opening: a soft pop with a flutter
    pop = audio.tone(np.linspace(300, 520, int(0.12 * r)), 0.12, decay=0.04)
    flutter = audio.lowpass(audio.noise(0.3, 6), 3000) * audio.env_exp(int(0.3 * r), 0.005, 0.08)
    out["paraguas"] = audio.mix(0.35, (0, pop), (0.03, 0.5 * flutter))
    # landing: a thump and a crunch of snow
    thump = audio.tone(np.linspace(150, 70, int(0.2 * r)), 0.2, decay=0.06)
    crunch = audio.lowpass(audio.noise(0.2, 7), 4500) * audio.env_exp(int(0.2 * r), 0.002, 0.05)
    out["aterrizar"] = audio.mix(0.25, (0, thump), (0, 0.6 * crunch))
    # coin: a bright two-note ding
    out["copo"] = audio.mix(0.4, (0, audio.bell(1568.0, 0.3, decay=0.08)), (0.06, audio.bell(2093.0, 0.34, decay=0.12)))
    # the star: a sparkling rising chord
    parts = [(0.05 * i, audio.bell(f, 0.9, decay=0.3) * 0.6) for i, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0, 2637.0))]
    out["estrella"] = audio.mix(1.2, *parts)
    # smash: ice shattering
    shards = [(0.015 * i, audio.bell(2500 + 400 * ((i * 7) % 5), 0.25, decay=0.05) * 0.4) for i in range(8)]
    burst = audio.lowpass(audio.noise(0.4, 8), 6000) * audio.env_exp(int(0.4 * r), 0.001, 0.08)
    out["romper"] = audio.mix(0.5, (0, burst), *shards)
    # hit: a soft bonk
    out["chocar"] = audio.mix(0.35, (0, audio.tone(np.linspace(260, 120, int(0.3 * r)), 0.3, ((1, 1.0), (1.5, 0.3)),
                                                   decay=0.09)),
                              (0, 0.4 * audio.lowpass(audio.noise(0.12, 9), 2000) * audio.env_exp(int(0.12 * r), 0.001, 0.03)))
    # caught: a sad falling phrase
    phrase = [(0.0, 659.3), (0.18, 587.3), (0.36, 523.3), (0.54, 392.0)]
    out["perder"] = audio.mix(1.3, *[(o, audio.marimba(f, 0.7, decay=0.25)) for o, f in phrase])
    # new record: a short fanfare
    fan = [(0.0, 523.3), (0.12, 659.3), (0.24, 784.0), (0.42, 1046.5)]
    parts = [(o, audio.tone(f, 0.8, ((1, 1.0), (2, 0.4), (3, 0.2)), decay=0.3)) for o, f in fan]
    parts += [(0.42, audio.bell(f, 1.0, decay=0.4) * 0.4) for f in (1318.5, 1568.0)]
    out["record"] = audio.mix(1.5, *parts)
    return {k: audio.normalise(v, 0.75) for k, v in out.items()}


def build_sounds(c):
    for name, sig in loops().items():
        c.sound(f"{CARPETA}/{name}", sig, loop=True)
    for name, sig in one_shots().items():
        c.sound(f"{CARPETA}/{name}", sig)


# -- music ----------------------------------------------------------------------------------------

def loop_song_wav(path, seconds, peak=0.8):
    """Cuts a rendered song to exactly `seconds` from its start and folds the ringing tail past
    the cut back onto the start, so it loops without a gap or a click."""
    import wave
    with wave.open(path, "rb") as w:
        ch = w.getnchannels()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
    frames = data.reshape(-1, ch)
    n = int(round(seconds * audio.RATE))
    body = np.zeros((n, ch))
    body[:min(n, len(frames))] = frames[:n]
    tail = frames[n:n + n]
    body[:len(tail)] += tail
    m = np.max(np.abs(body))
    if m > 0:
        body *= peak / m
    audio.write_wav(path, body.reshape(-1), channels=ch)


def build_music(c, song, beats):
    clip = f"{CARPETA}/musica"
    stem = clip.replace("/", ".")
    mid = os.path.join(c.work, stem + ".mid")
    wav = os.path.join(c.work, stem + ".wav")
    audio.write_midi(mid, song)
    audio.render_midi(mid, wav)
    loop_song_wav(wav, beats * 60.0 / song["tempo"])
    rel = f"audio/{stem}.ogg"
    audio.encode_ogg(wav, os.path.join(c.out, rel), clip)
    c.pack.clip(clip, rel, stream=True)
